// The two clocks that drive the mixer: SDL's audio thread, or the frame loop.
#include <SDL.h>

#include <cmath>

#include "engine/audio/audio_engine.h"
#include "engine/log/log.h"

namespace engine {

namespace {

// SDL gives the buffer's size in bytes, while render() counts frames.
void pull_from_mixer(void* engine, Uint8* stream, int bytes) {
  static_cast<AudioEngine*>(engine)->render(reinterpret_cast<float*>(stream),
                                            bytes / audio_format::kFrameBytes);
}

// Returns 0 when nothing opens, which open_device() tests for.
uint32_t open_default_device(AudioEngine& engine) {
  SDL_AudioSpec want{};
  want.freq = audio_format::kRate;
  want.format = AUDIO_F32SYS;
  want.channels = audio_format::kChannels;
  want.samples = 1024;
  want.callback = pull_from_mixer;
  want.userdata = &engine;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the device takes.
  return SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
}

}  // namespace

std::string AudioEngine::open_device() {
  close();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) device_ = open_default_device(*this);
  if (!device_) {
    Log::write(LogType::Warning,
               std::string("no sound device opens (") + SDL_GetError() + "): sounds keep time without one");
    // Undoes the init above so that SDL_AudioInit() can pick the dummy driver by name.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_AudioInit("dummy") == 0) device_ = open_default_device(*this);
    if (!device_) return "";
  }
  // SDL opens devices paused; the callback starts only here.
  SDL_PauseAudioDevice(device_, 0);
  const char* driver = SDL_GetCurrentAudioDriver();
  return driver ? driver : "";
}

void AudioEngine::use_frame_clock() {
  // Comes before the lock because close() takes the same non-recursive mutex.
  close();
  std::lock_guard lock(mutex_);
  frame_clock_ = true;
  clock_seconds_ = 0;
  clock_frames_ = 0;
}

void AudioEngine::close() {
  if (device_) {
    // Done without mutex_ held: SDL waits here for a running callback, which may itself be waiting
    // for the mutex in render().
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_AudioQuit();
  }
  std::lock_guard lock(mutex_);
  frame_clock_ = false;
}

void AudioEngine::set_listener(std::function<void(const float*, int)> listener) {
  std::lock_guard lock(mutex_);
  listener_ = std::move(listener);
}

void AudioEngine::advance(double seconds) {
  pump();
  if (!frame_clock_) return;
  clock_seconds_ += seconds;
  // Rounding the running total keeps fractions from drifting: steps of 1/144 s render 333, 334,
  // then 333 frames, 1000 in all.
  const int64_t due = std::llround(clock_seconds_ * audio_format::kRate);
  const int block = static_cast<int>(clock_block_.size() / audio_format::kChannels);
  while (clock_frames_ < due) {
    const int n = static_cast<int>(std::min<int64_t>(block, due - clock_frames_));
    render(clock_block_.data(), n);
    clock_frames_ += n;
    if (listener_) listener_(clock_block_.data(), n);
    // Refills the streams between blocks; a one-second step needs 48000 frames, but a stream's
    // ring holds only 24000.
    pump();
  }
}

}  // namespace engine

/*
 * Gives the two microphones: one fed by SDL's capture device, one that reads a sound file at the
 * pace of the audio engine's clock. Both deliver mono floats at kRate through captured and read.
 * The device version shares a ring between SDL's thread and the reader under a mutex. The file
 * version pulls frames on demand, through an SDL audio stream when the file has another rate or
 * channel count, and gives silence after its end.
 */
#include "engine/audio/microphone.h"

#include <SDL.h>
#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string_view>
#include <vector>

#include "base/failure.h"
#include "engine/audio/audio_engine.h"

namespace engine {

namespace {

/// SDL's capture thread fills a ring the reader empties; a reader that falls behind by more than
/// the ring loses the oldest frames.
class DeviceMicrophone final : public Microphone {
 public:
  // Five seconds, or 240000 frames.
  static constexpr int64_t kRing = 5 * kRate;

  // The device is closed before the members go, since its callback writes to ring_ and locks
  // mutex_. The quit pairs with the SDL_InitSubSystem in open_device, so it runs even when no
  // device was opened.
  ~DeviceMicrophone() override {
    if (device_) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  /// Opens in place: SDL's thread holds the object's address from here on.
  void open() {
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = [](void* self, Uint8* stream, int bytes) {
      static_cast<DeviceMicrophone*>(self)->take_in(reinterpret_cast<const float*>(stream),
                                                    bytes / static_cast<int>(sizeof(float)));
    };
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts whatever the device gives to 48 kHz mono.
    device_ = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
    if (!device_) base::fail(base::FailureKind::NotFound, "no microphone opens: {}", SDL_GetError());
    // SDL opens devices paused; no samples arrive before this call.
    SDL_PauseAudioDevice(device_, 0);
  }

  // An atomic copy of written_, so that asking for the count never waits for the mutex.
  int64_t captured() const override { return captured_.load(std::memory_order_acquire); }

  int read(float* out, int frames) override {
    std::lock_guard lock(mutex_);
    // read_ and written_ count frames since the start and never wrap; only the ring index does.
    // Their difference is what waits to be read.
    const int n = static_cast<int>(std::min<int64_t>(frames, written_ - read_));
    for (int i = 0; i < n; ++i) out[i] = ring_[static_cast<size_t>((read_ + i) % kRing)];
    read_ += n;
    return n;
  }

 private:
  void take_in(const float* samples, int count) {
    std::lock_guard lock(mutex_);
    for (int i = 0; i < count; ++i) ring_[static_cast<size_t>((written_ + i) % kRing)] = samples[i];
    written_ += count;
    // With 250000 frames written and read_ at 4000, the ring holds frames 10000 to 249999, so
    // read_ moves up to 10000.
    read_ = std::max(read_, written_ - kRing);
    captured_.store(written_, std::memory_order_release);
  }

  SDL_AudioDeviceID device_ = 0;
  std::mutex mutex_;
  std::vector<float> ring_ = std::vector<float>(kRing);
  int64_t written_ = 0, read_ = 0;
  std::atomic<int64_t> captured_{0};
};

/// The file's own frames, mixed down and resampled where it is not 48 kHz mono.
class FileMicrophone final : public Microphone {
 public:
  FileMicrophone(SNDFILE* file, const SF_INFO& info)
      : file_(file),
        channels_(info.channels),
        rate_(info.samplerate),
        resampler_(channels_ == 1 && rate_ == kRate
                       ? nullptr
                       : SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(channels_), rate_, AUDIO_F32SYS,
                                            1, kRate)),
        start_(AudioEngine::instance().rendered_frames()) {}
  ~FileMicrophone() override {
    if (resampler_) SDL_FreeAudioStream(resampler_);
    sf_close(file_);
  }
  FileMicrophone(const FileMicrophone&) = delete;

  // resampler_ is null both when none is needed and when SDL could not make one; only the second
  // case is not ready.
  bool ready() const { return resampler_ || (channels_ == 1 && rate_ == kRate); }

  int64_t captured() const override { return AudioEngine::instance().rendered_frames() - start_; }

  int read(float* out, int frames) override {
    // Gives no more than the clock has passed: 33 ms after opening, 1584 frames are due, however
    // many are asked for.
    const int n = static_cast<int>(std::clamp<int64_t>(captured() - taken_, 0, frames));
    int done = 0;
    while (done < n && !ended_) done += pull(out + done, n - done);
    std::fill(out + done, out + n, 0.f);
    // Counts the silence as well, so the reader stays in step with the clock after the file has
    // ended.
    taken_ += n;
    return n;
  }

 private:
  static constexpr int kSlice = 4096;

  /// Some of the file's next frames; none only once it has ended.
  int pull(float* out, int frames) {
    if (!resampler_) {
      const auto got = static_cast<int>(std::max<sf_count_t>(sf_readf_float(file_, out, frames), 0));
      if (got < frames) ended_ = true;
      return got;
    }
    // SDL returns bytes, or -1 on an error, which the division turns into 0 frames.
    const int got = SDL_AudioStreamGet(resampler_, out, frames * static_cast<int>(sizeof(float))) /
                    static_cast<int>(sizeof(float));
    if (got > 0) return got;
    // Nothing left after the flush means the end. Before it, an empty stream only needs more
    // input.
    if (flushed_) {
      ended_ = true;
      return 0;
    }
    const sf_count_t in = std::max<sf_count_t>(sf_readf_float(file_, slice_.data(), kSlice), 0);
    if (in > 0)
      SDL_AudioStreamPut(resampler_, slice_.data(),
                         static_cast<int>(in) * channels_ * static_cast<int>(sizeof(float)));
    // A short read is the end of the file.
    if (in < kSlice) {
      // The resampler holds back its last few milliseconds even when flushed: silence pushes them out.
      std::fill(slice_.begin(), slice_.end(), 0.f);
      // A twentieth of a second and one frame: 2206 frames at 44100 Hz. The cap keeps the tail
      // within slice_.
      const int tail = std::min(kSlice, rate_ / 20 + 1);
      SDL_AudioStreamPut(resampler_, slice_.data(), tail * channels_ * static_cast<int>(sizeof(float)));
      SDL_AudioStreamFlush(resampler_);
      flushed_ = true;
    }
    // Input may have been added but no output taken, so 0 without ended_ makes read call again.
    return 0;
  }

  SNDFILE* file_;
  // Declared before resampler_ and slice_, whose initialisers use them: members are initialised in
  // the order of declaration.
  int channels_, rate_;
  SDL_AudioStream* resampler_;
  int64_t start_;
  int64_t taken_ = 0;
  bool ended_ = false, flushed_ = false;
  std::vector<float> slice_ = std::vector<float>(static_cast<size_t>(kSlice) * channels_);
};

}  // namespace

std::unique_ptr<Microphone> Microphone::open_device() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    base::fail(base::FailureKind::NotFound, "no microphone: no sound driver starts ({})", SDL_GetError());
  auto microphone = std::make_unique<DeviceMicrophone>();  // quits the subsystem again if it fails
  const char* driver = SDL_GetCurrentAudioDriver();
  // The silent driver captures silence at the device's pace: that is no microphone.
  if (!driver || std::string_view(driver) == "dummy")
    base::fail(base::FailureKind::NotFound, "no microphone: only the silent sound driver runs");
  microphone->open();
  return microphone;
}

std::unique_ptr<Microphone> Microphone::open_file(const std::string& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file)
    base::fail(base::FailureKind::IO, "the microphone file {} does not open: {}", path, sf_strerror(nullptr));
  // Checked before the object is made, so the file must be closed by hand here; from then on the
  // destructor closes it.
  if (info.channels <= 0 || info.samplerate <= 0) {
    sf_close(file);
    base::fail(base::FailureKind::IO, "the microphone file {} holds no sound", path);
  }
  auto microphone = std::make_unique<FileMicrophone>(file, info);
  if (!microphone->ready())
    base::fail(base::FailureKind::IO, "the microphone file {} cannot be resampled: {}", path, SDL_GetError());
  return microphone;
}

}  // namespace engine

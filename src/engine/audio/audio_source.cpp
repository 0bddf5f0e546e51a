/*
 * Plays a clip through a voice of the audio engine, which is taken on the first Play and kept
 * until the clip changes or the source is destroyed. The setters store their value and pass it on
 * only while a voice is held; voice() hands all stored values to a new one. Times are kept as
 * frames in start_frame_, which is where the next Play begins, while the engine owns the position
 * of a sound under way.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_engine.h"
#include "engine/log/log.h"
#include "reflect/builder.h"

namespace engine {

AudioSource::~AudioSource() { release_voice(); }

// Returns the held voice or takes one and sets it up. On failure voice_ stays negative, so the
// next Play tries again.
int AudioSource::voice() {
  if (voice_ >= 0) return voice_;
  voice_ = AudioEngine::instance().add_voice();
  if (voice_ < 0) {
    Log::write(LogType::Warning, "no voice left to play " + (clip_ ? clip_->name : std::string()));
    return -1;
  }
  AudioEngine::instance().set_volume(voice_, volume_);
  AudioEngine::instance().set_mute(voice_, mute_);
  AudioEngine::instance().set_loop(voice_, loop_);
  AudioEngine::instance().set_bus(voice_, group_ ? group_->bus() : AudioEngine::kOutput);
  // A streamed clip gets a stream opened for this voice; otherwise the voice is given a pointer to
  // the clip's own frames, so clip_ must keep the clip alive as long as the voice.
  if (clip_ && clip_->streamed())
    AudioEngine::instance().set_stream(voice_, clip_->open_stream());
  else
    AudioEngine::instance().set_frames(voice_, clip_ ? &clip_->frames() : nullptr);
  return voice_;
}

void AudioSource::release_voice() {
  if (voice_ >= 0) AudioEngine::instance().remove_voice(voice_);
  voice_ = -1;
}

void AudioSource::set_clip(const reflect::Ref<AudioClip>& clip) {
  // The voice reads the clip's frames: it goes before the clip may.
  release_voice();
  clip_ = clip;
  start_frame_ = 0;
}

void AudioSource::set_outputAudioMixerGroup(const reflect::Ref<AudioMixerGroup>& group) {
  group_ = group;
  if (voice_ >= 0) AudioEngine::instance().set_bus(voice_, group_ ? group_->bus() : AudioEngine::kOutput);
}

void AudioSource::set_volume(float volume) {
  // NaN is caught first because clamp compares with it and would let it through.
  volume_ = std::isnan(volume) ? 0.f : std::clamp(volume, 0.f, 1.f);
  if (voice_ >= 0) AudioEngine::instance().set_volume(voice_, volume_);
}

void AudioSource::set_mute(bool mute) {
  mute_ = mute;
  if (voice_ >= 0) AudioEngine::instance().set_mute(voice_, mute_);
}

void AudioSource::set_loop(bool loop) {
  loop_ = loop;
  if (voice_ >= 0) AudioEngine::instance().set_loop(voice_, loop_);
}

float AudioSource::get_time() const {
  // Once a sound has ended or been stopped this gives the start frame, not the last position
  // reached.
  const int64_t frame =
      voice_ >= 0 && (get_isPlaying() || paused()) ? AudioEngine::instance().position(voice_) : start_frame_;
  return static_cast<float>(frame) / audio_format::kRate;
}

void AudioSource::set_time(float seconds) {
  // 1.5 seconds become frame 72000. Negative times become 0, and NaN is kept from llround, whose
  // result for it is unspecified.
  start_frame_ = std::isnan(seconds) ? 0 : std::llround(std::max(seconds, 0.f) * audio_format::kRate);
  if (voice_ >= 0 && (get_isPlaying() || paused())) {
    const bool was_paused = paused();
    // Seeking is a new play from the wanted frame, so a paused sound is paused again afterwards. A
    // source that is idle only remembers the frame.
    AudioEngine::instance().play(voice_, start_frame_);
    if (was_paused) AudioEngine::instance().set_paused(voice_, true);
  }
}

bool AudioSource::get_isPlaying() const { return voice_ >= 0 && AudioEngine::instance().playing(voice_); }
bool AudioSource::paused() const { return voice_ >= 0 && AudioEngine::instance().paused(voice_); }

void AudioSource::Play() {
  if (!clip_ || !isActiveAndEnabled()) return;
  const int v = voice();
  if (v >= 0) AudioEngine::instance().play(v, start_frame_);
}

void AudioSource::Pause() {
  if (voice_ >= 0) AudioEngine::instance().set_paused(voice_, true);
}

void AudioSource::UnPause() {
  if (voice_ >= 0) AudioEngine::instance().set_paused(voice_, false);
}

void AudioSource::Stop() {
  if (voice_ >= 0) AudioEngine::instance().stop(voice_);
  // Stop rewinds, also dropping a time set before; Pause leaves the position alone.
  start_frame_ = 0;
}

void AudioSource::OnEnable() {
  if (play_on_awake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine

VUSK_CLASS(engine::AudioSource, engine::Component) {
  type.property("clip", &Self::get_clip, &Self::set_clip);
  type.property("outputAudioMixerGroup", &Self::get_outputAudioMixerGroup, &Self::set_outputAudioMixerGroup);
  type.property("volume", &Self::get_volume, &Self::set_volume);
  type.property("mute", &Self::get_mute, &Self::set_mute);
  type.property("loop", &Self::get_loop, &Self::set_loop);
  type.property("time", &Self::get_time, &Self::set_time);
  type.property("spatialBlend", &Self::get_spatialBlend, &Self::set_spatialBlend);
  type.property("playOnAwake", &Self::get_playOnAwake, &Self::set_playOnAwake);
  type.property("isPlaying", &Self::get_isPlaying);
  type.method("Play", &Self::Play);
  type.method("Pause", &Self::Pause);
  type.method("UnPause", &Self::UnPause);
  type.method("Stop", &Self::Stop);
}

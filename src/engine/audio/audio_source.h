#pragma once
// A component that plays one clip at a time through a group of a mixer, as a flat (2D) sound.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/scene/component.h"

namespace engine {

/// Deactivating its object or disabling it stops the sound; enabling it again plays the clip when
/// `playOnAwake` is set.
class AudioSource : public Component {
 public:
  ~AudioSource() override;

  reflect::Ref<AudioClip> get_clip() const { return clip_; }
  /// Stops what was playing.
  void set_clip(const reflect::Ref<AudioClip>& clip);
  reflect::Ref<AudioMixerGroup> get_outputAudioMixerGroup() const { return group_; }
  void set_outputAudioMixerGroup(const reflect::Ref<AudioMixerGroup>& group);
  float get_volume() const { return volume_; }
  void set_volume(float volume);  ///< linear, clamped to 0..1
  bool get_mute() const { return mute_; }
  void set_mute(bool mute);
  bool get_loop() const { return loop_; }
  void set_loop(bool loop);
  /// Seconds into the clip.
  float get_time() const;
  void set_time(float seconds);
  /// Kept for scripts; every sound is flat.
  float get_spatialBlend() const { return spatial_blend_; }
  void set_spatialBlend(float blend) { spatial_blend_ = blend; }
  bool get_playOnAwake() const { return play_on_awake_; }
  void set_playOnAwake(bool play) { play_on_awake_ = play; }
  /// Playing, and neither paused nor at the end of a clip that does not loop.
  bool get_isPlaying() const;
  /// Started and paused: not ended.
  bool paused() const;

  void Play();
  void Pause();
  void UnPause();
  void Stop();

  void OnEnable() override;
  void OnDisable() override;

 private:
  int voice();
  void release_voice();

  reflect::Ref<AudioClip> clip_;
  reflect::Ref<AudioMixerGroup> group_;
  float volume_ = 1;
  bool mute_ = false;
  bool loop_ = false;
  float spatial_blend_ = 0;
  bool play_on_awake_ = true;
  int64_t start_frame_ = 0;
  int voice_ = -1;
};

}  // namespace engine

#pragma once
// One pooled sound player: a scene object with an audio source that plays one clip at a time as a
// flat sound, its fades written to the mixer of the group it plays through.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "reflect/delegate.h"

namespace RoviraDezeri::Engine {

class SoundGroup;

class SoundEvent : public engine::Component {
 public:
  using StopAction = reflect::Delegate<void(int32_t, reflect::Ref<SoundEvent>)>;
  using FinishCallback = reflect::Delegate<void(bool)>;

  /// A new player under `root`, inactive, with its source and this component.
  static reflect::Ref<SoundEvent> CreateTemplate(const reflect::Ref<engine::SceneObject>& root);

  /// Readies the event for a new sound and activates its object.
  void Using(const std::string& clipResPath, int32_t handle, int32_t priority, bool loop, float volume,
             StopAction onStop, const reflect::Ref<engine::AudioMixerGroup>& audioMixerGroup, bool fade,
             const std::string& volumeStr, const std::string& compressorThresholdStr);
  /// Loads the clip and plays it as a looping or long sound, paused at once when asked.
  void Play2DSound(const std::string& clipResPath, bool defaultPaused, FinishCallback finishCallback);
  /// Loads the clip, plays it, and stops the event once the clip has played out.
  void PlayOneShot2DSound(const std::string& clipResPath, FinishCallback finishCallback);
  /// Music fades; a pause asked for while the sound fades out to stop is ignored.
  void PauseSound(bool pause);
  void MuteSound(bool bMute);
  /// Music fades out first.
  void StopSound();
  void Discard() { StopSound(); }
  /// Fades the mixer's "volume" out, stops, and sets "volume" back to 0 dB, also when cut short.
  void DiscardWithFade(float fadeTime);
  void SetVolume(float volume);
  void SetVolume(const reflect::Ref<engine::AudioMixer>& audioMixer, const std::string& exposedParam,
                 float targetVolume);
  void SetCompressorThreshold(float threshold);

  float usingTime() const { return m_UsingTime; }
  int32_t priority() const { return m_Priority; }
  int32_t handle() const { return m_SoundHandle; }
  reflect::Ref<engine::AudioSource> audioSource() const { return m_AudioSource; }
  std::string soundResPath() const { return m_SoundResPath; }

  void Awake() override;
  void OnDestroy() override;

  reflect::Ref<engine::AudioSource> m_AudioSource;
  int32_t m_Priority = 0;
  float m_UsingTime = 0;
  StopAction m_OnStop;
  int32_t m_SoundHandle = 0;
  std::string m_SoundResPath;
  reflect::Ref<engine::StepHandle> m_FadeCoroutine;
  bool m_Fade = false;
  std::string m_VolumeStr;
  std::string m_CompressorThresholdStr;

 private:
  friend class SoundGroup;
  void load(const std::string& path, std::function<void()> started, FinishCallback finishCallback);
  void MusicFadeIn();
  void StopWithoutFade();
  /// Ends the running fade without its finish action; a cut-short discard still restores "volume".
  void StopFade();
  void StartFade(const std::string& parameter, float duration, float target, std::function<void()> finish);
  engine::Step Fade(std::string parameter, float duration, float target, std::function<void()> finish);
  engine::Step WatchEnd();
  reflect::Ref<engine::AudioMixer> mixer() const;

  uint32_t load_ = 0;  ///< counts loads, so that an answer for a sound that has gone is dropped
  bool loading_ = false;
  bool held_ = false;        ///< the resource manager holds a get of the clip for this event
  bool stopping_ = false;    ///< fading out to stop
  bool discarding_ = false;  ///< fading "volume" out to discard
  reflect::Ref<engine::StepHandle> watcher_;
};

}  // namespace RoviraDezeri::Engine

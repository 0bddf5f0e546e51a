#pragma once
// The one scene component that owns sound playback: the pool of sound players, the free and the
// limited sound group, the four mixer groups all sound goes through, the player's switches, and two
// music channels that take turns so that a new track cross-fades with the old one.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/scene/component.h"
#include "platform/sound/sound_event.h"
#include "platform/sound/sound_group.h"
#include "reflect/delegate.h"

namespace RoviraDezeri::Engine {

class NewSoundManager : public engine::Component {
 public:
  static inline const std::string SOUND_MANAGER_OWNER_NAME = "SoundManager";
  static constexpr int32_t LIMIT_SOUND_GROUP_MAX_COUNT = 10;
  static inline float FadeInDuration = 0.5f;
  static inline float FadeOutDuration = 0.5f;

  NewSoundManager();

  /// The newest manager, or none.
  static reflect::Ref<NewSoundManager> get_Inst() { return Inst; }
  static reflect::Ref<SoundGroup> get_freeSoundGroup();
  static reflect::Ref<SoundGroup> get_limitSoundGroup();

  /// The preferences' flags; off without a preferences record. A write that changes one marks the
  /// record for saving; sounds already playing are left as they are.
  bool get_EnableSfx() const;
  void set_EnableSfx(bool enable);
  bool get_EnableMusic() const;
  void set_EnableMusic(bool enable);
  /// The same flag as EnableSfx.
  bool get_EnableEventSound() const;
  void set_EnableEventSound(bool enable);

  bool get_IsRecordingOrSpeaking() const;
  void set_IsRecordingOrSpeaking(bool value);

  /// The channel the next music track plays on, after IncreaseMusicCounter.
  reflect::Ref<engine::AudioMixerGroup> get_MusicMixerGroup() const;
  std::string get_MusicVolumeString() const;
  std::string get_CompressorThresholdString() const;
  reflect::Ref<engine::AudioMixerGroup> get_SoundMixerGroup() const;
  void IncreaseMusicCounter();

  void RegLuaGlobalFunctions(reflect::Delegate<void(int32_t)> action);
  void GrowEventCache(int32_t count);
  /// The pool grows by 2 when it is empty.
  reflect::Ref<SoundEvent> FetchEvent();
  void PutbackEvent(const reflect::Ref<SoundEvent>& soundEvent);
  /// A new player under this manager's object; each read makes one.
  reflect::Ref<SoundEvent> get_templateEvent() const;

  /// The scripts' handle for the sound they started, or -1 when they have set no handler.
  int32_t Vello_PlayerSound(const std::string& eventName);
  /// Nothing when the scripts have set no handler.
  void Vello_StopSound(int32_t handle);
  void Vello_SetGlobalVolume(float volume);

  /// Writes the mixer's parameter as 20 log10 of the volume clamped to 0.0001..1, in dB.
  static void SetVolume(const reflect::Ref<engine::AudioMixer>& mixer, const std::string& parameter,
                        float volume);
  /// Tells the scripts that the sound under `handle` stopped, when there is a manager and an action.
  static void NotifySoundPlayEnd(int32_t handle);

  void Awake() override;
  void OnDestroy() override;

  static inline reflect::Ref<NewSoundManager> Inst;

  reflect::Delegate<void(int32_t)> m_NotifySoundPlayEnd;
  std::vector<reflect::Ref<SoundEvent>> m_ListCacheSoundEvent;
  reflect::Ref<engine::AudioMixerGroup> m_MasterAudioMixerGroup;
  reflect::Ref<engine::AudioMixerGroup> m_Music0AudioMixerGroup;
  reflect::Ref<engine::AudioMixerGroup> m_Music1AudioMixerGroup;
  reflect::Ref<engine::AudioMixerGroup> m_SoundAudioMixerGroup;
  int32_t _musicCounter = 0;
  /// Raised while a voice message is recorded or played; effect sounds are skipped meanwhile.
  bool IsRecordingOrSpeaking = false;
  reflect::Ref<SoundGroup> m_FreeSoundGroup;
  reflect::Ref<SoundGroup> m_LimitSoundGroup;

 private:
  bool odd() const { return (_musicCounter & 1) != 0; }
};

}  // namespace RoviraDezeri::Engine

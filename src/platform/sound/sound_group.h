#pragma once
// A set of live sounds keyed by the handles the scripts choose: it starts them through the sound
// manager's pool, keeps to a voice limit, and gives finished players back to the pool.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/sound/sound_event.h"
#include "reflect/object.h"

namespace RoviraDezeri::Engine {

enum class SoundType : int32_t { Music = 1, Effect = 2 };
enum class SoundErrorCode : int32_t { SfxDisabled = -1, WrongSoundType = -2, EmptyPath = -3 };

class SoundGroup : public reflect::Object {
 public:
  /// 0 or less: no limit.
  explicit SoundGroup(int32_t maxActiveSound = -1);
  ~SoundGroup() override;

  /// The handle, or a SoundErrorCode. `soundType` is a SoundType; `finishCallback` hears true once the
  /// clip plays and false when it fails to load.
  int32_t Play2DSound(int32_t handle, int32_t soundType, const std::string& clipResPath, int32_t priority,
                      bool isLoop, SoundEvent::FinishCallback finishCallback, float volume);
  int32_t PlayOneShot2DSound(int32_t handle, const std::string& clipResPath, int32_t priority,
                             SoundEvent::FinishCallback finishCallback, float volume);
  /// A player for a new sound, after stopping what the limit asks to make room. A victim that does
  /// not leave at once (a music fading out, a clip still loading) is not picked again: the new sound
  /// is let in over the limit instead.
  reflect::Ref<SoundEvent> GetFreeEvent(int32_t priority);
  /// A second live sound under one handle stops the older one first.
  reflect::Ref<SoundEvent> UsingSound(int32_t handle, const std::string& clipResPath, int32_t priority,
                                      bool loop, float volume,
                                      const reflect::Ref<engine::AudioMixerGroup>& audioMixerGroup,
                                      bool isFade, const std::string& volumeStr,
                                      const std::string& compressorThresholdStr);
  reflect::Ref<SoundEvent> GetSoundEvent(int32_t handle);
  /// Also while paused, loading or fading out.
  bool IsPlaying(int32_t handle);
  void StopSound(int32_t handle);
  void StopSoundWithFade(int32_t handle, float fadeTime);
  void PauseSound(int32_t handle, bool pause);
  void MuteSound(int32_t handle, bool bMute);
  void SetCompressorThreshold(int32_t handle, float threshold);
  /// Discards every live sound.
  void Destroy();

  int32_t m_MaxActiveSound = -1;
  SoundEvent::StopAction m_OnStop;
  std::map<int32_t, reflect::Ref<SoundEvent>> m_DictSoundEvent;
  std::vector<reflect::Ref<SoundEvent>> m_ListSoundEvent;

 private:
  void OnStop(int32_t handle, const reflect::Ref<SoundEvent>& soundEvent);
};

}  // namespace RoviraDezeri::Engine

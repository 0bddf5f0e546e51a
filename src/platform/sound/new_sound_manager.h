#pragma once
// The sound manager as far as the client's own code needs it: the player's effect switch, the voice
// flag, and the road by which native code asks the scripts, which own sound playback, to play and
// stop named sound events.
#include <cstdint>
#include <string>

#include "engine/scene/component.h"

namespace RoviraDezeri::Engine {

class NewSoundManager : public engine::Component {
 public:
  /// The newest manager, or none.
  static reflect::Ref<NewSoundManager> get_Inst() { return Inst; }

  /// The sound-on flag of the application's preferences; off without a preferences record. A write
  /// that changes it marks the record for saving.
  bool get_EnableSfx() const;
  void set_EnableSfx(bool enable);

  bool get_IsRecordingOrSpeaking() const;
  void set_IsRecordingOrSpeaking(bool value);

  /// The scripts' handle for the sound they started, or -1 when they have set no handler.
  int32_t Vello_PlayerSound(const std::string& eventName);
  /// Nothing when the scripts have set no handler.
  void Vello_StopSound(int32_t handle);

  void Awake() override;
  void OnDestroy() override;

  static inline reflect::Ref<NewSoundManager> Inst;
  /// Raised while a voice message is recorded or played; effect sounds are skipped meanwhile.
  bool IsRecordingOrSpeaking = false;
};

}  // namespace RoviraDezeri::Engine

#pragma once
// The sound part: asks the scripts to play a named sound event when the effect plays, unless sound
// effects are off, a voice message is being recorded or played, or the effect is too far from the
// camera to be heard (UI effects are always heard).
#include <cstdint>
#include <string>

#include "fx/parts/c_effect.h"

namespace VUSK::Engine {

class CSoundEffect : public CEffect {
 public:
  std::string m_Sound;  ///< the sound event's name
  bool m_Loop = false;
  float m_Duration = 0;  ///< seconds
  /// The scripts' handle of the sound this part started and has not stopped yet; -1 for none.
  int32_t m_Instance = -1;

  /// Starts the sound; the play speed is not taken, so m_PlaySpeed stays 1.
  void Apply(const reflect::Ref<CBaseFX>& fx) override;
  /// Stops the sound this part started.
  void Unload() override;
  float get_Duration() const override { return m_Loop ? -1 : m_Duration / m_PlaySpeed; }
  /// Farther from the main camera, horizontally (|dx| + |dz|), than a sound carries: world effects
  /// by EngineSetting::s_WorldSoundMaxDistance, the others by s_SoundMaxDistance.
  static bool CanSkip(const reflect::Ref<CBaseFX>& fx);
};

}  // namespace VUSK::Engine

#pragma once
// The model part: plays the model's animator at the effect's speed, from its default state at every
// play, and lasts as long as that state unless it loops.
#include "fx/parts/c_effect.h"

namespace engine {
class Animator;
}  // namespace engine

namespace VUSK::Engine {

class CModelEffect : public CEffect {
 public:
  reflect::Ref<engine::Animator> m_Animator;
  float m_OriginalSpeed = 1;

  void Apply(const reflect::Ref<CBaseFX>& fx) override;
  void Unload() override;
  /// -1 without an animator or for a looping state; else the state's length at the play speed.
  float get_Duration() const override;

  void Awake() override;
};

}  // namespace VUSK::Engine

/*
 * Multiplies the animator's own speed by the effect's play speed while the part is applied, and
 * puts the own speed back on Unload.
 */
#include "fx/parts/c_model_effect.h"

#include "engine/animation/animator.h"
#include "engine/scene/scene_object.h"
#include "reflect/builder.h"

namespace VUSK::Engine {

void CModelEffect::Awake() {
  m_Animator = object()->GetComponent<engine::Animator>();
  // Read once here, so repeated applies do not compound: an own speed of 1.5 at play speed 2 gives
  // 3 every time.
  if (m_Animator) m_OriginalSpeed = m_Animator->speed;
}

void CModelEffect::Apply(const reflect::Ref<CBaseFX>& fx) {
  CEffect::Apply(fx);
  if (!m_Animator) return;
  m_Animator->speed = m_PlaySpeed * m_OriginalSpeed;
  m_Animator->Rebind();
}

void CModelEffect::Unload() {
  if (m_Animator) m_Animator->speed = m_OriginalSpeed;
}

float CModelEffect::get_Duration() const {
  if (!m_Animator) return -1;
  const auto state = m_Animator->GetCurrentAnimatorStateInfo(0);
  if (state.loop) return -1;
  // A length of 2 seconds at play speed 2 gives 1 second.
  return state.length / m_PlaySpeed;
}

}  // namespace VUSK::Engine

VUSK_CLASS(VUSK::Engine::CModelEffect, VUSK::Engine::CEffect) {
  type.field("m_Animator", &Self::m_Animator);
  type.field("m_OriginalSpeed", &Self::m_OriginalSpeed);
}

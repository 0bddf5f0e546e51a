/*
 * Starts a named animator state on an effect object and registers that operation, along with two
 * calls that have no further body, for scripts. Each function hands its own address and arguments
 * to the hotfix macro first. An empty state name or a missing animator is logged before playback
 * is touched.
 */
#include "scene/animator_mgr.h"

#include "engine/animation/animator.h"
#include "engine/time/time.h"
#include "host/logging/d.h"
#include "reflect/builder.h"

namespace VUSK::Engine {

void AnimatorMgr::SetToInitState(const reflect::Ref<engine::SceneObject>& fxGo,
                                 const std::string& initAnimatorState) {
  VUSK_HOTFIX_STATIC(&AnimatorMgr::SetToInitState, fxGo, initAnimatorState);
  if (initAnimatorState.empty())
    return D::LogError("AnimatorMgr SetToInitState error: initAnimatorState is null");
  const auto animator =
      fxGo && !fxGo->destroyed() ? fxGo->GetComponent<engine::Animator>() : reflect::Ref<engine::Animator>();
  if (!animator) return D::LogError("AnimatorMgr SetToInitState error: Animator is null");
  animator->Play(initAnimatorState, -1, 0);
  // Comes after Play, so that the step of one frame's time moves the new state, not the former
  // one.
  animator->Update(engine::Time::current().delta_time());
}

void AnimatorMgr::TestLumo() { VUSK_HOTFIX_STATIC(&AnimatorMgr::TestLumo); }

void AnimatorMgr::TestLumoGen2() { VUSK_HOTFIX_STATIC(&AnimatorMgr::TestLumoGen2); }

}  // namespace VUSK::Engine

VUSK_CLASS(VUSK::Engine::AnimatorMgr, engine::Component) {
  type.method("SetToInitState", &Self::SetToInitState);
  type.method("TestLumo", &Self::TestLumo);
  type.method("TestLumoGen2", &Self::TestLumoGen2);
}

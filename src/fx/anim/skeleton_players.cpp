/*
 * Starts Spine animations at three moments: a queue of names when the component starts, the
 * current animation again on each enable, and a restart on request. Each path first checks that
 * the skeleton component is alive, and the two that use its animation state directly also check
 * that.
 */
#include "fx/anim/skeleton_players.h"

#include "engine/scene/scene_object.h"
#include "reflect/builder.h"
#include "reflect/hotfix.h"
#include "scene/spine_manager.h"

void SpinePlayAnimation::Awake() { skeletonAnimation = object()->GetComponent<engine::SkeletonAnimation>(); }

void SpinePlayAnimation::Start() {
  VUSK_HOTFIX(&SpinePlayAnimation::Start);
  if (!skeletonAnimation.alive() || !skeletonAnimation->state()) return;
  const std::vector<std::string> names = animationNameLst;
  // Queued on track 0 one after another, with only the last looping: of three names, the first two
  // play once and the third repeats. An empty list queues nothing.
  for (size_t i = 0; i < names.size(); ++i)
    skeletonAnimation->state()->AddAnimation(0, names[i], i + 1 == names.size(), 0);
}

void SpineVisiblePlay::OnEnable() {
  VUSK_HOTFIX(&SpineVisiblePlay::OnEnable);
  if (!skeletonAnimation.alive()) return;
  // Plays the skeleton's current animation once, without looping.
  VUSK::Engine::SpineManager::SetAnimationName_Child(skeletonAnimation->gameObject(),
                                                     skeletonAnimation->AnimationName(), false, 0);
}

void SkeletonAnimationRestart::Awake() {
  _skeletonAnimation = object()->GetComponent<engine::SkeletonAnimation>();
}

void SkeletonAnimationRestart::RestartAnimation() {
  VUSK_HOTFIX(&SkeletonAnimationRestart::RestartAnimation);
  if (!_skeletonAnimation.alive()) return;
  _skeletonAnimation->loop = false;
  engine::SkeletonState* state = _skeletonAnimation->state();
  const std::string name = _skeletonAnimation->AnimationName();
  if (!state || name.empty()) return;
  // Has to come before SetAnimation: without a mix time the restart cuts straight to the first
  // frame instead of blending from the current pose. The setting stays in place afterwards.
  state->data().defaultMix = 0;
  state->SetAnimation(0, name, false);
}

VUSK_CLASS(SpinePlayAnimation, engine::Component) {
  type.field("animationNameLst", &Self::animationNameLst);
  type.field("skeletonAnimation", &Self::skeletonAnimation);
  type.method("ModifyAnimationLst", &Self::ModifyAnimationLst);
}

VUSK_CLASS(SpineVisiblePlay, engine::Component) { type.field("skeletonAnimation", &Self::skeletonAnimation); }

VUSK_CLASS(SkeletonAnimationRestart, engine::Component) {
  type.field("_skeletonAnimation", &Self::_skeletonAnimation);
  type.method("RestartAnimation", &Self::RestartAnimation);
}

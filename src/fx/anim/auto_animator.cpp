/*
 * Runs a stored action when a named animator clip reaches its end. AddEndEvent keeps the action
 * under the clip name and puts an end event carrying that name on the clip; when it arrives,
 * OnAnimationEnd looks the name up and runs the action, by default through a task posted to the
 * world. The actions belong to this component, while the events sit on shared clips and remain
 * after ClearEvents.
 */
#include "fx/anim/auto_animator.h"

#include <algorithm>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "fx/anim/animation_events.h"
#include "host/logging/d.h"
#include "reflect/builder.h"

namespace {

// Has to match the method name registered at the end, through which the clip event reaches this
// component.
constexpr const char* kEndFunction = "OnAnimationEnd";

}  // namespace

bool AutoAnimator::ContainEvent(const engine::AnimationClip& clip, float time,
                                const std::string& functionName, const std::string& stringParameter) {
  // Time, function and parameter must all match, so other events at the clip's end do not count.
  // The time is compared with a tolerance because it is a float.
  for (const auto& event : clip.events())
    if (nearly_equal(event->time, time) && event->functionName == functionName &&
        event->stringParameter == stringParameter)
      return true;
  return false;
}

void AutoAnimator::Awake() { mAnimator = object()->GetComponent<engine::Animator>(); }

bool AutoAnimator::find_controller() {
  // Looked up again when still unset, which covers a call before Awake or an animator added later.
  if (!mAnimator) mAnimator = object()->GetComponent<engine::Animator>();
  if (!mAnimator) {
    D::LogErrorFormat("GameObject:{0} has no Animator!", {reflect::Value(object()->name())});
    return false;
  }
  if (!mAnimator->runtimeAnimatorController()) {
    D::LogErrorFormat("Animator:{0} has not runtimeAnimatorController", {reflect::Value(object()->name())});
    return false;
  }
  return true;
}

reflect::Ref<engine::AnimationClip> AutoAnimator::GetClip(const std::string& clipName) {
  if (!find_controller()) return {};
  reflect::Ref<engine::AnimationClip> found;
  for (const auto& clip : mAnimator->runtimeAnimatorController()->animationClips())
    if (clip && clip->name == clipName) found = clip;
  if (!found)
    D::LogErrorFormat("runtimeAnimatorController:{0} has no AnimationClip:{1}",
                      {reflect::Value(object()->name()), reflect::Value(clipName)});
  return found;
}

std::vector<reflect::Ref<engine::AnimationClip>> AutoAnimator::GetClips() {
  if (!find_controller()) return {};
  return mAnimator->runtimeAnimatorController()->animationClips();
}

void AutoAnimator::AddEndEvent(const std::string& clipName, EndAction endAction) {
  if (!OnEndCbDic) OnEndCbDic = std::make_unique<std::map<std::string, EndAction>>();
  (*OnEndCbDic)[clipName] = std::move(endAction);
  const auto clip = GetClip(clipName);
  // Without this test a second AddEndEvent, or another component using the same clip, would add a
  // second event and the action would run twice per end.
  if (!clip || ContainEvent(*clip, clip->length(), kEndFunction, clipName)) return;
  // On the shared clip: every animator that plays it dispatches the end.
  auto event = reflect::make<engine::AnimationEvent>();
  event->time = clip->length();
  event->functionName = kEndFunction;
  event->stringParameter = clipName;
  clip->AddEvent(event);
}

void AutoAnimator::ClearEvents() {
  if (OnEndCbDic) OnEndCbDic->clear();
}

void AutoAnimator::run_end(const std::string& clipName) {
  // A missing map or entry is normal and not logged: the shared event also reaches components that
  // never asked for this clip, or that have cleared their actions.
  if (!OnEndCbDic) return;
  const auto found = OnEndCbDic->find(clipName);
  if (found == OnEndCbDic->end()) return;
  const EndAction action = found->second;  // the action may clear or replace its own entry
  if (action) action();
}

void AutoAnimator::OnAnimationEnd(const std::string& clipName) {
  if (!DELAY_OnAnimationEnd_ONE_FRAME) return run_end(clipName);
  // The name is captured by copy because the parameter is only a reference. The action is looked
  // up when the task runs, so one cleared or replaced in the meantime is no longer called.
  engine::World::get().post([self = reflect::Ref<AutoAnimator>(this), clipName] {
    if (self) self->run_end(clipName);
  });
}

VUSK_CLASS(AutoAnimator, engine::Component) {
  type.static_field("DELAY_OnAnimationEnd_ONE_FRAME", &AutoAnimator::DELAY_OnAnimationEnd_ONE_FRAME);
  type.field("mAnimator", &Self::mAnimator);
  type.method("AddEndEvent", &Self::AddEndEvent);
  type.method("ClearEvents", &Self::ClearEvents);
  type.method("GetClip", &Self::GetClip);
  type.method("GetClips", &Self::GetClips);
  type.method("OnAnimationEnd", &Self::OnAnimationEnd);
}

/*
 * Sends named events to the script callback while an animator state plays. Entering resets the
 * stored play times; entry, updates and exit then compare the current time with the stored one and
 * fire the custom events that lie between. On exit, events marked alwaysTrigger that are still
 * ahead of the last check fire first, and firedAtExit_ keeps the final check from firing them
 * again.
 */
#include "fx/anim/animation_events.h"

#include <cmath>
#include <limits>

#include "host/lua/lumo_manager.h"
#include "reflect/builder.h"

void notify_animation_event(const std::string& functionName, const std::string& stringParameter) {
  if (functionName.empty()) return;
  const auto& notify = VUSK::Engine::Common::LumoManager::get_notifyCallback();
  if (notify && notify->OnGeneralAnimationEvent)
    notify->OnGeneralAnimationEvent(functionName, stringParameter);
}

// The tolerance is a millionth of the larger value: at 100 it is 0.0001. The tiny floor lets two
// zeros compare equal despite the strict less-than.
bool nearly_equal(float a, float b) {
  return std::fabs(a - b) <
         std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)), 8 * std::numeric_limits<float>::min());
}

void CustomAnimationEvent::TriggerIfPast(float currentTime, float previousTime,
                                         const reflect::Ref<engine::SceneObject>& owner) const {
  const float t = time();
  // Open at the start and closed at the end, so adjoining checks fire an event once: frame 30 is
  // 0.5 s and fires for (0.48, 0.5], but not for (0.5, 0.52].
  if (previousTime < t && t <= currentTime) TriggerOn(owner);
}

namespace {
reflect::Ref<engine::SceneObject> owner_of(const reflect::Ref<engine::Animator>& animator) {
  return animator ? animator->gameObject() : nullptr;
}
}  // namespace

void vgMovixEvent::OnStateEnter(const reflect::Ref<engine::Animator>& animator,
                                const engine::AnimatorStateInfo& info, int32_t) {
  // Just below zero, so an event at frame 0 lies inside the first interval.
  lastRealPlayTime = lastFractionalPlayTime = -VERY_SMALL_NUMBER;
  onEnterEvent.TriggerOn(owner_of(animator));
  CheckCustomEvents(info, owner_of(animator));
}

void vgMovixEvent::OnStateUpdate(const reflect::Ref<engine::Animator>& animator,
                                 const engine::AnimatorStateInfo& info, int32_t) {
  CheckCustomEvents(info, owner_of(animator));
}

void vgMovixEvent::OnStateExit(const reflect::Ref<engine::Animator>& animator,
                               const engine::AnimatorStateInfo& info, int32_t) {
  // Must run before the final check, which overwrites the play times this one reads.
  CheckForReliableEvents(owner_of(animator));
  onExitEvent.TriggerOn(owner_of(animator));
  CheckCustomEvents(info, owner_of(animator));
  // Left filled, these marks would silence the same events on the next visit.
  firedAtExit_.clear();
}

void vgMovixEvent::CheckCustomEvents(const engine::AnimatorStateInfo& info,
                                     const reflect::Ref<engine::SceneObject>& owner) {
  const float length = info.length, n = info.normalizedTime;
  const float real = length * n;
  // The time within the current loop: length 2 and normalizedTime 1.25 give real 2.5 and frac 0.5.
  const float frac = length * (n - std::trunc(n));
  for (size_t i = 0; i < customEvents.size(); ++i) {
    const CustomAnimationEvent& e = customEvents[i];
    if (i < firedAtExit_.size() && firedAtExit_[i]) continue;  // fired once already on the way out
    if (e.repeatOnLoop) {
      float prev = lastFractionalPlayTime;
      if (frac < prev) {  // looped since the last check
        // Going from 1.9 to 0.5 in a clip of length 2 checks the old loop's tail (1.9, 2] here,
        // then the new loop up to 0.5 below.
        e.TriggerIfPast(length, prev, owner);
        prev = -VERY_SMALL_NUMBER;  // so that an event at frame 0 fires in the new loop too
      }
      e.TriggerIfPast(frac, prev, owner);
    } else {
      // Real time grows across loops, so the event fires once per visit. At frame 150, or 2.5 s,
      // it fires in the second loop of a 2 s clip.
      e.TriggerIfPast(real, lastRealPlayTime, owner);
    }
  }
  // Stored after the loop, so every event is checked against the same previous times.
  lastRealPlayTime = real;
  lastFractionalPlayTime = frac;
}

void vgMovixEvent::CheckForReliableEvents(const reflect::Ref<engine::SceneObject>& owner) {
  firedAtExit_.assign(customEvents.size(), false);
  for (size_t i = 0; i < customEvents.size(); ++i) {
    const CustomAnimationEvent& e = customEvents[i];
    if (!e.alwaysTrigger) continue;
    // A looping event is judged by the current loop alone: at 1.5 s, with the last check 0.5 s
    // into a later loop, it fires again at exit.
    const float p = e.repeatOnLoop ? lastFractionalPlayTime : lastRealPlayTime;
    if (p < e.time()) {
      e.TriggerOn(owner);
      firedAtExit_[i] = true;
    }
  }
}

VUSK_CLASS(FixedAnimationEvent, void) {
  type.constructor<>();
  type.field("functionName", &Self::functionName);
  type.field("stringParameter", &Self::stringParameter);
}

VUSK_CLASS(CustomAnimationEvent, void) {
  type.constructor<>();
  type.field("functionName", &Self::functionName);
  type.field("frame", &Self::frame);
  type.field("alwaysTrigger", &Self::alwaysTrigger);
  type.field("repeatOnLoop", &Self::repeatOnLoop);
  type.field("stringParameter", &Self::stringParameter);
  // Derived from frame, so it is registered through its getter and not as a stored field.
  type.property("time", &Self::time);
}

VUSK_CLASS(vgMovixEvent, engine::StateMachineBehaviour) {
  type.static_field("VERY_SMALL_NUMBER", &Self::VERY_SMALL_NUMBER);
  type.field("onEnterEvent", &Self::onEnterEvent);
  type.field("onExitEvent", &Self::onExitEvent);
  type.field("customEvents", &Self::customEvents);
  type.field("lastRealPlayTime", &Self::lastRealPlayTime);
  type.field("lastFractionalPlayTime", &Self::lastFractionalPlayTime);
}

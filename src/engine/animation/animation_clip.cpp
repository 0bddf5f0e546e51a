/*
 * Stores a clip's curves and time-ordered events, samples the curves onto an object and delivers
 * events to its components. Curve bindings are unique by key, and every call that edits the
 * binding list raises the version that players compare. Event delivery looks up the method by name
 * through reflection, picks an overload that the event can supply, and calls it on each component
 * that has one.
 */
#include "engine/animation/animation_clip.h"

#include <algorithm>

#include "engine/animation/pose.h"
#include "engine/log/log.h"
#include "engine/scene/scene_object.h"
#include "reflect/value_stack.h"

namespace engine {

float AnimationClip::length() const {
  // The set length is a lower bound: 2 with a last key at 1.5 gives 2, with a last key at 3 gives
  // 3. Keys are sorted, so the back one is the latest; the result is worked out anew on each call.
  float last = length_;
  for (const CurveBinding& b : bindings_) {
    if (b.curve && b.curve->length() > 0) last = std::max(last, b.curve->keys().back().time);
  }
  return last;
}

void AnimationClip::SetCurve(std::string path, std::string type, std::string property,
                             const reflect::Ref<AnimationCurve>& curve) {
  CurveBinding binding{std::move(path), std::move(type), std::move(property), curve};
  const std::string key = binding.key();
  const auto same =
      std::find_if(bindings_.begin(), bindings_.end(), [&](const auto& b) { return b.key() == key; });
  if (same != bindings_.end()) {
    if (curve) {
      same->curve = curve;
    } else {
      bindings_.erase(same);
    }
  } else if (curve) {
    bindings_.push_back(std::move(binding));
  }
  // Raised even when a null curve removed nothing. Editing keys inside a curve already held here
  // does not raise it.
  ++version_;
}

void AnimationClip::ClearCurves() {
  bindings_.clear();
  ++version_;
}

void AnimationClip::set_events(const std::vector<reflect::Ref<AnimationEvent>>& events) {
  events_.clear();
  for (const auto& e : events) AddEvent(e);
}

void AnimationClip::AddEvent(const reflect::Ref<AnimationEvent>& event) {
  if (!event) base::fail(base::FailureKind::NullReference, "AddEvent: no event");
  // upper_bound lands after events of equal time: adding 0.5 to 0.5 and 1 puts it second. Order is
  // settled on insertion, so changing an event's time afterwards does not move it.
  const auto at = std::upper_bound(events_.begin(), events_.end(), event->time,
                                   [](float t, const auto& e) { return t < e->time; });
  events_.insert(at, event);
}

void AnimationClip::SampleAnimation(const reflect::Ref<SceneObject>& root, float time) const {
  if (!root) base::fail(base::FailureKind::NullReference, "SampleAnimation: no object");
  if (root->destroyed()) base::fail(base::FailureKind::Destroyed, "SampleAnimation on a destroyed object");
  // Goes through the same layer steps as the player but on a Pose of its own, with a single clip
  // at full weight, so no player's state is touched.
  Pose pose(root.get());
  pose.begin_frame();
  pose.begin_layer(1);
  pose.add(*this, time, 1);
  pose.end_layer();
  pose.apply();
}

namespace {

/// The argument for a one-parameter overload, or nothing when the event has none of its kind.
std::optional<reflect::Value> argument_for(const reflect::ArgSpec& spec,
                                           const reflect::Ref<AnimationEvent>& e) {
  switch (spec.kind) {
    case reflect::ArgKind::Text:
      return reflect::Value(e->stringParameter);
    case reflect::ArgKind::Number:  // the float, unless only the integer is set
      // Float 0 with integer 3 passes 3; float 0.5 with integer 3 passes 0.5; both at 0 pass the
      // float.
      if (e->floatParameter == 0 && e->intParameter != 0) return reflect::Value(int64_t{e->intParameter});
      return reflect::Value(e->floatParameter);
    case reflect::ArgKind::Enum:
      return reflect::Value(int64_t{e->intParameter});
    case reflect::ArgKind::Object:
      // The parameter may be the event's class or a base of it; for another class the caller tries
      // the next overload.
      if (spec.type && reflect::type_of<AnimationEvent>().is_a(*spec.type))
        return reflect::Value(reflect::Ref<reflect::Object>(e));
      return std::nullopt;
    case reflect::ArgKind::Any:
      return reflect::Value(reflect::Ref<reflect::Object>(e));
    default:
      return std::nullopt;
  }
}

}  // namespace

void send_animation_event(SceneObject& target, const reflect::Ref<AnimationEvent>& event) {
  // A copy, so a receiver that adds or removes components does not upset the loop; those destroyed
  // on the way are skipped below.
  const auto components = target.components();
  for (const auto& c : components) {
    if (c->destroyed()) continue;
    const reflect::Member* member = c->type_info().find(event->functionName);
    if (!member || member->kind != reflect::MemberKind::Method) continue;
    const reflect::Overload* chosen = nullptr;
    std::optional<reflect::Value> argument;
    for (const auto& o : member->overloads) {
      if (!o.accepts_count(1) || o.args.empty()) continue;
      // A failed try also empties `argument`, so after the loop it holds a value only if `chosen`
      // is set.
      if ((argument = argument_for(o.args[0], event))) {
        chosen = &o;
        break;
      }
    }
    // Overloads without an argument come second, so a method with both forms gets the event's
    // data. One with an optional parameter of an unsuited type can still be called here with none.
    for (const auto& o : member->overloads) {
      if (!chosen && o.accepts_count(0)) chosen = &o;
    }
    if (!chosen) continue;
    reflect::ValueStack stack;
    int argc = 0;
    if (argument && chosen->accepts_count(1)) {
      stack.push(*argument);
      argc = 1;
    }
    // Caught per component, so one failing receiver does not keep the event from the rest.
    try {
      chosen->thunk(*chosen, stack, static_cast<reflect::Object*>(c.get()), 1, argc);
    } catch (const std::exception& e) {
      Log::write(LogType::Exception, fmt::format("animation event {} to {} on '{}': {}", event->functionName,
                                                 c->type_info().name(), c->name(), e.what()));
    }
  }
}

}  // namespace engine

// The number roll-ups: counters added to a text or to a row of digit images on first use and left
// there until stopped.
#include "reflect/hotfix.h"
#include "ui/facade/ui_manager.h"
#include "ui/facade/ui_manager_tween_kit.h"
#include "ui/widgets/num_jump.h"

namespace VUSK::UI {

using namespace tween_kit;
using Self = UIManagerTween;

namespace {

// Returns the counter already on the object, or adds one. Repeated starts on one object therefore
// reuse a single counter instead of piling up several that write to the same view.
template <class T>
Ref<T> taken_or_added(engine::SceneObject& object) {
  auto counter = object.GetComponent<T>();
  return counter ? counter : object.AddComponent<T>();
}

/// The scene object of a digit count; a missing one is logged.
Ref<engine::SceneObject> counted(std::string_view op, const Value& obj) {
  // The result is null after the log, so callers have to test it before use.
  auto object = object_of<engine::SceneObject>(obj);
  if (!object) facade::report(std::string(op) + "------->obj == null");
  return object;
}

/// Stops a counter in this frame and removes it at its end.
void retire(const reflect::Ref<engine::Component>& counter) {
  // Destroy leaves the component in place until the frame ends, so it is disabled first to keep it
  // from updating in between.
  counter->set_enabled(false);
  engine::Destroy(reflect::Ref<reflect::Object>(counter));
}

}  // namespace

// Counts on the scene object that holds the resolved text. When no text resolves, the call ends at
// the report and endCb is not called, unlike in Vello_StartUpdateNum.
void Self::Vello_DoTextNumChange(const Value& obj, int64_t startNum, int64_t endNum, float duration,
                                 const std::string& formatStr, const Callback& endCb) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTextNumChange, obj, startNum, endNum, duration, formatStr, endCb);
  guarded([&] {
    std::string_view words;
    const auto text = TextArg::resolve(obj, words);
    if (!text) return missing("Vello_DoTextNumChange", words);
    taken_or_added<KAGUNumJump>(*text->object())->Play(startNum, endNum, duration, formatStr, endCb);
    // The method returns nothing, but the lambda's returns must share one type, and missing gives
    // a TweenRef.
    return TweenRef();
  });
}

void Self::Vello_StopTextNumChange(const Value& obj) {
  VUSK_HOTFIX_STATIC(&Self::Vello_StopTextNumChange, obj);
  guarded([&] {
    std::string_view words;
    const auto text = TextArg::resolve(obj, words);
    if (!text) return missing("Vello_StopTextNumChange", words);
    // Looks the counter up without adding one, so stopping a text that never counted does nothing.
    // The counter is retired with no jump to the end number first.
    if (const auto counter = text->object()->GetComponent<KAGUNumJump>()) retire(counter);
    return TweenRef();
  });
}

void Self::Vello_StartUpdateNum(const Value& obj, int64_t startNum, int64_t endNum, float duration,
                                const reflect::Delegate<void(int64_t)>& updateCallback,
                                const Callback& endCallback) {
  VUSK_HOTFIX_STATIC(&Self::Vello_StartUpdateNum, obj, startNum, endNum, duration, updateCallback,
                     endCallback);
  guarded([&] {
    // A null object has already been logged by counted.
    const auto object = counted("Vello_StartUpdateNum", obj);
    if (!object) {
      // A script waiting for the end goes on.
      if (endCallback) endCallback();
      return 0;
    }
    // The callbacks are handed to the counter along with the range, so this path does not call
    // endCallback itself.
    taken_or_added<NumJumpChange>(*object)->StartUpdateNum(startNum, endNum, duration, updateCallback,
                                                           endCallback);
    return 0;
  });
}

void Self::Vello_UpdateNumJump(const Value& obj, int64_t startNum) {
  VUSK_HOTFIX_STATIC(&Self::Vello_UpdateNumJump, obj, startNum);
  guarded([&] {
    // Shows one number without a count. A counter is added here too if the object has none yet.
    if (const auto object = counted("Vello_UpdateNumJump", obj))
      taken_or_added<NumJumpChange>(*object)->UpdateNumView(startNum);
    return 0;
  });
}

void Self::Vello_StopNumJump(const Value& obj) {
  VUSK_HOTFIX_STATIC(&Self::Vello_StopNumJump, obj);
  guarded([&] {
    const auto object = counted("Vello_StopNumJump", obj);
    if (!object) return 0;
    if (const auto counter = object->GetComponent<NumJumpChange>()) {
      // The jump has to come before retire, which disables the counter and marks it for removal.
      counter->JumpToEnd(true);
      retire(counter);
    }
    return 0;
  });
}

}  // namespace VUSK::UI

// The tween facade's moves: local, world and anchored positions, and flights to an object or a point.
#include "ui/facade/ui_manager_tween.h"

#include "reflect/builder.h"
#include "reflect/hotfix.h"
#include "ui/facade/ui_manager.h"
#include "ui/facade/ui_manager_tween_kit.h"

namespace VUSK::UI {

using namespace tween_kit;
using Self = UIManagerTween;

// ---- moves ----

TweenRef Self::Vello_DoTweenMoveNoStartValue(const Value& obj, const Vector3& endValue, float duration,
                                             Ease ease, bool isAutoKill, bool isAutoPlay, float delay) {
  // The macro is given the method's own address and its arguments in declared order, so a
  // parameter added, removed or moved in the signature has to be changed here as well. The same
  // holds for the first line of the other methods.
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenMoveNoStartValue, obj, endValue, duration, ease, isAutoKill,
                     isAutoPlay, delay);
  return guarded([&] {
    Options options;
    // There is no loop setting among these options because the method takes no loop count.
    options.ease(ease).auto_kill(isAutoKill).delay(delay).play(isAutoPlay);
    // A null start pointer goes where a start value could be given, so this method sets no start
    // position itself; endValue is a local position.
    return property_tween<Obj, kLocalPosition>("Vello_DoTweenMoveNoStartValue", obj, nullptr, endValue,
                                               duration, options);
  });
}

// The ease is fixed to linear here, and delay, loops and play flags stay as a fresh Options has
// them. The argument is resolved through TransformArg instead of the Obj used by the method above.
TweenRef Self::Vello_DoTweenLocalMove(const Value& transform, const Vector3& endValue, float duration) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenLocalMove, transform, endValue, duration);
  return guarded([&] {
    return property_tween<TransformArg, kLocalPosition>("Vello_DoTweenLocalMove", transform, nullptr,
                                                        endValue, duration, Options().ease(Ease::Linear));
  });
}

// Moves only the anchored x. Here delay comes before ease, the reverse of
// Vello_DoTweenMoveNoStartValue, and the defaults in describe_moves follow that order.
TweenRef Self::Vello_DoTweenAnchorMoveX(const Value& obj, float x, float duration, float delay, Ease ease) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenAnchorMoveX, obj, x, duration, delay, ease);
  return guarded([&] {
    return property_tween<ObjRect, kAnchoredX>("Vello_DoTweenAnchorMoveX", obj, nullptr, x, duration,
                                               Options().delay(delay).ease(ease));
  });
}

TweenRef Self::Vello_DoTweenAnchorMoveY(const Value& obj, float y, float duration, float delay) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenAnchorMoveY, obj, y, duration, delay);
  return guarded([&] {
    // No ease is passed, unlike in the x version, so the ease a fresh Options carries applies.
    return property_tween<ObjRect, kAnchoredY>("Vello_DoTweenAnchorMoveY", obj, nullptr, y, duration,
                                               Options().delay(delay));
  });
}

TweenRef Self::Vello_DoTweenAnchorMoveYLoop(const Value& obj, float y, float duration, int32_t loop,
                                            LoopType loopType) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenAnchorMoveYLoop, obj, y, duration, loop, loopType);
  return guarded([&] {
    // The loop count and the loop type are set together; delay and ease are left as Options has
    // them.
    return property_tween<ObjRect, kAnchoredY>("Vello_DoTweenAnchorMoveYLoop", obj, nullptr, y, duration,
                                               Options().loops(loop, loopType));
  });
}

// Flies moveGo to the place targetGo has at the time of the call. Both objects are resolved before
// a tween is made, the mover first, so when both are missing the report is about the mover.
TweenRef Self::Vello_DoTweenMoveToObject(const Value& moveGo, const Value& targetGo, float duration,
                                         const Callback& callback, float delay, const Curve& curve, Ease ease,
                                         int32_t loop, bool isAutoKill, bool isAutoPlay) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenMoveToObject, moveGo, targetGo, duration, callback, delay, curve,
                     ease, loop, isAutoKill, isAutoPlay);
  return guarded([&] {
    // This is the name the method is registered under, not its C++ name. Vello_DoTweenMoveToPoint
    // reports under the same one, so a log line alone does not tell the two apart.
    constexpr std::string_view op = "Vello_DoTweenMove";
    std::string_view words;
    // Resolved here only as a check; property_tween below is handed the raw value again.
    if (!Go::resolve(moveGo, words)) return missing(op, words);
    const auto target = Go::resolve(targetGo, words);
    if (!target) return missing(op, words);
    // The target's world position is copied into the end value once. If the target moves during
    // the flight, the tween still ends at the old place.
    return property_tween<Go, kPosition>(op, moveGo, nullptr, Vector3(target->position()), duration,
                                         tail_CT(callback, delay, curve, ease, loop, isAutoKill, isAutoPlay));
  });
}

TweenRef Self::Vello_DoTweenMoveToPoint(const Value& moveGo, float x, float y, float z, float duration,
                                        const Callback& callback, float delay, const Curve& curve, Ease ease,
                                        int32_t loop, bool isAutoKill, bool isAutoPlay) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenMoveToPoint, moveGo, x, y, z, duration, callback, delay, curve, ease,
                     loop, isAutoKill, isAutoPlay);
  return guarded([&] {
    // The three numbers form a world position, since kPosition is the property used. No target
    // object is involved, so only the mover has to resolve.
    return property_tween<Go, kPosition>("Vello_DoTweenMove", moveGo, nullptr, Vector3(x, y, z), duration,
                                         tail_CT(callback, delay, curve, ease, loop, isAutoKill, isAutoPlay));
  });
}

// ---- registration ----

void Self::describe_moves(FacadeType& type) {
  // The template arguments give the registered name, the way the object is resolved and the
  // property that is moved. "Vello_DoTweenMove" is registered again further down with other
  // parameters, so changing this name splits one script name into two.
  family_T<"Vello_DoTweenMove", Obj, kLocalPosition>(type);
  family_DT<"Vello_DoTweenMoveWithDelay", Obj, kLocalPosition>(type);
  family_CT<"Vello_DoTweenMoveWithCallback", Obj, kLocalPosition>(type);
  // Four defaults for the last four parameters, in their order: ease, isAutoKill, isAutoPlay,
  // delay. If the signature is reordered, this list must follow.
  type.method("Vello_DoTweenMoveNoStartValue", &Self::Vello_DoTweenMoveNoStartValue)
      .defaults(kLinear, true, true, 0.0f);
  // World positions from here, where the entries above use local ones.
  family_T<"Vello_DoTweenMoveWorldPosition", Obj, kPosition>(type);
  family_DT<"Vello_DoTweenMoveWorldPositionWithDelay", Obj, kPosition>(type);
  type.method("Vello_DoTweenLocalMove", &Self::Vello_DoTweenLocalMove);
  // The anchored entries resolve through ObjRect because an anchored position belongs to a rect
  // transform.
  family_T<"Vello_RectDoTweenMove", ObjRect, kAnchoredPosition3D>(type);
  family_DT<"Vello_RectDoTweenMoveWithDelay", ObjRect, kAnchoredPosition3D>(type);
  family_CT<"Vello_RectDoTweenMoveWithCallback", ObjRect, kAnchoredPosition3D>(type);
  type.method("Vello_DoTweenAnchorMoveX", &Self::Vello_DoTweenAnchorMoveX).defaults(0.0f, kLinear);
  type.method("Vello_DoTweenAnchorMoveY", &Self::Vello_DoTweenAnchorMoveY).defaults(0.0f);
  type.method("Vello_DoTweenAnchorMoveYLoop", &Self::Vello_DoTweenAnchorMoveYLoop);
  // Seven defaults cover callback, delay, curve, ease, loop, isAutoKill and isAutoPlay, leaving
  // the two objects and the duration to be given.
  type.method("Vello_DoTweenMove", &Self::Vello_DoTweenMoveToObject)
      .defaults(nullptr, 0.0f, nullptr, kLinear, kOnce, true, true);
  type.method("Vello_DoTweenMove", &Self::Vello_DoTweenMoveToPoint)
      .defaults(nullptr, 0.0f, nullptr, kLinear, kOnce, true, true);
}

}  // namespace VUSK::UI

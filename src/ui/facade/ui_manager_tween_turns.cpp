// The tween facade's rotations and scales.
#include "ui/facade/ui_manager_tween.h"

#include "reflect/builder.h"
#include "reflect/hotfix.h"
#include "ui/facade/ui_manager.h"
#include "ui/facade/ui_manager_tween_kit.h"

namespace VUSK::UI {

using namespace tween_kit;
using Self = UIManagerTween;

// ---- rotations and scales ----

TweenRef Self::Vello_DoTweenLocalRotWithDelay(const Value& obj, const Vector3& startValue,
                                              const Vector3& endValue, float duration, float delay,
                                              engine::RotateMode rotateMode, Ease ease, int32_t loop,
                                              bool isAutoKill, bool isAutoPlay) {
  // The argument list repeats the signature in order, rotateMode included, and has to change along
  // with it.
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenLocalRotWithDelay, obj, startValue, endValue, duration, delay,
                     rotateMode, ease, loop, isAutoKill, isAutoPlay);
  return guarded([&] {
    Options options;
    // Set by hand instead of through tail_DT, as the method has no curve to pass.
    options.ease(ease).loops(loop).auto_kill(isAutoKill).delay(delay).play(isAutoPlay);
    // The one rotation here that passes a start value; the others hand over null in its place. It
    // also lets the caller choose the rotate mode, which the others fix.
    return rotation<Obj>("Vello_DoTweenLocalRotWithDelay", obj, &startValue, endValue, duration, rotateMode,
                         options);
  });
}

TweenRef Self::Vello_DoTweenLocalRotLoop(const Value& obj, const Vector3& endValue, float duration,
                                         int32_t loop, LoopType loopType) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenLocalRotLoop, obj, endValue, duration, loop, loopType);
  return guarded([&] {
    // The loop type can be chosen only in this rotation. Delay and ease are not parameters, so
    // those of a fresh Options apply.
    return rotation<Obj>("Vello_DoTweenLocalRotLoop", obj, nullptr, endValue, duration,
                         engine::RotateMode::Fast, Options().loops(loop, loopType));
  });
}

TweenRef Self::Vello_DoTweenRotate(const Value& obj, const Vector3& endValue, float duration, Ease ease,
                                   int32_t loop, bool isAutoKill, bool isAutoPlay) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenRotate, obj, endValue, duration, ease, loop, isAutoKill, isAutoPlay);
  return guarded([&] {
    // The null stands for the curve, which tail_T expects first and this method does not take.
    return rotation<Obj>("Vello_DoTweenRotate", obj, nullptr, endValue, duration, engine::RotateMode::Fast,
                         tail_T(nullptr, ease, loop, isAutoKill, isAutoPlay));
  });
}

// Takes the same parameters as Vello_DoTweenRotate and differs only in the mode: endValue is a
// turn to add, not the rotation to end at. Swapping the two calls therefore changes the result
// unless the object starts unrotated.
TweenRef Self::Vello_DoTweenRotateAdd(const Value& obj, const Vector3& endValue, float duration, Ease ease,
                                      int32_t loop, bool isAutoKill, bool isAutoPlay) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenRotateAdd, obj, endValue, duration, ease, loop, isAutoKill,
                     isAutoPlay);
  return guarded([&] {
    return rotation<Obj>("Vello_DoTweenRotateAdd", obj, nullptr, endValue, duration,
                         engine::RotateMode::LocalAxisAdd,
                         tail_T(nullptr, ease, loop, isAutoKill, isAutoPlay));
  });
}

// A plain rotation with a linear ease and nothing else to set, the counterpart of
// VelloDoTweenLocalScale below. Both resolve their argument through TransformArg.
TweenRef Self::VelloDoTweenLocalRotate(const Value& transform, const Vector3& endValue, float duration) {
  VUSK_HOTFIX_STATIC(&Self::VelloDoTweenLocalRotate, transform, endValue, duration);
  return guarded([&] {
    return rotation<TransformArg>("VelloDoTweenLocalRotate", transform, nullptr, endValue, duration,
                                  engine::RotateMode::Fast, Options().ease(Ease::Linear));
  });
}

// The rotation with the full set of settings: callback, delay and curve come on top of what
// Vello_DoTweenRotate takes. The object is resolved through Go here, not Obj.
TweenRef Self::Vello_DoTweenRotation(const Value& moveGo, const Vector3& endValue, float duration,
                                     const Callback& callback, float delay, const Curve& curve, Ease ease,
                                     int32_t loop, bool isAutoKill, bool isAutoPlay) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenRotation, moveGo, endValue, duration, callback, delay, curve, ease,
                     loop, isAutoKill, isAutoPlay);
  return guarded([&] {
    return rotation<Go>("Vello_DoTweenRotation", moveGo, nullptr, endValue, duration,
                        engine::RotateMode::Fast,
                        tail_CT(callback, delay, curve, ease, loop, isAutoKill, isAutoPlay));
  });
}

TweenRef Self::VelloDoTweenLocalScale(const Value& transform, const Vector3& endValue, float duration) {
  VUSK_HOTFIX_STATIC(&Self::VelloDoTweenLocalScale, transform, endValue, duration);
  return guarded([&] {
    // Scaling has no rotate mode, so this goes through property_tween with kLocalScale and not
    // through rotation.
    return property_tween<TransformArg, kLocalScale>("VelloDoTweenLocalScale", transform, nullptr, endValue,
                                                     duration, Options().ease(Ease::Linear));
  });
}

// Scales the three axes to one number, so a scale of 1.5 ends at (1.5, 1.5, 1.5). The number is
// the end scale and not a factor on the present one.
TweenRef Self::Vello_DoTweenScaleUniform(const Value& go, float scale, float duration,
                                         const Callback& callback, float delay, const Curve& curve, Ease ease,
                                         int32_t loop, bool isAutoKill, bool isAutoPlay) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenScaleUniform, go, scale, duration, callback, delay, curve, ease,
                     loop, isAutoKill, isAutoPlay);
  return guarded([&] {
    // Reports use the registered name "Vello_DoTweenScale", which this method shares with two
    // family entries in describe_turns.
    return property_tween<Go, kLocalScale>(
        "Vello_DoTweenScale", go, nullptr, Vector3(scale, scale, scale), duration,
        tail_CT(callback, delay, curve, ease, loop, isAutoKill, isAutoPlay));
  });
}

// Needs an object that resolves to a rect transform, though the punch acts on its scale.
TweenRef Self::Vello_DoTweenPunchScale(const Value& obj, const Vector3& punch, float duration, int32_t count,
                                       float ratio) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenPunchScale, obj, punch, duration, count, ratio);
  return guarded([&]() -> TweenRef {
    std::string_view words;
    const auto rect = ObjRect::resolve(obj, words);
    if (!rect) return missing("Vello_DoTweenPunchScale", words);
    // No Options are applied, so a delay, a loop or an end callback has to be set on the returned
    // tween.
    return Tweens::PunchScale(rect.get(), punch, duration, count, ratio);
  });
}

// ---- registration ----

void Self::describe_turns(FacadeType& type) {
  // Six defaults for delay, rotateMode, ease, loop, isAutoKill and isAutoPlay. The rotate mode's
  // default is written as a 64-bit integer zero, not as a name from the enum.
  type.method("Vello_DoTweenLocalRotWithDelay", &Self::Vello_DoTweenLocalRotWithDelay)
      .defaults(0.0f, int64_t{0}, kLinear, kOnce, true, true);
  // No defaults are registered here, nor for the two methods named without an underscore after
  // Vello.
  type.method("Vello_DoTweenLocalRotLoop", &Self::Vello_DoTweenLocalRotLoop);
  // Four defaults cover ease, loop, isAutoKill and isAutoPlay. The additive version below has the
  // same parameter list and must keep the same four.
  type.method("Vello_DoTweenRotate", &Self::Vello_DoTweenRotate).defaults(kLinear, kOnce, true, true);
  type.method("Vello_DoTweenRotateAdd", &Self::Vello_DoTweenRotateAdd).defaults(kLinear, kOnce, true, true);
  type.method("VelloDoTweenLocalRotate", &Self::VelloDoTweenLocalRotate);
  // Seven defaults, starting at callback, so object, end value and duration remain to be given.
  type.method("Vello_DoTweenRotation", &Self::Vello_DoTweenRotation)
      .defaults(nullptr, 0.0f, nullptr, kLinear, kOnce, true, true);
  // The first of three entries named "Vello_DoTweenScale". They differ in their parameters: this
  // one comes from family_T, the next takes one number for the three axes, and the last comes from
  // family_CT.
  family_T<"Vello_DoTweenScale", Obj, kLocalScale>(type);
  family_DT<"Vello_DoTweenScaleWithDelay", Obj, kLocalScale>(type);
  type.method("VelloDoTweenLocalScale", &Self::VelloDoTweenLocalScale);
  // Registered without the "Uniform" of its C++ name; scripts reach it by the shared name.
  type.method("Vello_DoTweenScale", &Self::Vello_DoTweenScaleUniform)
      .defaults(nullptr, 0.0f, nullptr, kLinear, kOnce, true, true);
  // The callback family shares the plain name here, whereas for moves it has a name of its own
  // ending in WithCallback. It resolves through Go, while the family_T entry of the same name uses
  // Obj.
  family_CT<"Vello_DoTweenScale", Go, kLocalScale>(type);
  type.method("Vello_DoTweenPunchScale", &Self::Vello_DoTweenPunchScale);
}

}  // namespace VUSK::UI

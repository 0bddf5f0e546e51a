// The tween facade. A table says how each property is read and written and a set of target kinds
// how an argument becomes what is animated; one template per argument tail makes the start-to-end
// tweens of any property from them.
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
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenMoveNoStartValue, obj, endValue, duration, ease, isAutoKill,
                     isAutoPlay, delay);
  return guarded([&] {
    Options options;
    options.ease(ease).auto_kill(isAutoKill).delay(delay).play(isAutoPlay);
    return property_tween<Obj, kLocalPosition>("Vello_DoTweenMoveNoStartValue", obj, nullptr, endValue,
                                               duration, options);
  });
}

TweenRef Self::Vello_DoTweenLocalMove(const Value& transform, const Vector3& endValue, float duration) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenLocalMove, transform, endValue, duration);
  return guarded([&] {
    return property_tween<TransformArg, kLocalPosition>("Vello_DoTweenLocalMove", transform, nullptr,
                                                        endValue, duration, Options().ease(Ease::Linear));
  });
}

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
    return property_tween<ObjRect, kAnchoredY>("Vello_DoTweenAnchorMoveY", obj, nullptr, y, duration,
                                               Options().delay(delay));
  });
}

TweenRef Self::Vello_DoTweenAnchorMoveYLoop(const Value& obj, float y, float duration, int32_t loop,
                                            LoopType loopType) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenAnchorMoveYLoop, obj, y, duration, loop, loopType);
  return guarded([&] {
    return property_tween<ObjRect, kAnchoredY>("Vello_DoTweenAnchorMoveYLoop", obj, nullptr, y, duration,
                                               Options().loops(loop, loopType));
  });
}

TweenRef Self::Vello_DoTweenMoveToObject(const Value& moveGo, const Value& targetGo, float duration,
                                         const Callback& callback, float delay, const Curve& curve, Ease ease,
                                         int32_t loop, bool isAutoKill, bool isAutoPlay) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenMoveToObject, moveGo, targetGo, duration, callback, delay, curve,
                     ease, loop, isAutoKill, isAutoPlay);
  return guarded([&] {
    constexpr std::string_view op = "Vello_DoTweenMove";
    std::string_view words;
    if (!Go::resolve(moveGo, words)) return missing(op, words);
    const auto target = Go::resolve(targetGo, words);
    if (!target) return missing(op, words);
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
    return property_tween<Go, kPosition>("Vello_DoTweenMove", moveGo, nullptr, Vector3(x, y, z), duration,
                                         tail_CT(callback, delay, curve, ease, loop, isAutoKill, isAutoPlay));
  });
}

// ---- rotations and scales ----

TweenRef Self::Vello_DoTweenLocalRotWithDelay(const Value& obj, const Vector3& startValue,
                                              const Vector3& endValue, float duration, float delay,
                                              engine::RotateMode rotateMode, Ease ease, int32_t loop,
                                              bool isAutoKill, bool isAutoPlay) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenLocalRotWithDelay, obj, startValue, endValue, duration, delay,
                     rotateMode, ease, loop, isAutoKill, isAutoPlay);
  return guarded([&] {
    Options options;
    options.ease(ease).loops(loop).auto_kill(isAutoKill).delay(delay).play(isAutoPlay);
    return rotation<Obj>("Vello_DoTweenLocalRotWithDelay", obj, &startValue, endValue, duration, rotateMode,
                         options);
  });
}

TweenRef Self::Vello_DoTweenLocalRotLoop(const Value& obj, const Vector3& endValue, float duration,
                                         int32_t loop, LoopType loopType) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenLocalRotLoop, obj, endValue, duration, loop, loopType);
  return guarded([&] {
    return rotation<Obj>("Vello_DoTweenLocalRotLoop", obj, nullptr, endValue, duration,
                         engine::RotateMode::Fast, Options().loops(loop, loopType));
  });
}

TweenRef Self::Vello_DoTweenRotate(const Value& obj, const Vector3& endValue, float duration, Ease ease,
                                   int32_t loop, bool isAutoKill, bool isAutoPlay) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenRotate, obj, endValue, duration, ease, loop, isAutoKill, isAutoPlay);
  return guarded([&] {
    return rotation<Obj>("Vello_DoTweenRotate", obj, nullptr, endValue, duration, engine::RotateMode::Fast,
                         tail_T(nullptr, ease, loop, isAutoKill, isAutoPlay));
  });
}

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

TweenRef Self::VelloDoTweenLocalRotate(const Value& transform, const Vector3& endValue, float duration) {
  VUSK_HOTFIX_STATIC(&Self::VelloDoTweenLocalRotate, transform, endValue, duration);
  return guarded([&] {
    return rotation<TransformArg>("VelloDoTweenLocalRotate", transform, nullptr, endValue, duration,
                                  engine::RotateMode::Fast, Options().ease(Ease::Linear));
  });
}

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
    return property_tween<TransformArg, kLocalScale>("VelloDoTweenLocalScale", transform, nullptr, endValue,
                                                     duration, Options().ease(Ease::Linear));
  });
}

TweenRef Self::Vello_DoTweenScaleUniform(const Value& go, float scale, float duration,
                                         const Callback& callback, float delay, const Curve& curve, Ease ease,
                                         int32_t loop, bool isAutoKill, bool isAutoPlay) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenScaleUniform, go, scale, duration, callback, delay, curve, ease,
                     loop, isAutoKill, isAutoPlay);
  return guarded([&] {
    return property_tween<Go, kLocalScale>(
        "Vello_DoTweenScale", go, nullptr, Vector3(scale, scale, scale), duration,
        tail_CT(callback, delay, curve, ease, loop, isAutoKill, isAutoPlay));
  });
}

TweenRef Self::Vello_DoTweenPunchScale(const Value& obj, const Vector3& punch, float duration, int32_t count,
                                       float ratio) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenPunchScale, obj, punch, duration, count, ratio);
  return guarded([&]() -> TweenRef {
    std::string_view words;
    const auto rect = ObjRect::resolve(obj, words);
    if (!rect) return missing("Vello_DoTweenPunchScale", words);
    return Tweens::PunchScale(rect.get(), punch, duration, count, ratio);
  });
}

// ---- colour, alpha, fill and text ----

TweenRef Self::Vello_DoTweenAlpha(const Ref<engine::Graphic>& obj, float startValue, float endValue,
                                  float duration, float delay) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenAlpha, obj, startValue, endValue, duration, delay);
  return guarded([&] {
    return property_tween<GraphicArg, kAlpha>("Vello_DoTweenAlpha", obj, &startValue, endValue, duration,
                                              Options().delay(delay));
  });
}

TweenRef Self::_Vello_DoTweenAlpha(const Value& graphic, float startValue, float endValue, float duration,
                                   const Callback& callback, float delay, const Curve& curve, Ease ease,
                                   int32_t loop, LoopType loopType, bool isAutoKill, bool isAutoPlay) {
  VUSK_HOTFIX_STATIC(&Self::_Vello_DoTweenAlpha, graphic, startValue, endValue, duration, callback, delay,
                     curve, ease, loop, loopType, isAutoKill, isAutoPlay);
  return guarded([&] {
    Options options;
    options.ease(curve, ease).loops(loop, loopType).auto_kill(isAutoKill).delay(delay).play(isAutoPlay);
    options.on_complete(callback);
    return property_tween<GraphicValue, kAlpha>("_Vello_DoTweenAlpha", graphic, &startValue, endValue,
                                                duration, options);
  });
}

TweenRef Self::Vello_DoTweenFade(const Value& obj, float startValue, float endValue, float duration,
                                 const Curve& curve, Ease ease, int32_t loop, LoopType loopType,
                                 bool isAutoKill, bool isAutoPlay) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenFade, obj, startValue, endValue, duration, curve, ease, loop,
                     loopType, isAutoKill, isAutoPlay);
  return guarded([&] {
    Options options;
    options.ease(curve, ease).loops(loop, loopType).auto_kill(isAutoKill).play(isAutoPlay);
    return property_tween<GraphicOrObject, kAlpha>("Vello_DoTweenFade", obj, &startValue, endValue, duration,
                                                   options);
  });
}

TweenRef Self::Vello_DoTweenFadeWithDelay(const Value& obj, float startValue, float endValue, float duration,
                                          float delay, Ease ease, int32_t loop, bool isAutoKill,
                                          bool isAutoPlay) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenFadeWithDelay, obj, startValue, endValue, duration, delay, ease,
                     loop, isAutoKill, isAutoPlay);
  return guarded([&] {
    return property_tween<Group, kGroupAlpha>("Vello_DoTweenFadeWithDelay", obj, &startValue, endValue,
                                              duration,
                                              tail_DT(delay, nullptr, ease, loop, isAutoKill, isAutoPlay));
  });
}

TweenRef Self::Vello_DoTweenFade_CanvasGroup(const Value& obj, float endValue, float duration, float delay,
                                             bool isAutoPlay) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenFade_CanvasGroup, obj, endValue, duration, delay, isAutoPlay);
  return guarded([&] {
    return property_tween<Group, kGroupAlpha>("Vello_DoTweenFade_CanvasGroup", obj, nullptr, endValue,
                                              duration, Options().delay(delay).play(isAutoPlay));
  });
}

TweenRef Self::Vello_DoTweenFillImage(const Value& img, float startValue, float endValue, float duration,
                                      const Callback& callback, const Callback& updateCallback, float delay,
                                      const Curve& curve, Ease ease, int32_t loop, bool isAutoKill,
                                      bool isAutoPlay) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenFillImage, img, startValue, endValue, duration, callback,
                     updateCallback, delay, curve, ease, loop, isAutoKill, isAutoPlay);
  return guarded([&] {
    Options options = tail_CT(callback, delay, curve, ease, loop, isAutoKill, isAutoPlay);
    options.on_update(updateCallback);
    return property_tween<ImageOrObject, kFillAmount>("Vello_DoTweenFill", img, &startValue, endValue,
                                                      duration, options);
  });
}

TweenRef Self::Vello_DoTweenText(const Value& obj, const std::string& text, float duration) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenText, obj, text, duration);
  return guarded([&]() -> TweenRef {
    std::string_view words;
    const auto widget = TextArg::resolve(obj, words);
    if (!widget) return missing("Vello_DoTweenText", words);
    engine::Text& shown = *widget;
    auto track = std::make_unique<engine::TextTrack>(
        Ref<reflect::Object>(widget), [&shown] { return shown.get_text(); },
        [&shown](const std::string& value) { shown.set_text(value); }, text);
    TweenRef tween = engine::TweenManager::current().create<engine::Tweener>(std::move(track), duration);
    tween->SetTarget(Ref<reflect::Object>(widget));
    tween->SetLoops(-1, LoopType::Restart)->SetAutoKill(true);
    return tween;
  });
}

// ---- registration ----

namespace {

using Type = reflect::TypeBuilder<UIManager>;
constexpr int64_t kLinear = static_cast<int64_t>(Ease::Linear);
constexpr int64_t kOnce = 1;
constexpr int64_t kIncremental = static_cast<int64_t>(LoopType::Incremental);

/// A start-to-end tween ending in the tail T, D+T or C+T.
template <Name Op, class Kind, const auto& P>
void T(Type& type) {
  type.method(Op.view(), &from_to_T<Op, Kind, P>).defaults(nullptr, kLinear, kOnce, true, true);
}
template <Name Op, class Kind, const auto& P>
void DT(Type& type) {
  type.method(Op.view(), &from_to_DT<Op, Kind, P>).defaults(0.0f, nullptr, kLinear, kOnce, true, true);
}
template <Name Op, class Kind, const auto& P>
reflect::MemberOptions CT(Type& type) {
  return type.method(Op.view(), &from_to_CT<Op, Kind, P>)
      .defaults(nullptr, 0.0f, nullptr, kLinear, kOnce, true, true);
}

// The overloads of one name that hand their widget on to an inner operation.
constexpr auto kColorInner = &from_to_CT<"_Vello_DoTweenColor", GraphicValue, kColor>;
template <class Kind>
void color_via(Type& type) {
  type.method("Vello_DoTweenColor", &Via<"Vello_DoTweenColor", Kind, kColorInner>::call)
      .defaults(nullptr, 0.0f, nullptr, kLinear, kOnce, true, true);
}
template <class Kind>
void alpha_via(Type& type) {
  type.method("Vello_DoTweenAlpha", &Via<"Vello_DoTweenAlpha", Kind, &Self::_Vello_DoTweenAlpha>::call)
      .defaults(nullptr, 0.0f, nullptr, kLinear, kOnce, kIncremental, true, true);
}

}  // namespace

void Self::describe(Type& type) {
  // Overloads of one name are listed in the order the bridge tries them, which numbers their slots.
  // Moves.
  T<"Vello_DoTweenMove", Obj, kLocalPosition>(type);
  DT<"Vello_DoTweenMoveWithDelay", Obj, kLocalPosition>(type);
  CT<"Vello_DoTweenMoveWithCallback", Obj, kLocalPosition>(type);
  type.method("Vello_DoTweenMoveNoStartValue", &Self::Vello_DoTweenMoveNoStartValue)
      .defaults(kLinear, true, true, 0.0f);
  T<"Vello_DoTweenMoveWorldPosition", Obj, kPosition>(type);
  DT<"Vello_DoTweenMoveWorldPositionWithDelay", Obj, kPosition>(type);
  type.method("Vello_DoTweenLocalMove", &Self::Vello_DoTweenLocalMove);
  T<"Vello_RectDoTweenMove", ObjRect, kAnchoredPosition3D>(type);
  DT<"Vello_RectDoTweenMoveWithDelay", ObjRect, kAnchoredPosition3D>(type);
  CT<"Vello_RectDoTweenMoveWithCallback", ObjRect, kAnchoredPosition3D>(type);
  type.method("Vello_DoTweenAnchorMoveX", &Self::Vello_DoTweenAnchorMoveX).defaults(0.0f, kLinear);
  type.method("Vello_DoTweenAnchorMoveY", &Self::Vello_DoTweenAnchorMoveY).defaults(0.0f);
  type.method("Vello_DoTweenAnchorMoveYLoop", &Self::Vello_DoTweenAnchorMoveYLoop);
  type.method("Vello_DoTweenMove", &Self::Vello_DoTweenMoveToObject)
      .defaults(nullptr, 0.0f, nullptr, kLinear, kOnce, true, true);
  type.method("Vello_DoTweenMove", &Self::Vello_DoTweenMoveToPoint)
      .defaults(nullptr, 0.0f, nullptr, kLinear, kOnce, true, true);

  // Rotations and scales.
  type.method("Vello_DoTweenLocalRotWithDelay", &Self::Vello_DoTweenLocalRotWithDelay)
      .defaults(0.0f, int64_t{0}, kLinear, kOnce, true, true);
  type.method("Vello_DoTweenLocalRotLoop", &Self::Vello_DoTweenLocalRotLoop);
  type.method("Vello_DoTweenRotate", &Self::Vello_DoTweenRotate).defaults(kLinear, kOnce, true, true);
  type.method("Vello_DoTweenRotateAdd", &Self::Vello_DoTweenRotateAdd).defaults(kLinear, kOnce, true, true);
  type.method("VelloDoTweenLocalRotate", &Self::VelloDoTweenLocalRotate);
  type.method("Vello_DoTweenRotation", &Self::Vello_DoTweenRotation)
      .defaults(nullptr, 0.0f, nullptr, kLinear, kOnce, true, true);
  T<"Vello_DoTweenScale", Obj, kLocalScale>(type);
  DT<"Vello_DoTweenScaleWithDelay", Obj, kLocalScale>(type);
  type.method("VelloDoTweenLocalScale", &Self::VelloDoTweenLocalScale);
  type.method("Vello_DoTweenScale", &Self::Vello_DoTweenScaleUniform)
      .defaults(nullptr, 0.0f, nullptr, kLinear, kOnce, true, true);
  CT<"Vello_DoTweenScale", Go, kLocalScale>(type);
  type.method("Vello_DoTweenPunchScale", &Self::Vello_DoTweenPunchScale);

  // Colour, alpha, fill and text: the overloads that take a graphic, a scene object or an image
  // are told apart by the widget's kind; the last takes a text or anything else.
  T<"Vello_DoTweenColor", GraphicArg, kColor>(type);
  color_via<GoToGraphic>(type);
  color_via<ImageArg>(type);
  color_via<AnyGraphic>(type);
  type.method("_Vello_DoTweenColor", kColorInner)
      .defaults(nullptr, 0.0f, nullptr, kLinear, kOnce, true, true)
      .hidden();
  type.method("Vello_DoTweenAlpha", &Self::Vello_DoTweenAlpha).defaults(0.0f);
  alpha_via<GoToGraphic>(type);
  alpha_via<ImageArg>(type);
  alpha_via<AnyGraphic>(type);
  type.method("_Vello_DoTweenAlpha", &Self::_Vello_DoTweenAlpha)
      .defaults(nullptr, 0.0f, nullptr, kLinear, kOnce, kIncremental, true, true)
      .hidden();
  type.method("Vello_DoTweenFade", &Self::Vello_DoTweenFade)
      .defaults(nullptr, kLinear, kOnce, kIncremental, true, true);
  type.method("Vello_DoTweenFadeWithDelay", &Self::Vello_DoTweenFadeWithDelay)
      .defaults(0.0f, kLinear, kOnce, true, true);
  type.method("Vello_DoTweenFade_CanvasGroup", &Self::Vello_DoTweenFade_CanvasGroup).defaults(0.0f, true);
  DT<"Vello_DoFillAmountTween", ImageOrObject, kFillAmount>(type);
  type.method("Vello_DoTweenFill",
              &Via<"Vello_DoTweenFill", ImageOrObject, &Self::Vello_DoTweenFillImage>::call)
      .defaults(nullptr, nullptr, 0.0f, nullptr, kLinear, kOnce, true, true);
  // Reached by native callers only: the overload above takes every argument first.
  type.method("Vello_DoTweenFill", &Self::Vello_DoTweenFillImage)
      .defaults(nullptr, nullptr, 0.0f, nullptr, kLinear, kOnce, true, true);
  type.method("Vello_DoTweenText", &Self::Vello_DoTweenText);

  // Paths, curves and Bezier.
  type.method("Vello_DoPathMoveWithDelay", &Self::Vello_DoPathMoveWithDelay)
      .defaults(0.0f, nullptr, kLinear, kOnce, true, true,
                static_cast<int64_t>(engine::PathType::CatmullRom));
  type.method("Vello_DoTweenLocalMovePath", &Self::Vello_DoTweenLocalMovePath).defaults(nullptr, true);
  type.method("Vello_DoTweenMoveWithCurve", &Self::Vello_DoTweenMoveWithCurve)
      .defaults(-1.0f, nullptr, false, 0.0f, nullptr, int64_t{0}, kOnce, true, true, false);
  type.method("CalCurvePath", &Self::CalCurvePath).hidden();
  type.method("BezierCore", &Self::BezierCore);
  type.method("Vello_AddBezierTweener", &Self::Vello_AddBezierTweener).defaults(true, nullptr);
  type.method("Vello_AddBezierTweenerByGo", &Self::Vello_AddBezierTweenerByGo).defaults(nullptr);

  // Number roll-ups.
  type.method("Vello_DoTextNumChange", &Self::Vello_DoTextNumChange);
  type.method("Vello_StopTextNumChange", &Self::Vello_StopTextNumChange);
  type.method("Vello_StartUpdateNum", &Self::Vello_StartUpdateNum);
  type.method("Vello_UpdateNumJump", &Self::Vello_UpdateNumJump);
  type.method("Vello_StopNumJump", &Self::Vello_StopNumJump);

  // Plain values and the camera.
  type.method("Vello_DoTweenFloat", &Self::Vello_DoTweenFloat).defaults(0.0f);
  type.method("Vello_DoTweenFloat2", &Self::Vello_DoTweenFloat2)
      .defaults(nullptr, kLinear, kOnce, true, true);
  type.method("Vello_DoAnimatorSpeedTween", &Self::Vello_DoAnimatorSpeedTween)
      .defaults(nullptr, kLinear, kOnce, true, true);
  type.method("Vello_SetAnimatorSpeed", &Self::Vello_SetAnimatorSpeed);
  type.method("Vello_DoTweenLieaner01", &Self::Vello_DoTweenLieaner01);
  type.method("Vello_DoTweenShakeCarmera", &Self::Vello_DoTweenShakeCarmera).defaults(int32_t{10}, 90.0f);

  // Sequences and killing.
  type.method("Vello_CreateSequence", &Self::Vello_CreateSequence).defaults(nullptr);
  type.method("Vello_Append2Sequence", &Self::Vello_Append2Sequence);
  type.method("Vello_Insert2Sequence", &Self::Vello_Insert2Sequence);
  type.method("Vello_InsertCallBack2Sequence", &Self::Vello_InsertCallBack2Sequence);
  type.method("Vello_KillSequence", &Self::Vello_KillSequence).defaults(false);
  type.method("Vello_KillTweener", &Self::Vello_KillTweener).defaults(false);
}

}  // namespace VUSK::UI

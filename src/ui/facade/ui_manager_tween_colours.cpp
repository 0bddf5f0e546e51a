// The tween facade's colours, alphas, fills and typed-out texts.
#include "ui/facade/ui_manager_tween.h"

#include "reflect/builder.h"
#include "reflect/hotfix.h"
#include "ui/facade/ui_manager.h"
#include "ui/facade/ui_manager_tween_kit.h"

namespace VUSK::UI {

using namespace tween_kit;
using Self = UIManagerTween;

// ---- colour, alpha, fill and text ----

TweenRef Self::Vello_DoTweenAlpha(const Ref<engine::Graphic>& obj, float startValue, float endValue,
                                  float duration, float delay) {
  // Runs before guarded, so an exception that leaves this line is not turned into the empty result
  // here. It names the function and passes each argument in declaration order; keep the two lists
  // in step when a parameter changes.
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenAlpha, obj, startValue, endValue, duration, delay);
  // The graphic takes startValue during the call, not when the delay ends: with start 0, end 1 and
  // delay 2, its alpha is already 0 when this returns. Ease, loops, auto-kill and play are not
  // listed, so they keep the tween manager's defaults.
  return guarded([&] {
    return property_tween<GraphicArg, kAlpha>("Vello_DoTweenAlpha", obj, &startValue, endValue, duration,
                                              Options().delay(delay));
  });
}

// The inner operation that the alpha_via overloads call with a graphic they have already resolved.
// GraphicValue takes the object itself as a graphic and searches no scene object for one, so a
// scene object passed here is logged as a missing graphic.
TweenRef Self::_Vello_DoTweenAlpha(const Value& graphic, float startValue, float endValue, float duration,
                                   const Callback& callback, float delay, const Curve& curve, Ease ease,
                                   int32_t loop, LoopType loopType, bool isAutoKill, bool isAutoPlay) {
  VUSK_HOTFIX_STATIC(&Self::_Vello_DoTweenAlpha, graphic, startValue, endValue, duration, callback, delay,
                     curve, ease, loop, loopType, isAutoKill, isAutoPlay);
  return guarded([&] {
    Options options;
    // The order of these calls has no effect, because Options::apply uses its own: ease, loops,
    // auto-kill, delay, then play or pause. A curve wins over ease when both are given.
    options.ease(curve, ease).loops(loop, loopType).auto_kill(isAutoKill).delay(delay).play(isAutoPlay);
    // A null callback is fine: apply skips an empty one.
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
    // Nil is logged as "obj == null", while an object that yields no graphic is logged as "Can't
    // find Graphic".
    return property_tween<GraphicOrObject, kAlpha>("Vello_DoTweenFade", obj, &startValue, endValue, duration,
                                                   options);
  });
}

// Fades the alpha of a canvas group, not the alpha in a graphic's colour as Vello_DoTweenFade
// does. There is no loop type to pass; the tail uses Restart.
TweenRef Self::Vello_DoTweenFadeWithDelay(const Value& obj, float startValue, float endValue, float duration,
                                          float delay, Ease ease, int32_t loop, bool isAutoKill,
                                          bool isAutoPlay) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenFadeWithDelay, obj, startValue, endValue, duration, delay, ease,
                     loop, isAutoKill, isAutoPlay);
  return guarded([&] {
    // The null curve makes the ease number take effect.
    return property_tween<Group, kGroupAlpha>("Vello_DoTweenFadeWithDelay", obj, &startValue, endValue,
                                              duration,
                                              tail_DT(delay, nullptr, ease, loop, isAutoKill, isAutoPlay));
  });
}

TweenRef Self::Vello_DoTweenFade_CanvasGroup(const Value& obj, float endValue, float duration, float delay,
                                             bool isAutoPlay) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenFade_CanvasGroup, obj, endValue, duration, delay, isAutoPlay);
  return guarded([&] {
    // No start is given, so the group's alpha is not written before the tween is made. With
    // isAutoPlay false the tween is returned paused and the caller has to play it.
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
    // The common tail has no place for an update callback, so it is added afterwards.
    Options options = tail_CT(callback, delay, curve, ease, loop, isAutoKill, isAutoPlay);
    options.on_update(updateCallback);
    // Logs under the name scripts call, which differs from this method's name.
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
    // Binds to the text widget itself, not to the local reference holding it, so the track's two
    // lambdas do not dangle when this function returns. They do need the widget to be alive
    // whenever they run.
    engine::Text& shown = *widget;
    auto track = std::make_unique<engine::TextTrack>(
        Ref<reflect::Object>(widget), [&shown] { return shown.get_text(); },
        [&shown](const std::string& value) { shown.set_text(value); }, text);
    TweenRef tween = engine::TweenManager::current().create<engine::Tweener>(std::move(track), duration);
    tween->SetTarget(Ref<reflect::Object>(widget));
    // Loops and auto-kill are fixed here and no argument changes them; no ease or delay is set.
    tween->SetLoops(-1, LoopType::Restart)->SetAutoKill(true);
    return tween;
  });
}

// ---- registration ----

namespace {

// The overloads of one name that hand their widget on to an inner operation.
constexpr auto kColorInner = &from_to_CT<"_Vello_DoTweenColor", GraphicValue, kColor>;
// Via matches an inner operation whose first parameter is a const Value&, which kColorInner meets
// because GraphicValue's Param is Value.
template <class Kind>
void color_via(FacadeType& type) {
  type.method("Vello_DoTweenColor", &Via<"Vello_DoTweenColor", Kind, kColorInner>::call)
      .defaults(nullptr, 0.0f, nullptr, kLinear, kOnce, true, true);
}
template <class Kind>
void alpha_via(FacadeType& type) {
  // Eight defaults against seven for colour: this tail also has a loop type, so a script that
  // omits it gets Incremental, where the colour overloads use Restart.
  type.method("Vello_DoTweenAlpha", &Via<"Vello_DoTweenAlpha", Kind, &Self::_Vello_DoTweenAlpha>::call)
      .defaults(nullptr, 0.0f, nullptr, kLinear, kOnce, kIncremental, true, true);
}

}  // namespace

// The overloads that take a graphic, a scene object or an image are told apart by the widget's
// kind; the last takes a text or anything else.
void Self::describe_colours(FacadeType& type) {
  // This overload expects a curve right after the duration; the three below expect a completion
  // callback and a delay before the curve.
  family_T<"Vello_DoTweenColor", GraphicArg, kColor>(type);
  color_via<GoToGraphic>(type);
  color_via<ImageArg>(type);
  // Keep this after the narrower overloads: its parameter is a plain Value, which accepts any
  // argument.
  color_via<AnyGraphic>(type);
  // The same function the overloads above call, so a replacement of it reaches them too.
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
  // Moves the same fill amount as Vello_DoTweenFill, but takes no callbacks.
  family_DT<"Vello_DoFillAmountTween", ImageOrObject, kFillAmount>(type);
  type.method("Vello_DoTweenFill",
              &Via<"Vello_DoTweenFill", ImageOrObject, &Self::Vello_DoTweenFillImage>::call)
      .defaults(nullptr, nullptr, 0.0f, nullptr, kLinear, kOnce, true, true);
  // Reached by native callers only: the overload above takes every argument first.
  type.method("Vello_DoTweenFill", &Self::Vello_DoTweenFillImage)
      .defaults(nullptr, nullptr, 0.0f, nullptr, kLinear, kOnce, true, true);
  // Has no defaults, so widget, text and duration must all be passed.
  type.method("Vello_DoTweenText", &Self::Vello_DoTweenText);
}

}  // namespace VUSK::UI

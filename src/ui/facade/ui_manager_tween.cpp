// The tween facade. A table says how each property is read and written and a set of target kinds
// how an argument becomes what is animated; one template per argument tail makes the start-to-end
// tweens of any property from them.
#include "ui/facade/ui_manager_tween.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string_view>
#include <type_traits>

#include "engine/animation/animation_curve.h"
#include "engine/animation/animator.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/image.h"
#include "engine/render/camera.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/text/text.h"
#include "engine/tween/tweens.h"
#include "reflect/builder.h"
#include "reflect/hotfix.h"
#include "reflect/table.h"
#include "ui/facade/facade_args.h"
#include "ui/facade/ui_curve_path.h"
#include "ui/facade/ui_manager.h"

namespace VUSK::UI {

namespace {

using engine::Ease;
using engine::LoopType;
using engine::RectTransform;
using engine::Transform;
using engine::Tweens;
using engine::Vector3;
using reflect::Ref;
using reflect::Value;
using Callback = reflect::Delegate<void()>;
using FloatCallback = reflect::Delegate<void(float)>;
using Curve = reflect::Ref<engine::AnimationCurve>;
using TweenRef = UIManagerTween::TweenRef;

/// An operation's name as a template argument: each operation made from a template then has a
/// replaceable slot of its own and logs under its own name.
template <size_t N>
struct Name {
  char text[N] = {};
  constexpr Name(const char (&name)[N]) { std::copy_n(name, N, text); }
  constexpr std::string_view view() const { return {text, N - 1}; }
};

TweenRef missing(std::string_view op, std::string_view words) {
  facade::report(std::string(op) + ": " + std::string(words));
  return {};
}

/// An operation's body: what fails inside is logged and gives the empty result.
template <class F>
auto guarded(const F& body) -> decltype(body()) {
  try {
    return body();
  } catch (const std::exception& e) {
    D::LogException(e);
    return {};
  }
}

template <class T>
Ref<T> object_of(const Value& arg) {
  if (arg.kind() != Value::Kind::Object || !arg.as_object()) return {};
  return arg.as_object().as<T>();
}

Ref<Transform> transform_of(const Ref<engine::SceneObject>& object) {
  return object ? Ref<Transform>(&object->transform()) : Ref<Transform>();
}

// ---- target kinds: what an argument may name, and the words logged when it names nothing ----

constexpr std::string_view kNoObject = "Can't find GameObject";
constexpr std::string_view kNoRect = "Can't find RectTransform";
constexpr std::string_view kNoGraphic = "Can't find Graphic";
constexpr std::string_view kNoGroup = "Can't find CanvasGroup";
constexpr std::string_view kNoImage = "Can't find Image";
constexpr std::string_view kNoText = "Can't find Text";

/// A scene object, or any component (its scene object is used).
struct Obj {
  using Param = Value;
  static Ref<Transform> resolve(const Value& arg, std::string_view& words) {
    words = kNoObject;
    return transform_of(facade::scene_object(arg));
  }
};
/// As Obj, then that object's rect transform.
struct ObjRect {
  using Param = Value;
  static Ref<RectTransform> resolve(const Value& arg, std::string_view& words) {
    const auto transform = Obj::resolve(arg, words);
    if (!transform) return {};
    words = kNoRect;
    return transform.as<RectTransform>();
  }
};
/// A scene object passed as such.
struct Go {
  using Param = Value;
  static Ref<Transform> resolve(const Value& arg, std::string_view& words) {
    words = kNoObject;
    return transform_of(object_of<engine::SceneObject>(arg));
  }
};
struct TransformArg {
  using Param = Value;
  static Ref<Transform> resolve(const Value& arg, std::string_view& words) {
    words = kNoObject;
    return object_of<Transform>(arg);
  }
};
/// A graphic widget; the bridge has checked the kind, so this overload never sees a scene object.
struct GraphicArg {
  using Param = Ref<engine::Graphic>;
  static Ref<engine::Graphic> resolve(const Param& graphic, std::string_view& words) {
    words = kNoGraphic;
    return graphic ? graphic : Param();
  }
};
/// A graphic widget handed on by an overload that resolved it.
struct GraphicValue {
  using Param = Value;
  static Ref<engine::Graphic> resolve(const Value& arg, std::string_view& words) {
    words = kNoGraphic;
    return object_of<engine::Graphic>(arg);
  }
};
/// A scene object, whose first graphic is used.
struct GoToGraphic {
  using Param = Ref<engine::SceneObject>;
  static Ref<engine::Graphic> resolve(const Param& object, std::string_view& words) {
    words = kNoGraphic;
    return object ? object->GetComponent<engine::Graphic>() : Ref<engine::Graphic>();
  }
};
struct ImageArg {
  using Param = Ref<engine::Image>;
  static Ref<engine::Graphic> resolve(const Param& image, std::string_view& words) {
    words = kNoGraphic;
    return image ? Ref<engine::Graphic>(image) : Ref<engine::Graphic>();
  }
};
/// The last overload of a set told apart by the widget's kind: a text, or any other graphic, so
/// that every other argument reaches a body that logs.
struct AnyGraphic {
  using Param = Value;
  static Ref<engine::Graphic> resolve(const Value& arg, std::string_view& words) {
    words = kNoGraphic;
    return facade::widget<engine::Graphic>(arg);
  }
};
/// A graphic, or a scene object whose first graphic is used; nil has words of its own.
struct GraphicOrObject {
  using Param = Value;
  static Ref<engine::Graphic> resolve(const Value& arg, std::string_view& words) {
    words = arg.is_nil() ? "obj == null" : kNoGraphic;
    return facade::widget<engine::Graphic>(arg);
  }
};
struct Group {
  using Param = Value;
  static Ref<engine::CanvasGroup> resolve(const Value& arg, std::string_view& words) {
    words = kNoGroup;
    return facade::widget<engine::CanvasGroup>(arg);
  }
};
/// An image, or a scene object whose image is used.
struct ImageOrObject {
  using Param = Value;
  static Ref<engine::Image> resolve(const Value& arg, std::string_view& words) {
    words = kNoImage;
    return facade::widget<engine::Image>(arg);
  }
};
struct TextArg {
  using Param = Value;
  static Ref<engine::Text> resolve(const Value& arg, std::string_view& words) {
    words = kNoText;
    return object_of<engine::Text>(arg);
  }
};

// ---- the properties a tween moves from a start to an end value ----

template <class O, class V, class A>
struct Property {
  using Owner = O;
  using Inner = V;  ///< as the tween moves it
  using Arg = A;    ///< as scripts pass it
  V (*get)(O&);
  void (*set)(O&, const V&);
};
template <const auto& P>
using ArgOf = typename std::remove_cvref_t<decltype(P)>::Arg;

glm::vec3 inner(const Vector3& v) { return v.glm(); }
glm::vec4 inner(const engine::Color& c) { return {c.r, c.g, c.b, c.a}; }
float inner(float v) { return v; }

using V3 = glm::vec3;
constexpr Property<Transform, V3, Vector3> kLocalPosition{
    [](Transform& t) { return t.local_position(); },
    [](Transform& t, const V3& v) { t.set_local_position(v); }};
constexpr Property<Transform, V3, Vector3> kPosition{[](Transform& t) { return t.position(); },
                                                     [](Transform& t, const V3& v) { t.set_position(v); }};
constexpr Property<RectTransform, V3, Vector3> kAnchoredPosition3D{
    [](RectTransform& r) { return r.anchored_position3d(); },
    [](RectTransform& r, const V3& v) { r.set_anchored_position3d(v); }};
constexpr Property<RectTransform, float, float> kAnchoredX{
    [](RectTransform& r) { return r.anchored_position3d().x; },
    [](RectTransform& r, const float& x) {
      r.set_anchored_position3d({x, r.anchored_position3d().y, r.anchored_position3d().z});
    }};
constexpr Property<RectTransform, float, float> kAnchoredY{
    [](RectTransform& r) { return r.anchored_position3d().y; },
    [](RectTransform& r, const float& y) {
      r.set_anchored_position3d({r.anchored_position3d().x, y, r.anchored_position3d().z});
    }};
constexpr Property<Transform, V3, Vector3> kLocalScale{
    [](Transform& t) { return t.local_scale(); }, [](Transform& t, const V3& v) { t.set_local_scale(v); }};
constexpr Property<engine::Graphic, glm::vec4, engine::Color> kColor{
    [](engine::Graphic& g) { return inner(g.color()); },
    [](engine::Graphic& g, const glm::vec4& c) {
      g.set_color({c.r, c.g, c.b, c.a});
    }};
constexpr Property<engine::Graphic, float, float> kAlpha{
    [](engine::Graphic& g) { return g.color().a; },
    [](engine::Graphic& g, const float& a) {
      g.set_color({g.color().r, g.color().g, g.color().b, a});
    }};
constexpr Property<engine::CanvasGroup, float, float> kGroupAlpha{
    [](engine::CanvasGroup& c) { return c.alpha(); },
    [](engine::CanvasGroup& c, const float& a) { c.set_alpha(a); }};
constexpr Property<engine::Image, float, float> kFillAmount{
    [](engine::Image& i) { return i.fillAmount(); },
    [](engine::Image& i, const float& f) { i.set_fillAmount(f); }};

// ---- options ----

/// The options an operation sets; they apply in a fixed order, and those it does not list stay at
/// the tween manager's defaults.
class Options {
 public:
  /// The curve when there is one, otherwise the ease number.
  Options& ease(const Curve& curve, Ease ease) {
    listed_ |= kEase, curve_ = curve, ease_ = ease;
    return *this;
  }
  Options& ease(Ease ease) { return this->ease(nullptr, ease); }
  Options& loops(int32_t loops, LoopType type = LoopType::Restart) {
    listed_ |= kLoops, loops_ = loops, loop_type_ = type;
    return *this;
  }
  Options& auto_kill(bool on) {
    listed_ |= kAutoKill, auto_kill_ = on;
    return *this;
  }
  Options& delay(float seconds) {
    listed_ |= kDelay, delay_ = seconds;
    return *this;
  }
  /// False holds the tween until it is played.
  Options& play(bool now) {
    listed_ |= kPlay, play_ = now;
    return *this;
  }
  Options& on_complete(const Callback& callback) {
    complete_ = callback;
    return *this;
  }
  Options& on_update(const Callback& callback) {
    update_ = callback;
    return *this;
  }

  void apply(engine::Tween& tween) const {
    if (listed_ & kEase) {
      if (curve_) {
        tween.SetEase(engine::EaseCurve([curve = curve_](float t) { return curve->Evaluate(t); }));
      } else {
        tween.SetEase(ease_);
      }
    }
    if (listed_ & kLoops) tween.SetLoops(loops_, loop_type_);
    if (listed_ & kAutoKill) tween.SetAutoKill(auto_kill_);
    if (listed_ & kDelay) tween.SetDelay(delay_);
    if (listed_ & kPlay) play_ ? tween.Play() : tween.Pause();
    if (complete_) tween.OnComplete(complete_);
    if (update_) tween.OnUpdate(update_);
  }

 private:
  enum : unsigned { kEase = 1, kLoops = 2, kAutoKill = 4, kDelay = 8, kPlay = 16 };
  unsigned listed_ = 0;
  Curve curve_;
  Ease ease_ = Ease::Linear;
  int32_t loops_ = 1;
  LoopType loop_type_ = LoopType::Restart;
  bool auto_kill_ = true, play_ = true;
  float delay_ = 0;
  Callback complete_, update_;
};

// The common tails: T is (curve, ease, loop, isAutoKill, isAutoPlay), D+T puts a delay before it
// and C+T a completion callback before that.
Options tail_T(const Curve& curve, Ease ease, int32_t loop, bool auto_kill, bool auto_play) {
  Options options;
  options.ease(curve, ease).loops(loop).auto_kill(auto_kill).play(auto_play);
  return options;
}
Options tail_DT(float delay, const Curve& curve, Ease ease, int32_t loop, bool auto_kill, bool auto_play) {
  Options options = tail_T(curve, ease, loop, auto_kill, auto_play);
  options.delay(delay);
  return options;
}
Options tail_CT(const Callback& callback, float delay, const Curve& curve, Ease ease, int32_t loop,
                bool auto_kill, bool auto_play) {
  Options options = tail_DT(delay, curve, ease, loop, auto_kill, auto_play);
  options.on_complete(callback);
  return options;
}

// ---- the family ----

/// The tween of property P of what Kind resolves the argument to, towards `end`; the property
/// takes `start` at once when one is given.
template <class Kind, const auto& P>
TweenRef property_tween(std::string_view op, const typename Kind::Param& arg, const ArgOf<P>* start,
                        const ArgOf<P>& end, float duration, const Options& options) {
  using Prop = std::remove_cvref_t<decltype(P)>;
  using Owner = typename Prop::Owner;
  std::string_view words;
  const auto target = Kind::resolve(arg, words);
  if (!target) return missing(op, words);
  Owner& owner = *target;
  if (start) P.set(owner, inner(*start));
  TweenRef tween = Tweens::property<typename Prop::Inner, Owner>(&owner, P.get, P.set, inner(end), duration);
  options.apply(*tween);
  return tween;
}

template <Name Op, class Kind, const auto& P>
TweenRef from_to_T(const typename Kind::Param& obj, const ArgOf<P>& startValue, const ArgOf<P>& endValue,
                   float duration, const Curve& curve, Ease ease, int32_t loop, bool isAutoKill,
                   bool isAutoPlay) {
  VUSK_HOTFIX_STATIC((&from_to_T<Op, Kind, P>), obj, startValue, endValue, duration, curve, ease, loop,
                     isAutoKill, isAutoPlay);
  return guarded([&] {
    return property_tween<Kind, P>(Op.view(), obj, &startValue, endValue, duration,
                                   tail_T(curve, ease, loop, isAutoKill, isAutoPlay));
  });
}

template <Name Op, class Kind, const auto& P>
TweenRef from_to_DT(const typename Kind::Param& obj, const ArgOf<P>& startValue, const ArgOf<P>& endValue,
                    float duration, float delay, const Curve& curve, Ease ease, int32_t loop, bool isAutoKill,
                    bool isAutoPlay) {
  VUSK_HOTFIX_STATIC((&from_to_DT<Op, Kind, P>), obj, startValue, endValue, duration, delay, curve, ease,
                     loop, isAutoKill, isAutoPlay);
  return guarded([&] {
    return property_tween<Kind, P>(Op.view(), obj, &startValue, endValue, duration,
                                   tail_DT(delay, curve, ease, loop, isAutoKill, isAutoPlay));
  });
}

template <Name Op, class Kind, const auto& P>
TweenRef from_to_CT(const typename Kind::Param& obj, const ArgOf<P>& startValue, const ArgOf<P>& endValue,
                    float duration, const Callback& callback, float delay, const Curve& curve, Ease ease,
                    int32_t loop, bool isAutoKill, bool isAutoPlay) {
  VUSK_HOTFIX_STATIC((&from_to_CT<Op, Kind, P>), obj, startValue, endValue, duration, callback, delay, curve,
                     ease, loop, isAutoKill, isAutoPlay);
  return guarded([&] {
    return property_tween<Kind, P>(Op.view(), obj, &startValue, endValue, duration,
                                   tail_CT(callback, delay, curve, ease, loop, isAutoKill, isAutoPlay));
  });
}

/// An overload that resolves its own kind of widget and hands it on to the operation `Inner`.
template <Name Op, class Kind, auto Inner>
struct Via;
template <Name Op, class Kind, class... Tail, TweenRef (*Inner)(const Value&, Tail...)>
struct Via<Op, Kind, Inner> {
  static TweenRef call(const typename Kind::Param& obj, Tail... tail) {
    VUSK_HOTFIX_STATIC(&Via::call, obj, tail...);
    std::string_view words;
    const auto target = Kind::resolve(obj, words);
    if (!target) return missing(Op.view(), words);
    return Inner(Value(target), tail...);
  }
};

/// A tween of a plain number from a start fixed at the call, each value handed to `out`.
TweenRef number_tween(float from, float to, float duration, const FloatCallback& out) {
  auto track = std::make_unique<engine::ValueTrack<float>>(
      Ref<reflect::Object>(), [from] { return from; },
      [out](const float& value) {
        if (out) out(value);
      },
      to);
  return engine::TweenManager::current().create<engine::Tweener>(std::move(track), duration);
}

/// Entries 1 to `count` of a script list of 3-vectors; false (logged) when one is something else.
bool read_points(std::string_view op, const Value& list, int64_t count, std::vector<Vector3>& points) {
  const auto table = list.kind() == Value::Kind::Table ? list.as_table() : Ref<reflect::Table>();
  for (int64_t i = 1; i <= count; ++i) {
    const Value entry = table ? table->get(Value(i)) : Value();
    if (entry.kind() != Value::Kind::Boxed || &entry.as_boxed()->type() != &reflect::type_of<Vector3>()) {
      facade::report(std::string(op) + ": path point " + std::to_string(i) + " is not a Vector3");
      return false;
    }
    points.push_back(*static_cast<const Vector3*>(entry.as_boxed()->data()));
  }
  return true;
}

template <class Kind>
TweenRef rotation(std::string_view op, const Value& arg, const Vector3* start, const Vector3& end,
                  float duration, engine::RotateMode mode, const Options& options) {
  std::string_view words;
  const auto target = Kind::resolve(arg, words);
  if (!target) return missing(op, words);
  if (start) target->set_local_euler(start->glm());
  TweenRef tween = Tweens::LocalRotate(target.get(), end, duration, mode);
  options.apply(*tween);
  return tween;
}

/// As the engine compares floats: equal within a few units of the last place.
bool nearly_equal(float a, float b) {
  return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), FLT_EPSILON * 8);
}

}  // namespace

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

// ---- paths, curves and Bezier ----

TweenRef Self::Vello_DoPathMoveWithDelay(const Value& obj, const Vector3& startValue, const Value& pathList,
                                         int32_t num, float duration, float delay, const Curve& curve,
                                         Ease ease, int32_t loop, bool isAutoKill, bool isAutoPlay,
                                         engine::PathType pathType) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoPathMoveWithDelay, obj, startValue, pathList, num, duration, delay, curve,
                     ease, loop, isAutoKill, isAutoPlay, pathType);
  return guarded([&]() -> TweenRef {
    constexpr std::string_view op = "Vello_DoPathMoveWithDelay";
    std::string_view words;
    const auto rect = ObjRect::resolve(obj, words);
    if (!rect) return missing(op, words);
    std::vector<Vector3> points;
    if (!read_points(op, pathList, num, points)) return {};
    rect->set_anchored_position3d(startValue.glm());
    TweenRef tween =
        Tweens::LocalPath(rect.get(), points, duration, pathType, engine::PathMode::TopDown2D, 10);
    tail_DT(delay, curve, ease, loop, isAutoKill, isAutoPlay).apply(*tween);
    return tween;
  });
}

TweenRef Self::Vello_DoTweenLocalMovePath(const Value& obj, const Value& path, float duration,
                                          const Ref<reflect::Callable>& onComplate, bool autoPlay) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenLocalMovePath, obj, path, duration, onComplate, autoPlay);
  return guarded([&]() -> TweenRef {
    constexpr std::string_view op = "Vello_DoTweenLocalMovePath";
    std::string_view words;
    const auto transform = Obj::resolve(obj, words);
    if (!transform) return missing(op, words);
    const int64_t length = path.kind() == Value::Kind::Table ? path.as_table()->length() : 0;
    std::vector<Vector3> points;
    if (!read_points(op, path, length, points)) return {};
    TweenRef tween = Tweens::LocalPath(transform.get(), points, duration, engine::PathType::Linear,
                                       engine::PathMode::Full3D, 10);
    Options options;
    options.play(autoPlay);
    if (onComplate) options.on_complete(Callback(onComplate));
    options.apply(*tween);
    return tween;
  });
}

std::vector<Vector3> Self::CalCurvePath(const Ref<engine::SceneObject>& moveGo,
                                        const Ref<engine::SceneObject>& targetGo,
                                        const Ref<UICurvePath>& curvePath) {
  VUSK_HOTFIX_STATIC(&Self::CalCurvePath, moveGo, targetGo, curvePath);
  return guarded([&]() -> std::vector<Vector3> {
    const UICurvePath& shape = curvePath.live();
    const std::string& name = shape.gameObject()->name();
    const int32_t n = shape.sampleNum;
    if (n <= 0) {
      D::LogError("UICurvePath.sampleNum == 0: " + name);
      return {};
    }
    if (!shape.pathCurve) {
      D::LogError("UICurvePath.curve == null: " + name);
      return {};
    }
    const glm::vec3 from = moveGo.live().transform().position();
    const glm::vec3 change = targetGo.live().transform().position() - from;
    std::vector<Vector3> points;
    points.reserve(static_cast<size_t>(n));
    for (int32_t i = 1; i <= n; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(n);
      points.emplace_back(from.x + change.x * t, from.y + change.y * shape.pathCurve->Evaluate(t), 0.0f);
    }
    return points;
  });
}

TweenRef Self::Vello_DoTweenMoveWithCurve(const Value& moveGo, const Value& targetGo, float duration,
                                          const Callback& callback, bool useScaleCurve, float delay,
                                          const Curve& curve, Ease ease, int32_t loop, bool isAutoKill,
                                          bool isAutoPlay, bool isReverse) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenMoveWithCurve, moveGo, targetGo, duration, callback, useScaleCurve,
                     delay, curve, ease, loop, isAutoKill, isAutoPlay, isReverse);
  return guarded([&]() -> TweenRef {
    constexpr std::string_view op = "Vello_DoTweenMoveWithCurve";
    const auto mover = object_of<engine::SceneObject>(moveGo);
    const auto target = object_of<engine::SceneObject>(targetGo);
    if (!mover || !target) return missing(op, kNoObject);
    const auto shape = mover->GetComponentInChildren<UICurvePath>(true);
    if (!shape) {
      D::LogError("Vello_DoTweenMoveWithCurve 没有挂载曲线脚本UICurvePath " + mover->name());
      return {};
    }
    const std::vector<Vector3> points = CalCurvePath(mover, target, shape);
    if (points.empty()) return {};
    TweenRef tween = Tweens::Path(&mover->transform(), points, duration < 0 ? shape->duration : duration,
                                  engine::PathType::Linear, engine::PathMode::Full3D, 10);
    Options options = tail_CT(callback, delay, curve, ease == Ease::Unset ? shape->ease : ease, loop,
                              isAutoKill, isAutoPlay);
    const float x0 = mover->transform().position().x;
    const float x1 = target->transform().position().x;
    if (useScaleCurve && !nearly_equal(x0, x1) && shape->scaleCurve) {
      // The scale follows the horizontal progress, not the time.
      options.on_update(Callback::from(
          [moving = Ref<Transform>(&mover->transform()), scale = shape->scaleCurve, x0, x1, isReverse] {
            if (!moving) return;
            float p = std::clamp((moving->position().x - x0) / (x1 - x0), 0.0f, 1.0f);
            if (isReverse) p = std::clamp(1 - p, 0.0f, 1.0f);
            const float s = scale->Evaluate(p);
            moving->set_local_scale({s, s, s});
          }));
    }
    options.apply(*tween);
    return tween;
  });
}

Vector3 Self::BezierCore(const std::vector<Vector3>& posLst, float progress) {
  VUSK_HOTFIX_STATIC(&Self::BezierCore, posLst, progress);
  if (posLst.empty()) return Vector3(0, 0, 0);
  const float t = std::clamp(progress, 0.0f, 1.0f);
  std::vector<glm::vec3> points;
  points.reserve(posLst.size());
  for (const Vector3& p : posLst) points.push_back(p.glm());
  // Each pass replaces the points by the points between neighbours, until one is left.
  for (size_t n = points.size(); n > 1; --n) {
    for (size_t i = 0; i + 1 < n; ++i) points[i] = glm::mix(points[i], points[i + 1], t);
  }
  return Vector3(points.front());
}

// ---- plain values and the camera ----

TweenRef Self::Vello_DoTweenFloat(const FloatCallback& setter, float from, float to, float duration,
                                  float delay) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenFloat, setter, from, to, duration, delay);
  return guarded([&] {
    TweenRef tween = number_tween(from, to, duration, setter);
    tween->SetDelay(delay);
    tween->Play();
    return tween;
  });
}

TweenRef Self::Vello_DoTweenFloat2(const FloatCallback& action, float startValue, float endValue,
                                   float duration, const Curve& curve, Ease ease, int32_t loop,
                                   bool isAutoKill, bool isAutoPlay) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenFloat2, action, startValue, endValue, duration, curve, ease, loop,
                     isAutoKill, isAutoPlay);
  return guarded([&] {
    TweenRef tween = number_tween(startValue, endValue, duration, action);
    tail_T(curve, ease, loop, isAutoKill, isAutoPlay).apply(*tween);
    return tween;
  });
}

TweenRef Self::Vello_DoAnimatorSpeedTween(const Ref<engine::Animator>& ani, float startValue, float endValue,
                                          float duration, const Curve& curve, Ease ease, int32_t loop,
                                          bool isAutoKill, bool isAutoPlay) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoAnimatorSpeedTween, ani, startValue, endValue, duration, curve, ease,
                     loop, isAutoKill, isAutoPlay);
  if (!ani) return {};
  return guarded([&] {
    ani->speed = startValue;
    TweenRef tween = number_tween(startValue, endValue, duration, FloatCallback::from([ani](float speed) {
                                    if (ani) ani->speed = speed;
                                  }));
    tail_T(curve, ease, loop, isAutoKill, isAutoPlay).apply(*tween);
    return tween;
  });
}

void Self::Vello_SetAnimatorSpeed(const Ref<engine::Animator>& ani, float speed) {
  VUSK_HOTFIX_STATIC(&Self::Vello_SetAnimatorSpeed, ani, speed);
  if (ani) ani->speed = speed;
}

TweenRef Self::Vello_DoTweenLieaner01(float delay, float duration, int32_t loops,
                                      const FloatCallback& onUpdate, const Callback& onComplete) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenLieaner01, delay, duration, loops, onUpdate, onComplete);
  return guarded([&] {
    TweenRef tween = number_tween(0, 1, duration, onUpdate);
    Options()
        .ease(Ease::Linear)
        .loops(loops)
        .auto_kill(true)
        .delay(delay)
        .on_complete(onComplete)
        .apply(*tween);
    return tween;
  });
}

TweenRef Self::Vello_DoTweenShakeCarmera(float duration, float strengthX, float strengthY, float strengthZ,
                                         int32_t vibrato, float randomness) {
  VUSK_HOTFIX_STATIC(&Self::Vello_DoTweenShakeCarmera, duration, strengthX, strengthY, strengthZ, vibrato,
                     randomness);
  return guarded([&]() -> TweenRef {
    const auto camera = engine::Camera::main();
    if (!camera) return {};
    return Tweens::ShakePosition(&camera->transform(), duration, Vector3(strengthX, strengthY, strengthZ),
                                 vibrato, randomness, true);
  });
}

// ---- sequences and killing ----

reflect::Ref<engine::Sequence> Self::Vello_CreateSequence(const Ref<reflect::Callable>& onComplete) {
  VUSK_HOTFIX_STATIC(&Self::Vello_CreateSequence, onComplete);
  auto sequence = Tweens::CreateSequence();
  if (onComplete) sequence->OnComplete(Callback(onComplete));
  return sequence;
}

void Self::Vello_Append2Sequence(const Value& seq, const Value& tween) {
  VUSK_HOTFIX_STATIC(&Self::Vello_Append2Sequence, seq, tween);
  if (const auto sequence = object_of<engine::Sequence>(seq))
    sequence->Append(object_of<engine::Tween>(tween).get());
}

void Self::Vello_Insert2Sequence(const Value& seq, float atPosition, const Value& tween) {
  VUSK_HOTFIX_STATIC(&Self::Vello_Insert2Sequence, seq, atPosition, tween);
  if (const auto sequence = object_of<engine::Sequence>(seq))
    sequence->Insert(atPosition, object_of<engine::Tween>(tween).get());
}

void Self::Vello_InsertCallBack2Sequence(const Value& seq, float atPosition, const Callback& callback) {
  VUSK_HOTFIX_STATIC(&Self::Vello_InsertCallBack2Sequence, seq, atPosition, callback);
  if (const auto sequence = object_of<engine::Sequence>(seq)) sequence->InsertCallback(atPosition, callback);
}

void Self::Vello_KillSequence(const Value& seq, bool bComplete) {
  VUSK_HOTFIX_STATIC(&Self::Vello_KillSequence, seq, bComplete);
  if (const auto sequence = object_of<engine::Sequence>(seq)) sequence->Kill(bComplete);
}

void Self::Vello_KillTweener(const Value& obj, bool bComplete) {
  VUSK_HOTFIX_STATIC(&Self::Vello_KillTweener, obj, bComplete);
  if (const auto tween = object_of<engine::Tween>(obj)) tween->Kill(bComplete);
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

#pragma once
// What the tween operations share: the target kinds an argument may name, the properties a tween
// moves, the option tails and the templates that make a start-to-end tween of any of them.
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
#include "ui/facade/ui_manager_tween.h"

namespace VUSK::UI::tween_kit {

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

inline TweenRef missing(std::string_view op, std::string_view words) {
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

inline Ref<Transform> transform_of(const Ref<engine::SceneObject>& object) {
  return object ? Ref<Transform>(&object->transform()) : Ref<Transform>();
}

// ---- target kinds: what an argument may name, and the words logged when it names nothing ----

inline constexpr std::string_view kNoObject = "Can't find GameObject";
inline constexpr std::string_view kNoRect = "Can't find RectTransform";
inline constexpr std::string_view kNoGraphic = "Can't find Graphic";
inline constexpr std::string_view kNoGroup = "Can't find CanvasGroup";
inline constexpr std::string_view kNoImage = "Can't find Image";
inline constexpr std::string_view kNoText = "Can't find Text";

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

inline glm::vec3 inner(const Vector3& v) { return v.glm(); }
inline glm::vec4 inner(const engine::Color& c) { return {c.r, c.g, c.b, c.a}; }
inline float inner(float v) { return v; }

using V3 = glm::vec3;
inline constexpr Property<Transform, V3, Vector3> kLocalPosition{
    [](Transform& t) { return t.local_position(); },
    [](Transform& t, const V3& v) { t.set_local_position(v); }};
inline constexpr Property<Transform, V3, Vector3> kPosition{
    [](Transform& t) { return t.position(); }, [](Transform& t, const V3& v) { t.set_position(v); }};
inline constexpr Property<RectTransform, V3, Vector3> kAnchoredPosition3D{
    [](RectTransform& r) { return r.anchored_position3d(); },
    [](RectTransform& r, const V3& v) { r.set_anchored_position3d(v); }};
inline constexpr Property<RectTransform, float, float> kAnchoredX{
    [](RectTransform& r) { return r.anchored_position3d().x; },
    [](RectTransform& r, const float& x) {
      r.set_anchored_position3d({x, r.anchored_position3d().y, r.anchored_position3d().z});
    }};
inline constexpr Property<RectTransform, float, float> kAnchoredY{
    [](RectTransform& r) { return r.anchored_position3d().y; },
    [](RectTransform& r, const float& y) {
      r.set_anchored_position3d({r.anchored_position3d().x, y, r.anchored_position3d().z});
    }};
inline constexpr Property<Transform, V3, Vector3> kLocalScale{
    [](Transform& t) { return t.local_scale(); }, [](Transform& t, const V3& v) { t.set_local_scale(v); }};
inline constexpr Property<engine::Graphic, glm::vec4, engine::Color> kColor{
    [](engine::Graphic& g) { return inner(g.color()); },
    [](engine::Graphic& g, const glm::vec4& c) {
      g.set_color({c.r, c.g, c.b, c.a});
    }};
inline constexpr Property<engine::Graphic, float, float> kAlpha{
    [](engine::Graphic& g) { return g.color().a; },
    [](engine::Graphic& g, const float& a) {
      g.set_color({g.color().r, g.color().g, g.color().b, a});
    }};
inline constexpr Property<engine::CanvasGroup, float, float> kGroupAlpha{
    [](engine::CanvasGroup& c) { return c.alpha(); },
    [](engine::CanvasGroup& c, const float& a) { c.set_alpha(a); }};
inline constexpr Property<engine::Image, float, float> kFillAmount{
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
inline Options tail_T(const Curve& curve, Ease ease, int32_t loop, bool auto_kill, bool auto_play) {
  Options options;
  options.ease(curve, ease).loops(loop).auto_kill(auto_kill).play(auto_play);
  return options;
}
inline Options tail_DT(float delay, const Curve& curve, Ease ease, int32_t loop, bool auto_kill,
                       bool auto_play) {
  Options options = tail_T(curve, ease, loop, auto_kill, auto_play);
  options.delay(delay);
  return options;
}
inline Options tail_CT(const Callback& callback, float delay, const Curve& curve, Ease ease, int32_t loop,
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
inline TweenRef number_tween(float from, float to, float duration, const FloatCallback& out) {
  auto track = std::make_unique<engine::ValueTrack<float>>(
      Ref<reflect::Object>(), [from] { return from; },
      [out](const float& value) {
        if (out) out(value);
      },
      to);
  return engine::TweenManager::current().create<engine::Tweener>(std::move(track), duration);
}

/// Entries 1 to `count` of a script list of 3-vectors; false (logged) when one is something else.
inline bool read_points(std::string_view op, const Value& list, int64_t count, std::vector<Vector3>& points) {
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

// ---- registration ----

using FacadeType = reflect::TypeBuilder<UIManager>;
inline constexpr int64_t kLinear = static_cast<int64_t>(Ease::Linear);
inline constexpr int64_t kOnce = 1;
inline constexpr int64_t kIncremental = static_cast<int64_t>(LoopType::Incremental);

/// Registers the start-to-end tween of the family ending in the tail T, D+T or C+T as `Op`.
template <Name Op, class Kind, const auto& P>
void family_T(FacadeType& type) {
  type.method(Op.view(), &from_to_T<Op, Kind, P>).defaults(nullptr, kLinear, kOnce, true, true);
}
template <Name Op, class Kind, const auto& P>
void family_DT(FacadeType& type) {
  type.method(Op.view(), &from_to_DT<Op, Kind, P>).defaults(0.0f, nullptr, kLinear, kOnce, true, true);
}
template <Name Op, class Kind, const auto& P>
void family_CT(FacadeType& type) {
  type.method(Op.view(), &from_to_CT<Op, Kind, P>)
      .defaults(nullptr, 0.0f, nullptr, kLinear, kOnce, true, true);
}

/// As the engine compares floats: equal within a few units of the last place.
inline bool nearly_equal(float a, float b) {
  return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), FLT_EPSILON * 8);
}

}  // namespace VUSK::UI::tween_kit

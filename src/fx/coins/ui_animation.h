#pragma once
// A per-frame animator of one property of a UI element: a coordinate, a scale or angle component,
// a size, a colour, an alpha or a curved move. One live animation per property is reused.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/animation_curve.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphic.h"
#include "engine/scene/component.h"
#include "engine/scene/maths.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "reflect/delegate.h"

namespace engine {
class Text;
}

enum class UIAnimationType : int32_t {
  PositionX = 0,
  PositionY = 1,
  PositionZ = 2,
  ScaleX = 3,
  ScaleY = 4,
  RotationZ = 5,
  Width = 6,
  Height = 7,
  Color = 8,
  Alpha = 9,
  Bezier = 10,
};
enum class UIAnimationLoopType : int32_t { None = 0, Repeat = 1, Reverse = 2 };
enum class UIAnimationStyle : int32_t { Linear = 0, EaseIn = 1, EaseOut = 2, Custom = 3 };

class UIAnimation final : public engine::Component {
 public:
  using Type = UIAnimationType;
  using Rect = engine::RectTransform;
  using Go = reflect::Ref<engine::SceneObject>;
  using Anim = reflect::Ref<UIAnimation>;

  void Start() override;
  void Update() override;

  /// Starts from time 0, after `startDelay` when it is above 0; logs and stays idle when the
  /// element lacks what the property needs.
  void Play();
  void Stop() { isPlaying = false; }
  bool get_IsPlaying() const { return isPlaying; }
  const reflect::Multicast<Go>& get_OnAnimationFinished() const { return OnAnimationFinished; }
  /// A script sets one handler in place of the others.
  void set_OnAnimationFinished(reflect::Multicast<Go> handlers) { OnAnimationFinished = std::move(handlers); }

  // Factories: the element's animation of the property, found or added, with its duration and
  // destroy-on-finish set; none is started. The short forms start from the current value.
  static Anim PositionX(Rect* rect, float to, float duration);
  static Anim PositionX(Rect* rect, float from, float to, float duration);
  static Anim PositionY(Rect* rect, float to, float duration);
  static Anim PositionY(Rect* rect, float from, float to, float duration);
  static Anim PositionZ(Rect* rect, float to, float duration);
  static Anim PositionZ(Rect* rect, float from, float to, float duration);
  static Anim ScaleX(Rect* rect, float to, float duration);
  static Anim ScaleX(Rect* rect, float from, float to, float duration);
  static Anim ScaleY(Rect* rect, float to, float duration);
  static Anim ScaleY(Rect* rect, float from, float to, float duration);
  static Anim RotationZ(Rect* rect, float to, float duration);
  static Anim RotationZ(Rect* rect, float from, float to, float duration);
  static Anim Width(Rect* rect, float to, float duration);
  static Anim Width(Rect* rect, float from, float to, float duration);
  static Anim Height(Rect* rect, float to, float duration);
  static Anim Height(Rect* rect, float from, float to, float duration);
  static Anim Alpha(engine::CanvasGroup* group, float to, float duration);
  static Anim Alpha(engine::CanvasGroup* group, float from, float to, float duration);
  static Anim Color(engine::Graphic* graphic, engine::Color to, float duration);
  static Anim Color(engine::Graphic* graphic, engine::Color from, engine::Color to, float duration);
  /// Through the control point halfway to `to`, 480 lower.
  static Anim Bezier(Rect* rect, engine::Vector3 to, float duration);
  static Anim Bezier(Rect* rect, engine::Vector3 from, engine::Vector3 to, float duration);

  /// The first live animation of the type on go, else a new one.
  static Anim GetUIAnimation(const Go& go, Type type);
  static Anim CreateUIAnimation(const Go& go, Type type, float duration, bool useCurrentFrom);
  static Anim CreateAnimation(engine::Component* element, Type type, float from, float to, float duration,
                              bool useCurrentFrom);
  static Anim CreateBezierAnimation(Rect* rect, engine::Vector3 from, engine::Vector3 to,
                                    engine::Vector3 center, float duration, bool useCurrentFrom);
  static Anim CreateColorAnimation(engine::Graphic* graphic, engine::Color from, engine::Color to,
                                   float duration, bool useCurrentFrom);

  static Anim GetAnimation(const Go& go, Type type);
  static std::vector<Anim> GetAnimationsById(const Go& go, const std::string& id);
  static void PlayAllById(const Go& go, const std::string& id);
  static void StopAllById(const Go& go, const std::string& id);
  static void DestroyAllAnimations(const Go& go);
  static void DestroyAnimation(const Anim& animation);
  /// Fades the text out, swaps it, and fades it back in, each half of `duration`.
  static void SwapText(engine::Text* uiText, const std::string& text, float duration);

  std::string id;
  Type type = Type::PositionX;
  UIAnimationLoopType loopType = UIAnimationLoopType::None;
  UIAnimationStyle style = UIAnimationStyle::Linear;
  float duration = 1;
  float startDelay = 0;
  bool startOnFirstFrame = false;
  bool useCurrentFrom = false;
  bool playOnStart = false;
  reflect::Ref<engine::AnimationCurve> animationCurve;
  float elapsedTime = 0;
  float fromValue = 0, toValue = 0;
  engine::Color fromColor, toColor;
  engine::Vector3 bezierFromPos, bezierToPos, bezierCenterPos;
  bool isPlaying = false;
  bool destroyOnFinish = false;
  bool isDestroyed = false;
  reflect::Ref<Rect> rectT;
  reflect::Ref<engine::Graphic> graphic;
  reflect::Ref<engine::CanvasGroup> canvasGroup;
  reflect::Multicast<Go> OnAnimationFinished;

 protected:
  void on_destroyed() override;

 private:
  /// Finds what the property needs; false after logging when it is missing.
  bool resolve();
  void read_current();
  void begin();
  float progress(float t) const;
  void apply(float t);
  engine::Step delayed_start(float seconds);
};

/*
 * Animates one property of a scene object per component: position, scale, rotation, size, colour,
 * alpha or a curved path. The static factories find or add a component and fill it in, but the
 * caller still has to call Play. Play looks up the component that the property needs, reads the
 * start value if asked to and begins at once or after a delay; Update then advances the time and
 * writes the value. At the end the animation loops, or else removes itself if told to and calls
 * its handlers.
 */
#include "fx/coins/ui_animation.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/text/text.h"
#include "engine/time/time.h"
#include "host/logging/d.h"
#include "reflect/builder.h"

namespace {

using Type = UIAnimationType;

// Scale and rotation work on the plain transform, while colour and alpha have their own lookups in
// resolve, so these give false.
bool needs_rect(Type type) {
  switch (type) {
    case Type::PositionX:
    case Type::PositionY:
    case Type::PositionZ:
    case Type::Width:
    case Type::Height:
    case Type::Bezier:
      return true;
    default:
      return false;
  }
}

// Clamps t because a custom curve may leave 0 to 1. Numeric values and the Bezier path are not
// clamped and may overshoot their ends.
engine::Color lerp_clamped(const engine::Color& a, const engine::Color& b, float t) {
  const glm::vec4 c = glm::mix(a.glm(), b.glm(), std::clamp(t, 0.0f, 1.0f));
  return {c.r, c.g, c.b, c.a};
}

glm::vec3 lerp(glm::vec3 a, glm::vec3 b, float t) { return a + (b - a) * t; }

// Indexed by the enum's number, so the names must stand in the order of the enum's values.
const char* type_name(Type type) {
  static constexpr const char* kNames[] = {"PositionX", "PositionY", "PositionZ", "ScaleX",
                                           "ScaleY",    "RotationZ", "Width",     "Height",
                                           "Color",     "Alpha",     "Bezier"};
  return kNames[static_cast<int>(type)];
}

}  // namespace

void UIAnimation::Start() {
  if (playOnStart) Play();
}

// The order matters: resolve finds the components that read_current and apply dereference, and
// apply(0) needs the start value already read. With startOnFirstFrame that value shows during the
// delay too, while isPlaying stays false until begin.
void UIAnimation::Play() {
  if (!resolve()) return;
  if (useCurrentFrom) read_current();
  if (startOnFirstFrame) apply(0);
  if (startDelay > 0)
    StartCoroutine(delayed_start(startDelay));
  else
    begin();
}

engine::Step UIAnimation::delayed_start(float seconds) {
  co_await engine::WaitForSeconds{seconds};
  begin();
}

void UIAnimation::begin() {
  isPlaying = true;
  elapsedTime = 0;
}

// Fetches just the component that this type works on, anew at each Play. If it is missing, the
// failure is logged with the type and object name and Play does nothing more. Scale and rotation
// need no lookup and pass.
bool UIAnimation::resolve() {
  const char* missing = nullptr;
  if (needs_rect(type)) {
    rectT = reflect::Ref<Rect>(transform().as_rect());
    if (!rectT)
      missing =
          "[UIAnimation] Cannot play {0} animation on GameObject {1}: There is no RectTransform component.";
  } else if (type == Type::Color) {
    graphic = object()->GetComponent<engine::Graphic>();
    if (!graphic)
      missing = "[UIAnimation] Cannot play {0} animation on GameObject {1}: There is no Graphic component.";
  } else if (type == Type::Alpha) {
    canvasGroup = object()->GetComponent<engine::CanvasGroup>();
    if (!canvasGroup)
      missing =
          "[UIAnimation] Cannot play {0} animation on GameObject {1}: There is no CanvasGroup component.";
  }
  if (!missing) return true;
  D::LogErrorFormat(missing,
                    {reflect::Value(std::string(type_name(type))), reflect::Value(object()->name())});
  return false;
}

void UIAnimation::read_current() {
  engine::Transform& t = transform();
  switch (type) {
    case Type::PositionX:
    case Type::PositionY:
    case Type::PositionZ:
      // The three position types are numbered 0, 1 and 2, so the type serves as the index of the
      // axis; apply relies on the same numbering.
      fromValue = rectT->anchored_position3d()[static_cast<int>(type)];
      break;
    case Type::ScaleX:
      fromValue = t.local_scale().x;
      break;
    case Type::ScaleY:
      fromValue = t.local_scale().y;
      break;
    case Type::RotationZ:
      fromValue = t.local_euler().z;
      break;
    case Type::Width:
      fromValue = rectT->size_delta().x;
      break;
    case Type::Height:
      fromValue = rectT->size_delta().y;
      break;
    case Type::Color:
      fromColor = graphic->color();
      break;
    case Type::Alpha:
      fromValue = canvasGroup->alpha();
      break;
    case Type::Bezier:
      // Only the start of the path is read; the centre and end stay as the factory set them.
      bezierFromPos = engine::Vector3(rectT->anchored_position3d());
      break;
  }
}

// Maps elapsed time to the eased share of the way. Time past the end counts as the end, and a zero
// duration is complete at once, which also avoids dividing by zero. Halfway through, Linear gives
// 0.5, EaseIn 0.125 and EaseOut 0.875. Custom without a curve acts as Linear.
float UIAnimation::progress(float t) const {
  const float p = duration == 0 ? 1 : std::min(t, duration) / duration;
  switch (style) {
    case UIAnimationStyle::EaseIn:
      return p * p * p;
    case UIAnimationStyle::EaseOut:
      return 1 - (1 - p) * (1 - p) * (1 - p);
    case UIAnimationStyle::Custom:
      return animationCurve ? animationCurve->Evaluate(p) : p;
    case UIAnimationStyle::Linear:
      break;
  }
  return p;
}

// Writes the property for time t. Vectors are read, changed in one component and written back, so
// that animations of different axes can run on one object together. From 100 to 300 with EaseOut,
// half the duration gives 100 + 200 * 0.875 = 275.
void UIAnimation::apply(float t) {
  const float p = progress(t);
  const float value = fromValue + (toValue - fromValue) * p;
  engine::Transform& tr = transform();
  switch (type) {
    case Type::PositionX:
    case Type::PositionY:
    case Type::PositionZ: {
      glm::vec3 position = rectT->anchored_position3d();
      position[static_cast<int>(type)] = value;
      rectT->set_anchored_position3d(position);
      break;
    }
    case Type::ScaleX:
    case Type::ScaleY: {
      glm::vec3 scale = tr.local_scale();
      scale[type == Type::ScaleX ? 0 : 1] = value;
      tr.set_local_scale(scale);
      break;
    }
    case Type::RotationZ: {
      glm::vec3 euler = tr.local_euler();
      euler.z = value;
      tr.set_local_euler(euler);
      break;
    }
    case Type::Width:
    case Type::Height: {
      glm::vec2 size = rectT->size_delta();
      size[type == Type::Width ? 0 : 1] = value;
      rectT->set_size_delta(size);
      break;
    }
    case Type::Color:
      graphic->set_color(lerp_clamped(fromColor, toColor, p));
      break;
    case Type::Alpha:
      canvasGroup->set_alpha(value);
      break;
    case Type::Bezier: {
      const glm::vec3 from = bezierFromPos.glm(), centre = bezierCenterPos.glm(), to = bezierToPos.glm();
      // A quadratic curve as a blend of two blends: it starts at from, ends at to and is only
      // pulled towards centre. From (0, 0, 0) to (400, 0, 0) with centre (200, -480, 0), p = 0.5
      // gives (200, -240, 0).
      rectT->set_anchored_position3d(lerp(lerp(from, centre, p), lerp(centre, to, p), p));
      break;
    }
  }
}

void UIAnimation::Update() {
  if (!isPlaying) return;
  // What the property needs may have gone since Play.
  if ((needs_rect(type) && !rectT) || (type == Type::Color && !graphic) ||
      (type == Type::Alpha && !canvasGroup)) {
    isPlaying = false;
    return;
  }
  elapsedTime += engine::Time::current().delta_time();
  // Applied before the test for the end, so the last frame writes the final value even when the
  // time has run past the duration.
  apply(elapsedTime);
  if (elapsedTime < duration) return;
  // Cleared before looping because Play may wait for startDelay again, and only begin sets it
  // back.
  isPlaying = false;
  switch (loopType) {
    case UIAnimationLoopType::Repeat:
      return Play();
    case UIAnimationLoopType::Reverse:
      // Reading the current value would overwrite the swapped start. A run from 0 to 1 is followed
      // by one from 1 to 0, then 0 to 1 again. Both kinds of loop return here, so they do not
      // reach the finish handlers.
      useCurrentFrom = false;
      std::swap(fromValue, toValue);
      std::swap(fromColor, toColor);
      return Play();
    case UIAnimationLoopType::None:
      break;
  }
  // The object is fetched while the component is still whole. Marking the animation destroyed
  // before calling the handlers lets a handler start another of the same type on this object:
  // GetUIAnimation passes over the marked one and adds a new component.
  const Go go = gameObject();
  if (destroyOnFinish) DestroyAnimation(Anim(this));
  OnAnimationFinished(go);
}

void UIAnimation::on_destroyed() {
  rectT = nullptr;
  graphic = nullptr;
  canvasGroup = nullptr;
  animationCurve = nullptr;
  // Handlers may hold references to other objects, so they are let go together with the
  // components.
  OnAnimationFinished.clear();
  engine::Component::on_destroyed();
}

// ---- finding and making ----

UIAnimation::Anim UIAnimation::GetUIAnimation(const Go& go, Type type) {
  // Reuses a live animation of the same type, so that two made here do not fight over one
  // property. A reused one keeps its style, loop, delay and handlers unless the caller sets them.
  for (const auto& animation : go.live().GetComponents<UIAnimation>())
    if (animation->type == type && !animation->isDestroyed) return animation;
  auto added = go->AddComponent<UIAnimation>();
  added->type = type;
  return added;
}

UIAnimation::Anim UIAnimation::CreateUIAnimation(const Go& go, Type type, float duration,
                                                 bool useCurrentFrom) {
  auto animation = GetUIAnimation(go, type);
  animation->duration = duration;
  animation->useCurrentFrom = useCurrentFrom;
  // Animations made by the factories remove their component at the end, so an object does not
  // gather finished ones. A looping animation does not get that far.
  animation->destroyOnFinish = true;
  return animation;
}

UIAnimation::Anim UIAnimation::CreateAnimation(engine::Component* element, Type type, float from, float to,
                                               float duration, bool useCurrentFrom) {
  auto animation = CreateUIAnimation(reflect::Ref<engine::Component>(element).live().gameObject(), type,
                                     duration, useCurrentFrom);
  // With useCurrentFrom set, Play overwrites this start value with the one it reads from the
  // object.
  animation->fromValue = from;
  animation->toValue = to;
  return animation;
}

UIAnimation::Anim UIAnimation::CreateBezierAnimation(Rect* rect, engine::Vector3 from, engine::Vector3 to,
                                                     engine::Vector3 center, float duration,
                                                     bool useCurrentFrom) {
  auto animation =
      CreateUIAnimation(reflect::Ref<Rect>(rect).live().gameObject(), Type::Bezier, duration, useCurrentFrom);
  animation->bezierFromPos = from;
  animation->bezierToPos = to;
  animation->bezierCenterPos = center;
  return animation;
}

UIAnimation::Anim UIAnimation::CreateColorAnimation(engine::Graphic* graphic, engine::Color from,
                                                    engine::Color to, float duration, bool useCurrentFrom) {
  auto animation = CreateUIAnimation(reflect::Ref<engine::Graphic>(graphic).live().gameObject(), Type::Color,
                                     duration, useCurrentFrom);
  animation->fromColor = from;
  animation->toColor = to;
  return animation;
}

// Defines two overloads per property, with Name serving both as the method and as the enum value.
// The shorter one passes 0 as a placeholder and starts from the current value; the longer one
// starts from the value given.
#define VUSK_UI_ANIMATION_FLOAT_FACTORIES(Name)                                           \
  UIAnimation::Anim UIAnimation::Name(Rect* rect, float to, float duration) {             \
    return CreateAnimation(rect, Type::Name, 0, to, duration, true);                      \
  }                                                                                       \
  UIAnimation::Anim UIAnimation::Name(Rect* rect, float from, float to, float duration) { \
    return CreateAnimation(rect, Type::Name, from, to, duration, false);                  \
  }
VUSK_UI_ANIMATION_FLOAT_FACTORIES(PositionX)
VUSK_UI_ANIMATION_FLOAT_FACTORIES(PositionY)
VUSK_UI_ANIMATION_FLOAT_FACTORIES(PositionZ)
VUSK_UI_ANIMATION_FLOAT_FACTORIES(ScaleX)
VUSK_UI_ANIMATION_FLOAT_FACTORIES(ScaleY)
VUSK_UI_ANIMATION_FLOAT_FACTORIES(RotationZ)
VUSK_UI_ANIMATION_FLOAT_FACTORIES(Width)
VUSK_UI_ANIMATION_FLOAT_FACTORIES(Height)
#undef VUSK_UI_ANIMATION_FLOAT_FACTORIES

UIAnimation::Anim UIAnimation::Alpha(engine::CanvasGroup* group, float to, float duration) {
  return CreateAnimation(group, Type::Alpha, 0, to, duration, true);
}
UIAnimation::Anim UIAnimation::Alpha(engine::CanvasGroup* group, float from, float to, float duration) {
  return CreateAnimation(group, Type::Alpha, from, to, duration, false);
}
// The empty colour is a placeholder too: Play replaces it with the graphic's colour at that
// moment.
UIAnimation::Anim UIAnimation::Color(engine::Graphic* graphic, engine::Color to, float duration) {
  return CreateColorAnimation(graphic, {}, to, duration, true);
}
UIAnimation::Anim UIAnimation::Color(engine::Graphic* graphic, engine::Color from, engine::Color to,
                                     float duration) {
  return CreateColorAnimation(graphic, from, to, duration, false);
}

namespace {
// Added to the centre point by both Bezier factories, which bends the path towards lower y.
const glm::vec3 kBezierDrop{0, -480, 0};
}

// The start is read at Play, so the centre is worked out from the target alone: for (400, 200, 0)
// it is (200, -380, 0).
UIAnimation::Anim UIAnimation::Bezier(Rect* rect, engine::Vector3 to, float duration) {
  return CreateBezierAnimation(rect, {}, to, engine::Vector3(to.glm() / 2.0f + kBezierDrop), duration, true);
}
UIAnimation::Anim UIAnimation::Bezier(Rect* rect, engine::Vector3 from, engine::Vector3 to, float duration) {
  return CreateBezierAnimation(rect, from, to, engine::Vector3((to.glm() - from.glm()) / 2.0f + kBezierDrop),
                               duration, false);
}

// ---- groups ----

UIAnimation::Anim UIAnimation::GetAnimation(const Go& go, Type type) {
  // Only looks: unlike GetUIAnimation it adds nothing, gives an empty reference if there is none,
  // and does not consider isDestroyed.
  for (const auto& animation : go.live().GetComponents<UIAnimation>())
    if (animation->type == type) return animation;
  return {};
}

// Several animations may share an id, which lets a script play or stop them as a group.
std::vector<UIAnimation::Anim> UIAnimation::GetAnimationsById(const Go& go, const std::string& id) {
  std::vector<Anim> found;
  for (const auto& animation : go.live().GetComponents<UIAnimation>())
    if (animation->id == id) found.push_back(animation);
  return found;
}

void UIAnimation::PlayAllById(const Go& go, const std::string& id) {
  for (const auto& animation : GetAnimationsById(go, id)) animation->Play();
}

void UIAnimation::StopAllById(const Go& go, const std::string& id) {
  for (const auto& animation : GetAnimationsById(go, id)) animation->Stop();
}

void UIAnimation::DestroyAllAnimations(const Go& go) {
  for (const auto& animation : go.live().GetComponents<UIAnimation>()) DestroyAnimation(animation);
}

void UIAnimation::DestroyAnimation(const Anim& animation) {
  if (!animation) return;
  // The mark takes effect at once, whereas the component may still be listed on its object for a
  // while; GetUIAnimation goes by the mark.
  animation->isDestroyed = true;
  engine::Destroy(animation);
}

// Fades the text out, changes it while invisible and fades it back in, each taking half the
// duration: 0.25 seconds each for 0.5. The visible end has alpha 1 whatever the alpha was before;
// the other channels stay as they are.
void UIAnimation::SwapText(engine::Text* uiText, const std::string& text, float duration) {
  const reflect::Ref<engine::Text> target(uiText);
  engine::Color shown = target.live().color(), hidden = shown;
  shown.a = 1;
  hidden.a = 0;
  auto out = CreateColorAnimation(uiText, shown, hidden, duration / 2, false);
  out->style = UIAnimationStyle::EaseOut;
  // Runs after this function has returned, so it captures copies and tests the target, which may
  // be gone by then. The fade in can use the same type because the finished fade out is already
  // marked destroyed.
  out->OnAnimationFinished.add(
      reflect::Multicast<Go>::Handler::from([target, text, shown, hidden, duration](const Go&) {
        if (!target) return;
        target->set_text(text);
        auto in = CreateColorAnimation(target.get(), hidden, shown, duration / 2, false);
        in->style = UIAnimationStyle::EaseOut;
        in->Play();
      }));
  out->Play();
}

VUSK_ENUM(UIAnimationType) {
  type.value("PositionX", Type::PositionX);
  type.value("PositionY", Type::PositionY);
  type.value("PositionZ", Type::PositionZ);
  type.value("ScaleX", Type::ScaleX);
  type.value("ScaleY", Type::ScaleY);
  type.value("RotationZ", Type::RotationZ);
  type.value("Width", Type::Width);
  type.value("Height", Type::Height);
  type.value("Color", Type::Color);
  type.value("Alpha", Type::Alpha);
  type.value("Bezier", Type::Bezier);
}

VUSK_ENUM(UIAnimationLoopType) {
  type.value("None", UIAnimationLoopType::None);
  type.value("Repeat", UIAnimationLoopType::Repeat);
  type.value("Reverse", UIAnimationLoopType::Reverse);
}

VUSK_ENUM(UIAnimationStyle) {
  type.value("Linear", UIAnimationStyle::Linear);
  type.value("EaseIn", UIAnimationStyle::EaseIn);
  type.value("EaseOut", UIAnimationStyle::EaseOut);
  type.value("Custom", UIAnimationStyle::Custom);
}

// Makes the animations available to scripts. The factories are overloaded, so each needs a cast to
// name the one meant; F3 and F4 are the signatures without and with a start value.
VUSK_CLASS(UIAnimation, engine::Component) {
  using Anim = UIAnimation::Anim;
  using Rect = UIAnimation::Rect;
  using F3 = Anim (*)(Rect*, float, float);
  using F4 = Anim (*)(Rect*, float, float, float);
  type.field("id", &Self::id);
  type.field("type", &Self::type);
  type.field("loopType", &Self::loopType);
  type.field("style", &Self::style);
  type.field("duration", &Self::duration);
  type.field("startDelay", &Self::startDelay);
  type.field("startOnFirstFrame", &Self::startOnFirstFrame);
  type.field("useCurrentFrom", &Self::useCurrentFrom);
  type.field("playOnStart", &Self::playOnStart);
  type.field("animationCurve", &Self::animationCurve);
  type.field("elapsedTime", &Self::elapsedTime);
  type.field("fromValue", &Self::fromValue);
  type.field("toValue", &Self::toValue);
  type.field("fromColor", &Self::fromColor);
  type.field("toColor", &Self::toColor);
  type.field("bezierFromPos", &Self::bezierFromPos);
  type.field("bezierToPos", &Self::bezierToPos);
  type.field("bezierCenterPos", &Self::bezierCenterPos);
  type.field("isPlaying", &Self::isPlaying);
  type.field("destroyOnFinish", &Self::destroyOnFinish);
  type.field("isDestroyed", &Self::isDestroyed);
  type.field("rectT", &Self::rectT);
  type.field("graphic", &Self::graphic);
  type.field("canvasGroup", &Self::canvasGroup);
  // Without a setter scripts can only read this property, while the finish handlers below can also
  // be replaced.
  type.property("IsPlaying", &Self::get_IsPlaying);
  type.property("OnAnimationFinished", &Self::get_OnAnimationFinished, &Self::set_OnAnimationFinished);
  type.method("Play", &Self::Play);
  type.method("Stop", &Self::Stop);
  type.method("Start", &Self::Start).hidden();
  type.method("Update", &Self::Update).hidden();
// The same macro name as before, now registering both overloads under the property's name. The
// list must match the one that defines them.
#define VUSK_UI_ANIMATION_FLOAT_FACTORIES(Name)     \
  type.method(#Name, static_cast<F3>(&Self::Name)); \
  type.method(#Name, static_cast<F4>(&Self::Name));
  VUSK_UI_ANIMATION_FLOAT_FACTORIES(PositionX)
  VUSK_UI_ANIMATION_FLOAT_FACTORIES(PositionY)
  VUSK_UI_ANIMATION_FLOAT_FACTORIES(PositionZ)
  VUSK_UI_ANIMATION_FLOAT_FACTORIES(ScaleX)
  VUSK_UI_ANIMATION_FLOAT_FACTORIES(ScaleY)
  VUSK_UI_ANIMATION_FLOAT_FACTORIES(RotationZ)
  VUSK_UI_ANIMATION_FLOAT_FACTORIES(Width)
  VUSK_UI_ANIMATION_FLOAT_FACTORIES(Height)
#undef VUSK_UI_ANIMATION_FLOAT_FACTORIES
  type.method("Alpha", static_cast<Anim (*)(engine::CanvasGroup*, float, float)>(&Self::Alpha));
  type.method("Alpha", static_cast<Anim (*)(engine::CanvasGroup*, float, float, float)>(&Self::Alpha));
  type.method("Color", static_cast<Anim (*)(engine::Graphic*, engine::Color, float)>(&Self::Color));
  type.method("Color",
              static_cast<Anim (*)(engine::Graphic*, engine::Color, engine::Color, float)>(&Self::Color));
  type.method("Bezier", static_cast<Anim (*)(Rect*, engine::Vector3, float)>(&Self::Bezier));
  type.method("Bezier", static_cast<Anim (*)(Rect*, engine::Vector3, engine::Vector3, float)>(&Self::Bezier));
  type.method("GetUIAnimation", &Self::GetUIAnimation);
  type.method("CreateUIAnimation", &Self::CreateUIAnimation);
  type.method("CreateAnimation", &Self::CreateAnimation);
  type.method("CreateBezierAnimation", &Self::CreateBezierAnimation);
  type.method("CreateColorAnimation", &Self::CreateColorAnimation);
  type.method("GetAnimation", &Self::GetAnimation);
  type.method("GetAnimationsById", &Self::GetAnimationsById);
  type.method("PlayAllById", &Self::PlayAllById);
  type.method("StopAllById", &Self::StopAllById);
  type.method("DestroyAllAnimations", &Self::DestroyAllAnimations);
  type.method("DestroyAnimation", &Self::DestroyAnimation);
  type.method("SwapText", &Self::SwapText);
}

/*
 * Builds tweens by wrapping a getter, a setter and an end value in a track and handing it to the
 * current manager, which runs the result. Makers for engine objects first check that the object is
 * live, then go through bound, which records it as the tween's target for lookups. Makers that
 * take delegates skip that step and leave the tween without a target. Small helpers carry the
 * shared work: axis for one coordinate, punch and shake for transform vectors, along for property
 * rows and value for delegates.
 */
#include "engine/tween/tweens.h"

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/image.h"
#include "engine/render/material.h"
#include "engine/scene/rect_transform.h"
#include "engine/text/text.h"

namespace engine {

namespace {

using V2 = glm::vec2;
using V3 = glm::vec3;
using V4 = glm::vec4;

// Tracks interpolate glm vectors, so colours travel as a vec4 and are rebuilt here, component by
// component, on each write.
Color to_color(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }

/// Vector getter and setter of a transform property, for punches and shakes.
struct Slot {
  // Both functions hold a bare reference to the transform and do not keep it alive. Whoever uses a
  // Slot must also give its track a Ref to the same transform, so that the track can check it
  // before calling them.
  std::function<V3()> get;
  std::function<void(const V3&)> set;
};

Slot local_position_of(Transform& t) {
  return {[&t] { return t.local_position(); }, [&t](const V3& v) { t.set_local_position(v); }};
}
// Treats the Euler angles as a plain vector, which lets a rotation share the punch and shake code
// with position and scale.
Slot local_euler_of(Transform& t) {
  return {[&t] { return t.local_euler(); }, [&t](const V3& v) { t.set_local_euler(v); }};
}
Slot local_scale_of(Transform& t) {
  return {[&t] { return t.local_scale(); }, [&t](const V3& v) { t.set_local_scale(v); }};
}

// Tweens::bound is private, so this free function cannot name it; the member functions that call
// it pass it in as the last argument. The same holds for shake.
template <class Make>
reflect::Ref<Tweener> punch(Transform* transform, Make slot_of, Vector3 punch, float duration,
                            int32_t vibrato, float elasticity, const auto& bound) {
  // Checked before the slot is made, because slot_of captures the reference and the track keeps
  // using it for as long as the tween runs.
  Transform& t = reflect::Ref<Transform>(transform).live();
  Slot slot = slot_of(t);
  return bound(&t,
               std::make_unique<PunchTrack>(reflect::Ref<reflect::Object>(&t), std::move(slot.get),
                                            std::move(slot.set), punch.glm(), vibrato, elasticity),
               duration);
}

template <class Make>
reflect::Ref<Tweener> shake(Transform* transform, Make slot_of, float duration, Vector3 strength,
                            int32_t vibrato, float randomness, bool fade_out, const auto& bound) {
  Transform& t = reflect::Ref<Transform>(transform).live();
  // slot_of picks the property: the three shake makers differ just in passing the position, Euler
  // or scale function here.
  Slot slot = slot_of(t);
  return bound(
      &t,
      std::make_unique<ShakeTrack>(reflect::Ref<reflect::Object>(&t), std::move(slot.get),
                                   std::move(slot.set), strength.glm(), vibrato, randomness, fade_out),
      duration);
}

/// One coordinate of a vector property.
template <class O, class V>
reflect::Ref<Tweener> axis(O* owner, int index, V (O::*get)() const, void (O::*set)(V), float end,
                           float duration) {
  // The start is a single float, read through the getter at the given index. V is deduced from
  // both member pointers, so the getter must return the same type that the setter takes.
  return Tweens::property<float, O>(
      owner, [get, index](O& o) { return (o.*get)()[index]; },
      [get, set, index](O& o, const float& v) {
        // The whole vector is read afresh on each write and one coordinate replaced: with (1, 2,
        // 3), index 1 and v 5 it writes back (1, 5, 3). Tweens on different axes of one object can
        // therefore run together; writing a vector saved at the start would undo the other tween's
        // progress.
        V value = (o.*get)();
        value[index] = v;
        (o.*set)(value);
      },
      end, duration);
}

// T is the type the track interpolates and S the type the delegates speak; in converts what the
// getter returns and out converts what goes to the setter. The delegates are captured by copy, so
// the caller's own may go away once the tween is made.
template <class T, class S>
reflect::Ref<Tweener> value(const reflect::Delegate<S()>& get, const reflect::Delegate<void(S)>& set, T end,
                            float duration, T (*in)(const S&), S (*out)(const T&)) {
  auto track = std::make_unique<ValueTrack<T>>(
      reflect::Ref<reflect::Object>(), [get, in] { return in(get()); },
      [set, out](const T& v) { set(out(v)); }, end);
  // Created directly rather than through bound, so no target is set and the manager's lookups by
  // target pass this tween over until it is given one.
  return TweenManager::current().create<Tweener>(std::move(track), duration);
}

/// A property of an engine class in the tween's own value type: a shortcut is one row of these.
template <class O, class T>
struct Property {
  // Plain function pointers let the rows below be constexpr; their lambdas must therefore capture
  // nothing and receive the object as an argument.
  T (*get)(O&);
  void (*set)(O&, const T&);
};

// Writes all four channels, alpha included. If a fade runs on the same graphic, both tweens write
// alpha, and the one stepped later in an update has the last word.
constexpr Property<Graphic, V4> kGraphicColor{[](Graphic& g) { return g.color().glm(); },
                                              [](Graphic& g, const V4& v) { g.set_color(to_color(v)); }};
constexpr Property<Graphic, float> kGraphicAlpha{[](Graphic& g) { return g.color().a; },
                                                 [](Graphic& g, const float& a) {
                                                   // Starts from the current colour on each write, so
                                                   // red, green and blue keep whatever another tween or
                                                   // the game has set meanwhile.
                                                   Color c = g.color();
                                                   c.a = a;
                                                   g.set_color(c);
                                                 }};
constexpr Property<CanvasGroup, float> kGroupAlpha{[](CanvasGroup& g) { return g.alpha(); },
                                                   [](CanvasGroup& g, const float& a) { g.set_alpha(a); }};
constexpr Property<Image, float> kFillAmount{[](Image& i) { return i.fillAmount(); },
                                             [](Image& i, const float& v) { i.set_fillAmount(v); }};

// T must come out the same from the row and from the end value, so a colour's end is converted
// with glm() before the call. The two pointers are copied into the track, and the row itself is
// not referred to afterwards.
template <class O, class T>
reflect::Ref<Tweener> along(O* owner, const Property<O, T>& p, T end, float duration) {
  return Tweens::property<T, O>(owner, p.get, p.set, end, duration);
}

}  // namespace

// The common last step for tweens on engine objects: create registers the tween with the manager
// and applies its defaults, then SetTarget records what Kill, Pause and the other lookups compare
// against. The caller must have checked the target already, as nothing is checked here.
reflect::Ref<Tweener> Tweens::bound(reflect::Object* target, std::unique_ptr<Track> track, float duration) {
  auto tween = TweenManager::current().create<Tweener>(std::move(track), duration);
  tween->SetTarget(reflect::Ref<reflect::Object>(target));
  return tween;
}

reflect::Ref<Tweener> Tweens::Move(Transform* t, Vector3 end, float duration) {
  return property<V3, Transform>(
      t, [](Transform& o) { return o.position(); }, [](Transform& o, const V3& v) { o.set_position(v); },
      end.glm(), duration);
}
reflect::Ref<Tweener> Tweens::LocalMove(Transform* t, Vector3 end, float duration) {
  return property<V3, Transform>(
      t, [](Transform& o) { return o.local_position(); },
      [](Transform& o, const V3& v) { o.set_local_position(v); }, end.glm(), duration);
}
// The MoveX, MoveY and MoveZ family passes index 0, 1 or 2 to axis and works on the world
// position; the Local versions do the same with the local position.
reflect::Ref<Tweener> Tweens::MoveX(Transform* t, float end, float d) {
  return axis(t, 0, &Transform::position, &Transform::set_position, end, d);
}
reflect::Ref<Tweener> Tweens::MoveY(Transform* t, float end, float d) {
  return axis(t, 1, &Transform::position, &Transform::set_position, end, d);
}
reflect::Ref<Tweener> Tweens::MoveZ(Transform* t, float end, float d) {
  return axis(t, 2, &Transform::position, &Transform::set_position, end, d);
}
reflect::Ref<Tweener> Tweens::LocalMoveX(Transform* t, float end, float d) {
  return axis(t, 0, &Transform::local_position, &Transform::set_local_position, end, d);
}
reflect::Ref<Tweener> Tweens::LocalMoveY(Transform* t, float end, float d) {
  return axis(t, 1, &Transform::local_position, &Transform::set_local_position, end, d);
}
reflect::Ref<Tweener> Tweens::LocalMoveZ(Transform* t, float end, float d) {
  return axis(t, 2, &Transform::local_position, &Transform::set_local_position, end, d);
}

reflect::Ref<Tweener> Tweens::AnchorPos(RectTransform* r, Vector2 end, float duration) {
  return property<V2, RectTransform>(
      r, [](RectTransform& o) { return o.anchored_position(); },
      [](RectTransform& o, const V2& v) { o.set_anchored_position(v); }, end.glm(), duration);
}
reflect::Ref<Tweener> Tweens::AnchorPos3D(RectTransform* r, Vector3 end, float duration) {
  return property<V3, RectTransform>(
      r, [](RectTransform& o) { return o.anchored_position3d(); },
      [](RectTransform& o, const V3& v) { o.set_anchored_position3d(v); }, end.glm(), duration);
}
// Goes through the 3D anchored position although one coordinate moves, since axis writes back the
// full vector and so returns y and z as they were just read.
reflect::Ref<Tweener> Tweens::AnchorPosX(RectTransform* r, float end, float d) {
  return axis(r, 0, &RectTransform::anchored_position3d, &RectTransform::set_anchored_position3d, end, d);
}
reflect::Ref<Tweener> Tweens::AnchorPosY(RectTransform* r, float end, float d) {
  return axis(r, 1, &RectTransform::anchored_position3d, &RectTransform::set_anchored_position3d, end, d);
}

// The track's boolean selects the space: false here for the world rotation, true in LocalRotate.
// The end stays as Euler angles, and the track receives the mode along with them.
reflect::Ref<Tweener> Tweens::Rotate(Transform* transform, Vector3 end, float duration, RotateMode mode) {
  Transform& t = live(transform);
  return bound(&t, std::make_unique<RotationTrack>(t, false, end.glm(), mode), duration);
}
reflect::Ref<Tweener> Tweens::LocalRotate(Transform* transform, Vector3 end, float duration,
                                          RotateMode mode) {
  Transform& t = live(transform);
  return bound(&t, std::make_unique<RotationTrack>(t, true, end.glm(), mode), duration);
}

reflect::Ref<Tweener> Tweens::Scale(Transform* t, Vector3 end, float duration) {
  return property<V3, Transform>(
      t, [](Transform& o) { return o.local_scale(); },
      [](Transform& o, const V3& v) { o.set_local_scale(v); }, end.glm(), duration);
}
// An end of 2 becomes (2, 2, 2). All three axes are written on each step, so a separate tween of
// the same scale would compete with this one.
reflect::Ref<Tweener> Tweens::ScaleUniform(Transform* t, float end, float duration) {
  return Scale(t, Vector3(end, end, end), duration);
}

// Punches work on local properties, so the movement is relative to the parent. The makers differ
// in the slot function they pass, and the check for a live transform happens inside punch.
reflect::Ref<Tweener> Tweens::PunchPosition(Transform* t, Vector3 p, float d, int32_t vibrato,
                                            float elasticity) {
  return punch(t, local_position_of, p, d, vibrato, elasticity, bound);
}
reflect::Ref<Tweener> Tweens::PunchRotation(Transform* t, Vector3 p, float d, int32_t vibrato,
                                            float elasticity) {
  return punch(t, local_euler_of, p, d, vibrato, elasticity, bound);
}
reflect::Ref<Tweener> Tweens::PunchScale(Transform* t, Vector3 p, float d, int32_t vibrato,
                                         float elasticity) {
  return punch(t, local_scale_of, p, d, vibrato, elasticity, bound);
}
// Note the argument order: the duration comes before the strength here, whereas the punch makers
// take their vector first.
reflect::Ref<Tweener> Tweens::ShakePosition(Transform* t, float d, Vector3 s, int32_t vibrato,
                                            float randomness, bool fade_out) {
  return shake(t, local_position_of, d, s, vibrato, randomness, fade_out, bound);
}
reflect::Ref<Tweener> Tweens::ShakeRotation(Transform* t, float d, Vector3 s, int32_t vibrato,
                                            float randomness, bool fade_out) {
  return shake(t, local_euler_of, d, s, vibrato, randomness, fade_out, bound);
}
reflect::Ref<Tweener> Tweens::ShakeScale(Transform* t, float d, Vector3 s, int32_t vibrato, float randomness,
                                         bool fade_out) {
  return shake(t, local_scale_of, d, s, vibrato, randomness, fade_out, bound);
}

namespace {
// Converts the waypoints in order, without adding or dropping any; an empty list gives an empty
// result, which goes to the track as it is.
std::vector<glm::vec3> points_of(const std::vector<Vector3>& waypoints) {
  std::vector<glm::vec3> points;
  points.reserve(waypoints.size());
  for (const Vector3& p : waypoints) points.push_back(p.glm());
  return points;
}
}  // namespace

// As with rotations, the boolean chooses the space in which the points are read: false for world,
// true in LocalPath. The waypoints are copied, so the caller's vector is free to change
// afterwards.
reflect::Ref<Tweener> Tweens::Path(Transform* transform, const std::vector<Vector3>& waypoints,
                                   float duration, PathType type, PathMode mode, int32_t resolution) {
  Transform& t = live(transform);
  return bound(&t, std::make_unique<PathTrack>(t, false, points_of(waypoints), type, mode, resolution),
               duration);
}
reflect::Ref<Tweener> Tweens::LocalPath(Transform* transform, const std::vector<Vector3>& waypoints,
                                        float duration, PathType type, PathMode mode, int32_t resolution) {
  Transform& t = live(transform);
  return bound(&t, std::make_unique<PathTrack>(t, true, points_of(waypoints), type, mode, resolution),
               duration);
}

reflect::Ref<Tweener> Tweens::Float(const reflect::Delegate<float()>& get,
                                    const reflect::Delegate<void(float)>& set, float end, float duration) {
  // Both sides are already float, so the conversions return their input. The unary plus turns each
  // captureless lambda into the function pointer that value expects.
  return value<float, float>(
      get, set, end, duration, +[](const float& v) { return v; }, +[](const float& v) { return v; });
}
reflect::Ref<Tweener> Tweens::Pair(const reflect::Delegate<Vector2()>& get,
                                   const reflect::Delegate<void(Vector2)>& set, Vector2 end, float duration) {
  return value<V2, Vector2>(
      get, set, end.glm(), duration, +[](const Vector2& v) { return v.glm(); },
      +[](const V2& v) { return Vector2(v); });
}
reflect::Ref<Tweener> Tweens::Vector(const reflect::Delegate<Vector3()>& get,
                                     const reflect::Delegate<void(Vector3)>& set, Vector3 end,
                                     float duration) {
  return value<V3, Vector3>(
      get, set, end.glm(), duration, +[](const Vector3& v) { return v.glm(); },
      +[](const V3& v) { return Vector3(v); });
}
// The delegates deal in Color while the track interpolates a vec4, so each read goes through glm()
// and each write through to_color.
reflect::Ref<Tweener> Tweens::Colour(const reflect::Delegate<Color()>& get,
                                     const reflect::Delegate<void(Color)>& set, Color end, float duration) {
  return value<V4, Color>(
      get, set, end.glm(), duration, +[](const Color& c) { return c.glm(); },
      +[](const V4& v) { return to_color(v); });
}

reflect::Ref<Tweener> Tweens::Text(const reflect::Delegate<std::string()>& get,
                                   const reflect::Delegate<void(std::string)>& set, std::string text,
                                   float duration) {
  // Either delegate may be empty: without a getter the text starts from an empty string, and
  // without a setter the typed text goes nowhere while the tween still runs its time. As with
  // value, no target is set.
  auto track = std::make_unique<TextTrack>(
      reflect::Ref<reflect::Object>(), [get] { return get ? get() : std::string(); },
      [set](const std::string& v) {
        if (set) set(v);
      },
      std::move(text));
  return TweenManager::current().create<Tweener>(std::move(track), duration);
}

reflect::Ref<Tweener> Tweens::GraphicColor(Graphic* g, Color end, float d) {
  return along(g, kGraphicColor, end.glm(), d);
}
reflect::Ref<Tweener> Tweens::GraphicFade(Graphic* g, float end, float d) {
  return along(g, kGraphicAlpha, end, d);
}
reflect::Ref<Tweener> Tweens::GroupFade(CanvasGroup* g, float end, float d) {
  return along(g, kGroupAlpha, end, d);
}
reflect::Ref<Tweener> Tweens::FillAmount(Image* i, float end, float d) {
  return along(i, kFillAmount, end, d);
}

// The class is written engine::Text because inside Tweens the plain name means the maker function
// Text.
reflect::Ref<Tweener> Tweens::TypeText(engine::Text* graphic, std::string text, float duration) {
  engine::Text& t = live(graphic);
  // The lambdas capture the text graphic by reference, so the track also gets a Ref to it for its
  // life check. Unlike the delegate version, this tween is bound and can be found by its target.
  auto track = std::make_unique<TextTrack>(
      reflect::Ref<reflect::Object>(&t), [&t] { return t.get_text(); },
      [&t](const std::string& v) { t.set_text(v); }, std::move(text));
  return bound(&t, std::move(track), duration);
}

reflect::Ref<Tweener> Tweens::MaterialColor(Material* material, std::string name, Color end, float duration) {
  // The name is resolved to an id once, when the tween is made. The lambdas capture the id, so no
  // string is looked up on each step.
  const int32_t id = Shader::PropertyToID(name);
  return property<V4, Material>(
      material, [id](Material& m) { return m.GetColor(id).glm(); },
      [id](Material& m, const V4& v) { m.SetColor(id, to_color(v)); }, end.glm(), duration);
}
reflect::Ref<Tweener> Tweens::MaterialFloat(Material* material, std::string name, float end, float duration) {
  const int32_t id = Shader::PropertyToID(name);
  return property<float, Material>(
      material, [id](Material& m) { return m.GetFloat(id); },
      [id](Material& m, const float& v) { m.SetFloat(id, v); }, end, duration);
}
// The offset is converted both ways, as the material works with Vector2 and the track with a glm
// vec2.
reflect::Ref<Tweener> Tweens::MaterialOffset(Material* material, std::string name, Vector2 end,
                                             float duration) {
  const int32_t id = Shader::PropertyToID(name);
  return property<V2, Material>(
      material, [id](Material& m) { return m.GetTextureOffset(id).glm(); },
      [id](Material& m, const V2& v) { m.SetTextureOffset(id, Vector2(v)); }, end.glm(), duration);
}

// Made by the manager so that the sequence joins its list; one built elsewhere would not be
// stepped by update.
reflect::Ref<Sequence> Tweens::CreateSequence() { return TweenManager::current().create_sequence(); }

}  // namespace engine

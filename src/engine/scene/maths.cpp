/*
 * Does the vector, quaternion and colour arithmetic behind the value classes and registers those
 * classes for scripts. The vector and quaternion helpers convert to glm, compute there and wrap
 * the result in a new value, leaving their arguments untouched. Angles are degrees at the
 * interface and radians inside. The class blocks at the end tie fields, getters and helpers to
 * script names.
 */
#include "engine/scene/maths.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/colors.h"
#include "reflect/builder.h"

namespace engine {

namespace {

// Degrees per radian, 180 / pi: multiply to get degrees, divide to get radians.
constexpr float kDegrees = 57.29578f;

float wrap_degrees(float d) {
  // fmod keeps the sign of its input, so -450 becomes -90 here and 270 after the addition.
  d = std::fmod(d, 360.f);
  if (d < 0) d += 360.f;
  // fmod can land exactly on 360 after the addition for tiny negative inputs
  return d >= 360.f ? 0.f : d;
}

// (3, 4) has length 5 and gives (0.6, 0.8). A length of 1e-5 or less, or NaN, fails the test and
// gives the zero vector instead of a division by almost nothing.
template <class V>
V normalized_of(const V& v) {
  const float m = v.magnitude();
  return m > 1e-5f ? V(v.glm() / m) : V();
}

// Operations scripts reach as statics; the bridge may map the "__" names to operators.
template <class V>
V add(V a, V b) {
  return V(a.glm() + b.glm());
}
template <class V>
V sub(V a, V b) {
  return V(a.glm() - b.glm());
}
template <class V>
V scale(V a, float k) {
  return V(a.glm() * k);
}
template <class V>
V divide(V a, float k) {
  return V(a.glm() / k);
}
template <class V>
V negate(V a) {
  return V(-a.glm());
}
// Exact comparison of components, with no tolerance. Quaternions q and -q therefore differ here
// although they stand for the same rotation.
template <class V>
bool equal(V a, V b) {
  return a == b;
}
template <class V>
float dot(V a, V b) {
  return glm::dot(a.glm(), b.glm());
}
template <class V>
float distance(V a, V b) {
  return glm::length(a.glm() - b.glm());
}
// Holds t to 0..1, so t = 1.5 ends at b; the unclamped version would go from 0 past 10 to 15.
template <class V>
V vector_lerp(V a, V b, float t) {
  t = std::clamp(t, 0.f, 1.f);
  return V(a.glm() + (b.glm() - a.glm()) * t);
}
template <class V>
V vector_lerp_unclamped(V a, V b, float t) {
  return V(a.glm() + (b.glm() - a.glm()) * t);
}
template <class V>
V component_scale(V a, V b) {
  return V(a.glm() * b.glm());
}

Vector3 cross(Vector3 a, Vector3 b) { return Vector3(glm::cross(a.glm(), b.glm())); }
// The product turns by b first, then by a.
Quaternion quat_mul(Quaternion a, Quaternion b) { return Quaternion(a.glm() * b.glm()); }
Vector3 quat_rotate(Quaternion q, Vector3 v) { return Vector3(q.glm() * v.glm()); }
Quaternion quat_euler(float x, float y, float z) { return Quaternion(euler_to_quat({x, y, z})); }
// glm::angleAxis expects a unit axis, so the caller's axis is normalised first and may have
// another length.
Quaternion quat_angle_axis(float degrees, Vector3 axis) {
  return Quaternion(glm::angleAxis(degrees / kDegrees, glm::normalize(axis.glm())));
}
Quaternion quat_identity() { return Quaternion(); }
Quaternion quat_slerp(Quaternion a, Quaternion b, float t) {
  return Quaternion(glm::slerp(a.glm(), b.glm(), std::clamp(t, 0.f, 1.f)));
}
// The absolute value treats q and -q as one rotation, and the cap at 1 keeps rounding from making
// acos return NaN. The dot product is the cosine of half the angle: the identity against a quarter
// turn gives 0.7071, so 45 degrees, doubled to 90. Both inputs need to be unit length.
float quat_angle(Quaternion a, Quaternion b) {
  const float d = std::min(std::abs(glm::dot(a.glm(), b.glm())), 1.f);
  return 2.f * std::acos(d) * kDegrees;
}
Color color_mul(Color a, Color b) { return Color(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a); }
bool color_equal(Color a, Color b) { return a == b; }

Vector3 v3_zero() { return {}; }
Vector3 v3_one() { return {1, 1, 1}; }
Vector3 v3_up() { return {0, 1, 0}; }
Vector3 v3_forward() { return {0, 0, 1}; }
Vector3 v3_right() { return {1, 0, 0}; }
Vector2 v2_zero() { return {}; }
Vector2 v2_one() { return {1, 1}; }
Color color_white() { return {1, 1, 1, 1}; }
Color color_black() { return {0, 0, 0, 1}; }
Color color_clear() { return {0, 0, 0, 0}; }

}  // namespace

float Vector2::magnitude() const { return std::sqrt(sqrMagnitude()); }
Vector2 Vector2::normalized() const { return normalized_of(*this); }
float Vector3::magnitude() const { return std::sqrt(sqrMagnitude()); }
Vector3 Vector3::normalized() const { return normalized_of(*this); }
Vector3 Quaternion::eulerAngles() const { return Vector3(quat_to_euler(glm())); }
Quaternion Quaternion::inverse() const { return Quaternion(glm::inverse(glm())); }

glm::quat euler_to_quat(glm::vec3 degrees) {
  const glm::vec3 r = degrees / kDegrees;
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  // The rightmost factor acts first. quat_to_euler reads its angles from a matrix of this same
  // order, so the two must change together.
  return qy * qx * qz;
}

glm::vec3 quat_to_euler(glm::quat rotation) {
  // With M = Ry Rx Rz: M12 = -sin x, M10/M11 give z, M02/M22 give y (row, column).
  const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  // glm stores matrices by column, so the indices are swapped to allow the usual row, column
  // notation.
  auto at = [&](int row, int col) { return m[col][row]; };
  // Rounding can push the sine slightly past 1, where asin would return NaN.
  const float sx = std::clamp(-at(1, 2), -1.f, 1.f);
  float x = std::asin(sx), y, z;
  // Within about a quarter of a degree of straight up or down, cos x is close to 0. Both arguments
  // of each atan2 below are scaled by it, so they would be mostly rounding noise.
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {  // gimbal lock: put the whole turn in y
    // Here y and z turn about the same line, and just their difference (x at 90) or sum (x at 270)
    // can be recovered. Angles (90, 50, 20) read back as (90, 30, 0), the same rotation.
    y = std::atan2(-at(2, 0), at(0, 0));
    z = 0;
  }
  // asin stays within -90..90, so x ends up in 0..90 or from 270 up. Angles set outside that come
  // back as an equivalent triple: (120, 0, 0) reads as (60, 180, 180).
  return {wrap_degrees(x * kDegrees), wrap_degrees(y * kDegrees), wrap_degrees(z * kDegrees)};
}

Color32::Color32(const Color& c) {
  // Clamping comes before the narrowing cast, since 1.2 * 255 = 306 would wrap to 50 in eight
  // bits. lround takes halves away from zero, so 0.5 becomes 128.
  const auto to8 = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
  r = to8(c.r), g = to8(c.g), b = to8(c.b), a = to8(c.a);
}

// With a unit direction, GetPoint's distance is a true length: direction (0, 0, 2) is stored as
// (0, 0, 1), and GetPoint(3) lies 3 units from the origin. A direction too short to normalise
// becomes zero, and GetPoint then returns the origin.
Ray::Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.normalized()) {}

Vector3 Ray::GetPoint(float distance) const { return Vector3(origin.glm() + direction.glm() * distance); }

}  // namespace engine

using engine::Color;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

// Expands inside a VUSK_CLASS body, where `type` is the class being registered. The last line has
// no semicolon because the use supplies it.
#define VUSK_VECTOR_OPS(V)                                         \
  type.method("__add", &engine::add<V>);                           \
  type.method("__sub", &engine::sub<V>);                           \
  type.method("__mul", &engine::scale<V>);                         \
  type.method("__div", &engine::divide<V>);                        \
  type.method("__unm", &engine::negate<V>);                        \
  type.method("__eq", &engine::equal<V>);                          \
  type.method("Dot", &engine::dot<V>);                             \
  type.method("Distance", &engine::distance<V>);                   \
  type.method("Lerp", &engine::vector_lerp<V>);                    \
  type.method("LerpUnclamped", &engine::vector_lerp_unclamped<V>); \
  type.method("Scale", &engine::component_scale<V>)

VUSK_CLASS(engine::Vector2, void) {
  type.constructor<float, float>().defaults(0.f, 0.f);
  type.field("x", &Self::x);
  type.field("y", &Self::y);
  type.property("magnitude", &Self::magnitude);
  type.property("sqrMagnitude", &Self::sqrMagnitude);
  type.property("normalized", &Self::normalized);
  type.static_property("zero", &engine::v2_zero);
  type.static_property("one", &engine::v2_one);
  VUSK_VECTOR_OPS(Vector2);
}

VUSK_CLASS(engine::Bounds, void) {
  // The second argument is the full size, while the extents field holds half of it: a size of (2,
  // 4, 6) gives extents (1, 2, 3).
  type.constructor<engine::Vector3, engine::Vector3>();
  type.field("center", &Self::center);
  type.field("extents", &Self::extents);
  type.property("size", &Self::size);
  type.property("min", &Self::min);
  type.property("max", &Self::max);
}

// Field order matters: JsonStack fills a record from an array in the order of registration, so [1,
// 2, 3] means x, y, z.
VUSK_CLASS(engine::Vector3, void) {
  type.constructor<float, float, float>().defaults(0.f, 0.f, 0.f);
  type.field("x", &Self::x);
  type.field("y", &Self::y);
  type.field("z", &Self::z);
  type.property("magnitude", &Self::magnitude);
  type.property("sqrMagnitude", &Self::sqrMagnitude);
  type.property("normalized", &Self::normalized);
  type.static_property("zero", &engine::v3_zero);
  type.static_property("one", &engine::v3_one);
  type.static_property("up", &engine::v3_up);
  type.static_property("forward", &engine::v3_forward);
  type.static_property("right", &engine::v3_right);
  type.method("Cross", &engine::cross);
  VUSK_VECTOR_OPS(Vector3);
}

VUSK_CLASS(engine::Vector4, void) {
  type.constructor<float, float, float, float>().defaults(0.f, 0.f, 0.f, 0.f);
  type.field("x", &Self::x);
  type.field("y", &Self::y);
  type.field("z", &Self::z);
  type.field("w", &Self::w);
  VUSK_VECTOR_OPS(Vector4);
}

VUSK_CLASS(engine::Quaternion, void) {
  // Leaving out all the arguments gives the identity. The order is x, y, z, w, whereas the
  // glm::quat constructor used in glm() takes w first.
  type.constructor<float, float, float, float>().defaults(0.f, 0.f, 0.f, 1.f);
  type.field("x", &Self::x);
  type.field("y", &Self::y);
  type.field("z", &Self::z);
  type.field("w", &Self::w);
  type.property("eulerAngles", &Self::eulerAngles);
  type.static_property("identity", &engine::quat_identity);
  // Both products share one name and differ in the second operand: a quaternion combines
  // rotations, a Vector3 is rotated.
  type.method("__mul", &engine::quat_mul);
  type.method("__mul", &engine::quat_rotate);
  type.method("__eq", &engine::equal<Quaternion>);
  type.method("Euler", &engine::quat_euler);
  type.method("AngleAxis", &engine::quat_angle_axis);
  type.method("Slerp", &engine::quat_slerp);
  type.method("Angle", &engine::quat_angle);
  type.method("Inverse", &Self::inverse);
}

VUSK_CLASS(engine::Color, void) {
  // One default for four parameters, as in the C++ constructor, where alpha alone may be left out.
  type.constructor<float, float, float, float>().defaults(1.f);
  type.field("r", &Self::r);
  type.field("g", &Self::g);
  type.field("b", &Self::b);
  type.field("a", &Self::a);
  type.static_property("white", &engine::color_white);
  type.static_property("black", &engine::color_black);
  type.static_property("clear", &engine::color_clear);
  type.method("Lerp", &engine::color_lerp);
  type.method("__mul", &engine::color_mul);
  type.method("__eq", &engine::color_equal);
}

VUSK_CLASS(engine::Color32, void) {
  type.constructor<uint8_t, uint8_t, uint8_t, uint8_t>().defaults(uint8_t{255});
  type.field("r", &Self::r);
  type.field("g", &Self::g);
  type.field("b", &Self::b);
  type.field("a", &Self::a);
}

VUSK_CLASS(engine::Rect, void) {
  type.constructor<float, float, float, float>().defaults(0.f, 0.f, 0.f, 0.f);
  type.field("x", &Self::x);
  type.field("y", &Self::y);
  type.field("width", &Self::width);
  type.field("height", &Self::height);
  // The getters from here to size compute from the four fields, so they follow changes to them. A
  // Rect(1, 2, 4, 6) has xMax 5, yMax 8 and center (3, 5).
  type.property("xMin", &Self::xMin);
  type.property("yMin", &Self::yMin);
  type.property("xMax", &Self::xMax);
  type.property("yMax", &Self::yMax);
  type.property("center", &Self::center);
  type.property("size", &Self::size);
  type.method("Contains", &Self::Contains);
}

VUSK_CLASS(engine::Ray, void) {
  type.constructor<engine::Vector3, engine::Vector3>();
  type.field("origin", &Self::origin);
  type.field("direction", &Self::direction);
  type.method("GetPoint", &Self::GetPoint);
}

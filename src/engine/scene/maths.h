#pragma once
// The value classes scripts construct for geometry and colour, convertible to and from glm.
#include <algorithm>
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

struct Vector2 {
  using IsReflectedValue = void;
  float x = 0, y = 0;
  Vector2() = default;
  Vector2(float x_, float y_) : x(x_), y(y_) {}
  explicit Vector2(glm::vec2 v) : x(v.x), y(v.y) {}
  glm::vec2 glm() const { return {x, y}; }
  float magnitude() const;
  float sqrMagnitude() const { return x * x + y * y; }
  Vector2 normalized() const;
  friend bool operator==(const Vector2&, const Vector2&) = default;
};

struct Vector3 {
  using IsReflectedValue = void;
  float x = 0, y = 0, z = 0;
  Vector3() = default;
  Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  explicit Vector3(glm::vec3 v) : x(v.x), y(v.y), z(v.z) {}
  glm::vec3 glm() const { return {x, y, z}; }
  float magnitude() const;
  float sqrMagnitude() const { return x * x + y * y + z * z; }
  Vector3 normalized() const;
  friend bool operator==(const Vector3&, const Vector3&) = default;
};

struct Vector4 {
  using IsReflectedValue = void;
  float x = 0, y = 0, z = 0, w = 0;
  Vector4() = default;
  Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  explicit Vector4(glm::vec4 v) : x(v.x), y(v.y), z(v.z), w(v.w) {}
  glm::vec4 glm() const { return {x, y, z, w}; }
  friend bool operator==(const Vector4&, const Vector4&) = default;
};

/// A rotation; the default is the identity.
struct Quaternion {
  using IsReflectedValue = void;
  float x = 0, y = 0, z = 0, w = 1;
  Quaternion() = default;
  Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  explicit Quaternion(glm::quat q) : x(q.x), y(q.y), z(q.z), w(q.w) {}
  glm::quat glm() const { return glm::quat(w, x, y, z); }
  Vector3 eulerAngles() const;
  Quaternion inverse() const;
  friend bool operator==(const Quaternion&, const Quaternion&) = default;
};

/// Linear colour with components from 0 to 1; alpha defaults to opaque.
struct Color {
  using IsReflectedValue = void;
  float r = 0, g = 0, b = 0, a = 1;
  Color() = default;
  Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  friend bool operator==(const Color&, const Color&) = default;
  glm::vec4 glm() const { return {r, g, b, a}; }
};

/// 8-bit colour, as vertices carry it.
struct Color32 {
  using IsReflectedValue = void;
  uint8_t r = 0, g = 0, b = 0, a = 255;
  Color32() = default;
  Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}
  /// Each channel clamped to 0..1, times 255, rounded.
  explicit Color32(const Color& c);
  Color color() const { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }
  friend bool operator==(const Color32&, const Color32&) = default;
};

/// A rectangle by its lower-left corner and size.
struct Rect {
  using IsReflectedValue = void;
  float x = 0, y = 0, width = 0, height = 0;
  Rect() = default;
  Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 center() const { return {x + width / 2, y + height / 2}; }
  Vector2 size() const { return {width, height}; }
  /// Inclusive of the lower edges, exclusive of the upper ones.
  bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

/// A half-line; the direction is kept normalised.
struct Ray {
  using IsReflectedValue = void;
  Vector3 origin, direction{0, 0, 1};
  Ray() = default;
  Ray(Vector3 origin_, Vector3 direction_);
  Vector3 GetPoint(float distance) const;
  friend bool operator==(const Ray&, const Ray&) = default;
};

/// An axis-aligned box by its centre and half-size.
struct Bounds {
  using IsReflectedValue = void;
  Vector3 center, extents;
  Bounds() = default;
  Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size.x / 2, size.y / 2, size.z / 2) {}
  Vector3 size() const { return {extents.x * 2, extents.y * 2, extents.z * 2}; }
  Vector3 min() const { return {center.x - extents.x, center.y - extents.y, center.z - extents.z}; }
  Vector3 max() const { return {center.x + extents.x, center.y + extents.y, center.z + extents.z}; }
  friend bool operator==(const Bounds&, const Bounds&) = default;
};

/// Euler angles in degrees, applied about z, then x, then y (q = y * x * z). Read-back gives each
/// angle in [0, 360).
/// From `from` to `to` by t; t outside 0..1 goes beyond them.
inline float lerp_unclamped(float from, float to, float t) { return from + (to - from) * t; }
/// From `from` to `to` by t, with t held to 0..1.
inline float lerp_clamped(float from, float to, float t) {
  return from + (to - from) * std::clamp(t, 0.f, 1.f);
}

glm::quat euler_to_quat(glm::vec3 degrees);
glm::vec3 quat_to_euler(glm::quat rotation);

}  // namespace engine

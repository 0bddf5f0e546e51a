#pragma once
// The vertex of every UI mesh: what graphics build, mesh effects edit and the canvas draws.
#include <glm/glm.hpp>

#include "engine/scene/maths.h"

namespace engine {

struct UIVertex {
  using IsReflectedValue = void;
  glm::vec3 position{0};
  glm::vec3 normal{0, 0, -1};
  glm::vec4 tangent{1, 0, 0, -1};
  Color32 color{255, 255, 255, 255};
  glm::vec2 uv0{0}, uv1{0}, uv2{0}, uv3{0};
  friend bool operator==(const UIVertex&, const UIVertex&) = default;

  // Script-facing forms.
  Vector3 get_position() const { return Vector3(position); }
  void put_position(Vector3 v) { position = v.glm(); }
  Vector3 get_normal() const { return Vector3(normal); }
  void put_normal(Vector3 v) { normal = v.glm(); }
  Vector4 get_tangent() const { return Vector4(tangent); }
  void put_tangent(Vector4 v) { tangent = v.glm(); }
  Color32 get_color() const { return color; }
  void put_color(Color32 c) { color = c; }
  Vector2 get_uv0() const { return Vector2(uv0); }
  void put_uv0(Vector2 v) { uv0 = v.glm(); }
  Vector2 get_uv1() const { return Vector2(uv1); }
  void put_uv1(Vector2 v) { uv1 = v.glm(); }
  Vector2 get_uv2() const { return Vector2(uv2); }
  void put_uv2(Vector2 v) { uv2 = v.glm(); }
  Vector2 get_uv3() const { return Vector2(uv3); }
  void put_uv3(Vector2 v) { uv3 = v.glm(); }
};

}  // namespace engine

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
};

}  // namespace engine

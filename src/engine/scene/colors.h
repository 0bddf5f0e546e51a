#pragma once
// Colour arithmetic shared by the engine's value classes and the client.
#include <algorithm>

#include "engine/scene/maths.h"

namespace engine {

/// a + (b - a) * t, component by component, with t limited to 0..1.
inline Color color_lerp(Color a, Color b, float t) {
  t = std::clamp(t, 0.f, 1.f);
  return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}

}  // namespace engine

/*
 * Draws every number from the one engine_, so a seed fixes the sequence and each call advances it.
 */
#include "engine/random/random.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

int32_t Random::Range(int32_t min, int32_t max) {
  if (max <= min) return min;
  // The distribution includes both ends, hence the -1: Range(0, 3) yields 0, 1 or 2.
  return std::uniform_int_distribution<int64_t>(min, int64_t{max} - 1)(engine_);
}

float Random::value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(engine_); }

glm::vec3 Random::onUnitSphere() {
  // Normal deviates point every way alike.
  std::normal_distribution<float> normal;
  for (;;) {
    const glm::vec3 v{normal(engine_), normal(engine_), normal(engine_)};
    const float length = glm::length(v);
    if (length > 1e-6f) return v / length;
  }
}

// Volume grows with the cube of the radius, so the cube root spreads points evenly: a draw of
// 0.125 gives radius 0.5.
glm::vec3 Random::insideUnitSphere() { return onUnitSphere() * std::cbrt(value()); }

}  // namespace engine

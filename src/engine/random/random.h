#pragma once
// The engine's seedable random generator; the process's one is Current<Random>.
#include <cstdint>
#include <random>

#include <glm/vec3.hpp>

#include "engine/current.h"

namespace engine {

class Random {
 public:
  static Random& current() { return Current<Random>::get(); }
  void seed(uint32_t value) { engine_.seed(value); }
  /// Uniform in [min, max) for max > min; `min` otherwise.
  int32_t Range(int32_t min, int32_t max);
  /// Uniform in [0, 1].
  float value();
  /// Uniform in [min, max].
  float Range(float min, float max) { return min + (max - min) * value(); }
  /// A uniform point in the unit ball.
  glm::vec3 insideUnitSphere();
  /// A uniform point on the unit sphere.
  glm::vec3 onUnitSphere();

 private:
  std::mt19937 engine_{std::random_device{}()};
};

}  // namespace engine

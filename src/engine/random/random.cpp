#include "engine/random/random.h"

namespace engine {

int32_t Random::Range(int32_t min, int32_t max) {
  if (max <= min) return min;
  return std::uniform_int_distribution<int64_t>(min, int64_t{max} - 1)(engine_);
}

float Random::value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(engine_); }

}  // namespace engine

#pragma once
// World queries against the enabled colliders of active objects.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/physics/collider.h"

namespace engine {

class Physics {
 public:
  static constexpr int32_t IgnoreRaycastLayer = 1 << 2;
  static constexpr int32_t DefaultRaycastLayers = ~IgnoreRaycastLayer;
  static constexpr int32_t AllLayers = -1;
  static constexpr float kNoLimit = std::numeric_limits<float>::infinity();

  /// The acceleration particle systems fall by, times their gravity modifier.
  static inline Vector3 gravity{0, -9.81f, 0};
  /// Whether queries see trigger colliders.
  static inline bool queriesHitTriggers = true;

  /// The nearest hit within `max_distance` on the layers of `layer_mask`.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float max_distance = kNoLimit,
                      int32_t layer_mask = DefaultRaycastLayers);
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float max_distance = kNoLimit,
                      int32_t layer_mask = DefaultRaycastLayers);
  /// Every collider the ray meets, one hit each, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float max_distance = kNoLimit,
                                            int32_t layer_mask = DefaultRaycastLayers);
  static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float max_distance = kNoLimit,
                                            int32_t layer_mask = DefaultRaycastLayers);
};

}  // namespace engine

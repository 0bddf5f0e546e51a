#pragma once
// Scene-wide drawing settings that scenes and scripts change at run time: the fog.
#include "engine/scene/maths.h"

namespace engine {

/// How fog thickens with the distance d from the camera: the share of a fragment's own colour
/// that shows is (end - d) / (end - start), e^(-density d) or e^(-(density d)^2).
enum class FogMode : int32_t { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

/// The fog the stock lit and unlit shaders draw while `fog` is on; every camera draws it.
class RenderSettings {
 public:
  static inline bool fog = false;
  static inline Color fogColor{0.5f, 0.5f, 0.5f, 1};
  static inline FogMode fogMode = FogMode::ExponentialSquared;
  static inline float fogDensity = 0.01f;
  static inline float fogStartDistance = 0;
  static inline float fogEndDistance = 300;
};

}  // namespace engine

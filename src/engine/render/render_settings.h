#pragma once
// Scene-wide drawing settings that scenes and scripts change at run time: the fog.
#include "engine/scene/maths.h"

namespace engine {

/// The fog's settings. The renderer's stock shaders do not draw fog yet; scenes set these values and
/// read them back.
class RenderSettings {
 public:
  static inline bool fog = false;
  static inline Color fogColor{0.5f, 0.5f, 0.5f, 1};
  static inline float fogStartDistance = 0;
  static inline float fogEndDistance = 300;
};

}  // namespace engine

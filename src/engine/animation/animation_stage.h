#pragma once
// The frame's animation stage: players that are on, advanced after Update, the component steps and
// the tweens, and before LateUpdate, the render callbacks (the canvas) and rendering.
#include "engine/scene/component.h"

namespace engine {

class AnimationStage {
 public:
  using Step = void (*)(Component& player, float seconds);
  /// From OnEnable to OnDisable; joining twice is one entry.
  static void join(Component& player, Step step);
  static void leave(Component& player);
  /// Every joined player, in the order they joined, by the frame's scaled time. A player that a
  /// step turns off is not advanced later in the same run; one that joins waits for the next.
  static void run(float seconds);
};

}  // namespace engine

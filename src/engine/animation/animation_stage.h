#pragma once
// The frame's animation stage: players that are on, advanced after Update, the component steps and
// the tweens, and before LateUpdate, the render callbacks (the canvas) and rendering.
#include <cstdint>

#include "engine/scene/component.h"

namespace engine {

/// Bands run in this order each frame, so that what poses from another player's result (a skeleton
/// that follows an animator, a timeline that drives clips) sees this frame's values.
enum class AnimationBand : int32_t { Players = 0, Directors = 1, Skeletons = 2 };

class AnimationStage {
 public:
  using Step = void (*)(Component& player, float seconds);
  /// From OnEnable to OnDisable; joining twice is one entry.
  static void join(Component& player, Step step, AnimationBand band = AnimationBand::Players);
  static void leave(Component& player);
  /// Every joined player, band by band and within a band in the order they joined, by the frame's
  /// scaled time. A player that a step turns off is not advanced later in the same run; one that
  /// joins waits for the next.
  static void run(float seconds);
};

}  // namespace engine

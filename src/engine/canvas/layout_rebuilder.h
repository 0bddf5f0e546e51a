#pragma once
// Layout passes over a tree of rectangles.
#include "engine/scene/rect_transform.h"

namespace engine {

class LayoutRebuilder {
 public:
  /// Queues the topmost layout group above `rect` (or `rect` itself when it has a controller) for
  /// the next rebuild.
  static void MarkLayoutForRebuild(RectTransform& rect);
  /// Runs the layout of the tree at `rect` now.
  static void ForceRebuildLayoutImmediate(RectTransform* rect);
  /// Sizes bottom up, then controllers top down: horizontal for the tree, then vertical.
  static void Rebuild(RectTransform& root);
};

}  // namespace engine

#pragma once
// Centring a scroll view on a point of its content, and reading the point at its middle.
#include "engine/canvas/scroll_rect.h"

namespace VUSK::UI {

class ScrollRectExtention {
 public:
  /// Scrolls so that the content's x `position`, measured from its left edge, is at the middle of
  /// the viewport, as far as the content reaches. A position that is not a number is logged and
  /// changes nothing.
  static void ExtCenterPositionHorizontal(engine::ScrollRect* scroll, float position);
  /// The same for the content's y `position`, measured down from its top edge.
  static void ExtCenterPositionVertical(engine::ScrollRect* scroll, float position);
  static float ExtGetMiddlePositionHorizontal(engine::ScrollRect* scroll);
  static float ExtGetMiddlePositionVertical(engine::ScrollRect* scroll);
};

}  // namespace VUSK::UI

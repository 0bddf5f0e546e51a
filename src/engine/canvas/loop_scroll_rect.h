#pragma once
// The base of the recycling lists: a scroll view whose vertical position runs from the list's
// start (0, the top) to its end (1, the bottom), and past 1 while the list is pulled beyond its end.
#include "engine/canvas/scroll_rect.h"

namespace engine {

class LoopScrollRect : public ScrollRect {
 protected:
  float normalized(int axis) const override;
  void SetNormalizedPosition(float value, int axis) override;
};

}  // namespace engine

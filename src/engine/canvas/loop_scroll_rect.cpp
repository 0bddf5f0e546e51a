#include "engine/canvas/loop_scroll_rect.h"

#include "reflect/builder.h"

namespace engine {

float LoopScrollRect::normalized(int axis) const {
  const float plain = ScrollRect::normalized(axis);
  return axis == 1 ? 1 - plain : plain;
}

void LoopScrollRect::SetNormalizedPosition(float value, int axis) {
  ScrollRect::SetNormalizedPosition(axis == 1 ? 1 - value : value, axis);
}

}  // namespace engine

VUSK_CLASS(engine::LoopScrollRect, engine::ScrollRect) {}

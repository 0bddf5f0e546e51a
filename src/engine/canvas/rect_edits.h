#pragma once
// Rectangle writes for code that places views every frame: each setter writes only when the value
// differs, since every write dirties the layout and the canvas.
#include "engine/scene/rect_transform.h"

namespace engine::rect_edits {

inline void set_anchors(RectTransform& rect, glm::vec2 min, glm::vec2 max, glm::vec2 pivot) {
  if (rect.anchor_min() != min) rect.set_anchor_min(min);
  if (rect.anchor_max() != max) rect.set_anchor_max(max);
  if (rect.pivot() != pivot) rect.set_pivot(pivot);
}

inline void set_position(RectTransform& rect, glm::vec2 position) {
  if (rect.anchored_position() != position) rect.set_anchored_position(position);
}

inline void set_size_along(RectTransform& rect, int axis, float size) {
  glm::vec2 delta = rect.size_delta();
  if (delta[axis] == size) return;
  delta[axis] = size;
  rect.set_size_delta(delta);
}

}  // namespace engine::rect_edits

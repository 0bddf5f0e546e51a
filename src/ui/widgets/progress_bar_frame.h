#pragma once
// What the progress bars share: the clamp of a progress, a length along one axis of a rectangle,
// and the off-and-on switch that makes the engine rebuild a resized sliced mesh.
#include <algorithm>

#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"

namespace VUSK::UI::progress_bar {

inline float clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

/// Sets the size along the width (or the height) and keeps the other axis.
inline void set_length(engine::RectTransform& rect, bool along_width, float length) {
  glm::vec2 size = rect.size_delta();
  (along_width ? size.x : size.y) = length;
  rect.set_size_delta(size);
}

inline void set_length(engine::Transform* transform, bool along_width, float length) {
  if (engine::RectTransform* rect = transform ? transform->as_rect() : nullptr)
    set_length(*rect, along_width, length);
}

/// Deactivates and reactivates the object when the switch is on.
inline void redraw(bool enabled, engine::SceneObject* object) {
  if (!enabled || !object) return;
  object->SetActive(false);
  object->SetActive(true);
}

}  // namespace VUSK::UI::progress_bar

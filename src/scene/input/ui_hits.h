#pragma once
// What the UI holds under a finger, as the touch handlers of the card table and the story map both
// ask it: the hits of the current event system, and the top canvas among them.
#include <string>
#include <vector>

#include "engine/canvas/canvas.h"
#include "engine/input/event_data.h"
#include "engine/input/input.h"
#include "engine/scene/transform.h"

namespace ui_hits {

/// Every UI element under the position, nearest first; false without a current event system.
bool raycast(engine::Vector2 position, std::vector<engine::RaycastResult>& hits);

/// The canvases of the hits on the UI layers (UI, UIAlways, CustomUI), each once, topmost first:
/// highest sorting layer, then highest order. The name of the first one's object, or "".
std::string top_canvas_name(const std::vector<engine::RaycastResult>& hits,
                            std::vector<reflect::Ref<engine::Canvas>>& canvases);

/// The nearest canvas on `t` or its ancestors.
reflect::Ref<engine::Canvas> nearest_canvas(engine::Transform* t);

/// The touch's movement scaled to this frame's length.
engine::Vector2 fixed_touch_delta(const engine::Touch& touch);

}  // namespace ui_hits

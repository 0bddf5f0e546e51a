#pragma once
// The raycaster of a canvas: which of its graphics lie under a pointer, top first.
#include <vector>

#include "engine/input/event_data.h"

namespace engine {

class Canvas;
class Graphic;

/// Hits every raycast target of its canvas (down to nested canvases with a raycaster of their own)
/// whose rectangle holds the point and whose Raycast agrees; empty meshes count. Results carry the
/// canvas's sorting layer and order and the graphic's depth, deepest first.
class GraphicRaycaster : public BaseRaycaster {
 public:
  /// Skips graphics that face away from the camera. Off by default: a card turned half a turn about
  /// its vertical axis still takes touches.
  bool m_IgnoreReversedGraphics = false;

  void Raycast(const PointerEventData& data, std::vector<RaycastResult>& hits) override;
  reflect::Ref<Camera> eventCamera() const override;
  int32_t sortOrderPriority() const override;
  int32_t renderOrderPriority() const override;
  /// The raycaster on the root canvas, when it has one.
  const BaseRaycaster* rootRaycaster() const override;

  /// The hits at a screen point, deepest first.
  void raycast_at(Vector2 screen_point, std::vector<RaycastResult>& hits);
  std::vector<RaycastResult> RaycastAll(Vector2 screen_point);

 private:
  Canvas* canvas() const;
  std::vector<RaycastResult> found_;
};

}  // namespace engine

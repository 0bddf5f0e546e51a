#pragma once
// Images whose clickable area is a polygon; the empty one draws nothing and only catches clicks.
#include <vector>

#include "engine/canvas/image.h"
#include "engine/physics/collider_2d.h"

/// With a polygon of at least one point, a click counts only inside it; without, the whole
/// rectangle counts, as for any image.
class UIPolygonImage : public engine::Image, public engine::ICanvasRaycastFilter {
 public:
  reflect::Ref<engine::PolygonCollider2D> polygon;

  void SetPolygonPos(const std::vector<engine::Vector2>& points);
  /// The polygon becomes a trigger around the rectangle, grown by 0.1 on every side.
  void ResetPolygonPos();

  bool IsRaycastLocationValid(engine::Vector2 screen_point, const engine::Camera* event_camera) override;
};

class UIPolygonEmptyImage final : public UIPolygonImage {
 protected:
  void OnPopulateMesh(engine::VertexHelper& vh) override;
};

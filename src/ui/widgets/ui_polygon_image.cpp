/*
 * Narrows the clicks an image accepts to a polygon collider, whose points are either handed in or
 * reset to the image's own rectangle; without a collider both setters do nothing.
 */
#include "ui/widgets/ui_polygon_image.h"

#include "engine/canvas/rect_transform_utility.h"
#include "engine/canvas/vertex_helper.h"
#include "reflect/builder.h"

void UIPolygonImage::SetPolygonPos(const std::vector<engine::Vector2>& points) {
  if (polygon) polygon->points = points;
}

void UIPolygonImage::ResetPolygonPos() {
  if (!polygon) return;
  polygon->isTrigger = true;
  const glm::vec2 size = rectTransform().size();
  // A 100 x 40 rectangle gives x of ±50.1 and y of ±20.1, the corners listed in order around the
  // edge.
  const float w = size.x / 2 + 0.1f, h = size.y / 2 + 0.1f;
  polygon->points = {{-w, -h}, {w, -h}, {w, h}, {-w, h}};
}

bool UIPolygonImage::IsRaycastLocationValid(engine::Vector2 screen_point,
                                            const engine::Camera* event_camera) {
  if (!polygon || polygon->points.empty()) return true;
  // The collider is tested with a world position, so the screen point is first projected onto the
  // rectangle's plane; a point that cannot be projected is no hit.
  engine::Vector3 world;
  if (!engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(&rectTransform(), screen_point,
                                                                        event_camera, world))
    return false;
  return polygon->OverlapPoint(engine::Vector2(world.x, world.y));
}

void UIPolygonEmptyImage::OnPopulateMesh(engine::VertexHelper& vh) { vh.Clear(); }

VUSK_CLASS(UIPolygonImage, engine::Image) {
  type.field("polygon", &Self::polygon);
  type.method("SetPolygonPos", &Self::SetPolygonPos);
  type.method("ResetPolygonPos", &Self::ResetPolygonPos);
}

VUSK_CLASS(UIPolygonEmptyImage, UIPolygonImage) {}

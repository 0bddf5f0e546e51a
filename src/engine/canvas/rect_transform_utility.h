#pragma once
// Conversions between screen points and UI rectangles. A null camera means an overlay canvas, whose
// world space is the screen in pixels.
#include <optional>

#include "engine/render/camera.h"
#include "engine/scene/rect_transform.h"

namespace engine {

class RectTransformUtility {
 public:
  /// Where the ray through the screen point meets the rectangle's plane, in world space; none when
  /// it runs parallel to it.
  static std::optional<glm::vec3> screen_to_world(const RectTransform& rect, Vector2 screen_point,
                                                  const Camera* camera);
  static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screen_point,
                                                 const Camera* camera, Vector3& world_point);
  static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screen_point,
                                                 const Camera* camera, Vector2& local_point);
  static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screen_point,
                                           const Camera* camera);
  /// The world point on the screen; without a camera its x and y.
  static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 world_point);
  /// The box around `child` and every active rectangle below it, in the local space of `root`.
  static Bounds CalculateRelativeRectTransformBounds(const Transform& root, const Transform& child);
  static Bounds CalculateRelativeRectTransformBounds(const Transform& root) {
    return CalculateRelativeRectTransformBounds(root, root);
  }
  /// The rectangle with its world corners snapped to whole pixels, back in local space.
  static Rect PixelAdjustRect(const RectTransform& rect, const Camera* camera);
};

}  // namespace engine

#pragma once
// Reading the sizes the layout elements of an object report.
#include <cstdint>

#include "engine/canvas/layout_element.h"
#include "engine/scene/rect_transform.h"

namespace engine {

class LayoutUtility {
 public:
  static float GetMinSize(const RectTransform* rect, int32_t axis);
  static float GetPreferredSize(const RectTransform* rect, int32_t axis);
  static float GetFlexibleSize(const RectTransform* rect, int32_t axis);
  static float GetMinWidth(const RectTransform* rect);
  static float GetPreferredWidth(const RectTransform* rect);
  static float GetFlexibleWidth(const RectTransform* rect);
  static float GetMinHeight(const RectTransform* rect);
  static float GetPreferredHeight(const RectTransform* rect);
  static float GetFlexibleHeight(const RectTransform* rect);
  /// The winning value of `property` among the active elements of the object, or `fallback`.
  static float GetLayoutProperty(const RectTransform* rect, float (ILayoutElement::*property)() const,
                                 float fallback);

  /// Sets the size along an axis (0 x, 1 y) for the anchors the rectangle has now.
  static void SetSizeWithCurrentAnchors(RectTransform& rect, int32_t axis, float size);
  /// The parent rectangle's size; zero under a plain transform.
  static glm::vec2 parent_size(const RectTransform& rect);
};

}  // namespace engine

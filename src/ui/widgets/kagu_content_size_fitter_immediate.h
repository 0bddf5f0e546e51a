#pragma once
// The size a content-size fitter would give its rectangle, measured on the spot.
#include "engine/canvas/layout_fitters.h"
#include "engine/scene/component.h"
#include "engine/scene/maths.h"
#include "engine/scene/rect_transform.h"

namespace VUSK::UI {

class KAGUContentSizeFitterImmediate final : public engine::Component {
 public:
  /// Rebuilds the layout under the own rectangle now, then reads its minimum size on an axis the
  /// fitter fits to the minimum and its preferred size on the others; zero without a rectangle.
  engine::Vector2 GetPreferredSize();

  reflect::Ref<engine::RectTransform> m_Rect;
  reflect::Ref<engine::ContentSizeFitter> m_ContentSizeFitter;
};

}  // namespace VUSK::UI

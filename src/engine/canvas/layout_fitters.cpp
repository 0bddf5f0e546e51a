/*
 * Two ways of sizing a rectangle. The content fitter queues a rebuild and sets its size when the
 * layout pass calls fit for an axis, while the aspect fitter changes the rectangle at once in
 * UpdateRect. Setters return early on an unchanged value, which saves needless rebuilds.
 */
#include "engine/canvas/layout_fitters.h"

#include <algorithm>

#include "engine/canvas/layout_rebuilder.h"
#include "engine/canvas/layout_utility.h"

namespace engine {

void ContentSizeFitter::set_horizontalFit(FitMode mode) {
  if (mode == m_HorizontalFit) return;
  m_HorizontalFit = mode;
  SetDirty();
}

void ContentSizeFitter::set_verticalFit(FitMode mode) {
  if (mode == m_VerticalFit) return;
  m_VerticalFit = mode;
  SetDirty();
}

void ContentSizeFitter::SetDirty() {
  if (!isActiveAndEnabled()) return;
  if (auto* rect = dynamic_cast<RectTransform*>(get_transform()))
    LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

void ContentSizeFitter::fit(int axis) {
  const FitMode mode = axis == 0 ? m_HorizontalFit : m_VerticalFit;
  // An unconstrained axis keeps whatever size it has.
  if (mode == FitMode::Unconstrained) return;
  RectTransform& rect = transform().upgrade();
  const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(&rect, axis)
                                              : LayoutUtility::GetPreferredSize(&rect, axis);
  LayoutUtility::SetSizeWithCurrentAnchors(rect, axis, size);
}

void AspectRatioFitter::set_aspectMode(AspectMode mode) {
  if (mode == m_AspectMode) return;
  m_AspectMode = mode;
  UpdateRect();
}

void AspectRatioFitter::set_aspectRatio(float ratio) {
  // The lower bound keeps the divisions by the ratio in UpdateRect away from zero.
  ratio = std::max(ratio, 0.001f);
  if (ratio == m_AspectRatio) return;
  m_AspectRatio = ratio;
  UpdateRect();
}

void AspectRatioFitter::UpdateRect() {
  // Resizing below can report a dimension change, which calls this method again; updating_ stops
  // that recursion.
  if (!isActiveAndEnabled() || updating_) return;
  updating_ = true;
  RectTransform& rect = transform().upgrade();
  const float ratio = m_AspectRatio;
  switch (m_AspectMode) {
    case AspectMode::None:
      break;
    case AspectMode::HeightControlsWidth:
      LayoutUtility::SetSizeWithCurrentAnchors(rect, 0, rect.size().y * ratio);
      break;
    case AspectMode::WidthControlsHeight:
      LayoutUtility::SetSizeWithCurrentAnchors(rect, 1, rect.size().x / ratio);
      break;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
      // Stretched over the whole parent, so size_delta is the difference from the parent's size.
      if (rect.anchor_min() != glm::vec2(0)) rect.set_anchor_min(glm::vec2(0));
      if (rect.anchor_max() != glm::vec2(1)) rect.set_anchor_max(glm::vec2(1));
      if (rect.anchored_position() != glm::vec2(0)) rect.set_anchored_position(glm::vec2(0));
      const glm::vec2 parent = LayoutUtility::parent_size(rect);
      // Parent 200 by 100, ratio 1: fitting takes the second branch, delta.x is -100 and the
      // result 100 by 100. Enveloping takes the first, delta.y is 100 and the result 200 by 200.
      glm::vec2 delta{0};
      // Fit: the short side of the parent decides; envelope: the long one, overhanging the other.
      if ((parent.y * ratio < parent.x) != (m_AspectMode == AspectMode::FitInParent))
        delta.y = parent.x / ratio - parent.y;
      else
        delta.x = parent.y * ratio - parent.x;
      if (delta != rect.size_delta()) rect.set_size_delta(delta);
      break;
    }
  }
  updating_ = false;
}

}  // namespace engine

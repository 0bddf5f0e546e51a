/*
 * Measures on demand the size that a content size fitter would give the rectangle of its own
 * object. Both references are looked up at first use and kept; a forced rebuild then brings the
 * layout up to date before each axis is read by its fit mode.
 */
#include "ui/widgets/kagu_content_size_fitter_immediate.h"

#include "engine/canvas/layout_rebuilder.h"
#include "engine/canvas/layout_utility.h"
#include "engine/scene/scene_object.h"
#include "reflect/builder.h"

namespace VUSK::UI {

engine::Vector2 KAGUContentSizeFitterImmediate::GetPreferredSize() {
  if (!m_Rect) m_Rect = reflect::Ref<engine::RectTransform>(transform().as_rect());
  if (!m_ContentSizeFitter) m_ContentSizeFitter = object()->GetComponent<engine::ContentSizeFitter>();
  if (!m_Rect) return {};
  // Must come before the measuring, or a child changed earlier in this frame could still count
  // with its old size.
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(m_Rect.get());
  using Fit = engine::ContentSizeFitter::FitMode;
  // Every mode other than MinSize reads as the preferred size.
  const auto measure = [&](int32_t axis, Fit fit) {
    return fit == Fit::MinSize ? engine::LayoutUtility::GetMinSize(m_Rect.get(), axis)
                               : engine::LayoutUtility::GetPreferredSize(m_Rect.get(), axis);
  };
  // Without a fitter both axes read as preferred.
  const Fit across = m_ContentSizeFitter ? m_ContentSizeFitter->horizontalFit() : Fit::PreferredSize;
  const Fit down = m_ContentSizeFitter ? m_ContentSizeFitter->verticalFit() : Fit::PreferredSize;
  return {measure(0, across), measure(1, down)};
}

}  // namespace VUSK::UI

VUSK_CLASS(VUSK::UI::KAGUContentSizeFitterImmediate, engine::Component) {
  type.field("m_Rect", &Self::m_Rect).hidden();
  type.field("m_ContentSizeFitter", &Self::m_ContentSizeFitter).hidden();
  type.method("GetPreferredSize", &Self::GetPreferredSize);
}

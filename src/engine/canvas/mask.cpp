/*
 * Implements two UI masks and their pointer filters. Mask acts through the graphic on its own
 * object: a state change marks that graphic's material dirty. RectMask2D instead computes its
 * padded rectangle on demand and uses it both for clipping and for hit tests. Both filters accept
 * every point while their component is inactive.
 */
#include "engine/canvas/mask.h"

#include <algorithm>

#include "engine/canvas/rect_transform_utility.h"
#include "engine/scene/scene_object.h"

namespace engine {

void Mask::set_showMaskGraphic(bool show) {
  if (show == m_ShowMaskGraphic) return;
  m_ShowMaskGraphic = show;
  if (Graphic* g = graphic()) g->SetMaterialDirty();
}

Graphic* Mask::graphic() const { return object() ? object()->GetComponent<Graphic>().get() : nullptr; }

bool Mask::MaskEnabled() const {
  const Graphic* g = graphic();
  return isActiveAndEnabled() && g && g->isActiveAndEnabled();
}

bool Mask::IsRaycastLocationValid(Vector2 screen_point, const Camera* event_camera) {
  if (!isActiveAndEnabled()) return true;
  // The object needs a RectTransform here: otherwise the cast gives null, which the utility
  // answers with a NullReference failure.
  return RectTransformUtility::RectangleContainsScreenPoint(dynamic_cast<RectTransform*>(get_transform()),
                                                            screen_point, event_camera);
}

void Mask::OnEnable() {
  if (Graphic* g = graphic()) g->SetMaterialDirty();
}

void Mask::OnDisable() {
  if (Graphic* g = graphic()) g->SetMaterialDirty();
}

Rect RectMask2D::canvasRect() const {
  const auto* rect = dynamic_cast<const RectTransform*>(get_transform());
  if (!rect) return {};
  const glm::vec4 r = rect->rect();
  // A 100 by 50 rectangle at (0, 0) with padding (10, 5, 20, 5) becomes (10, 5, 70, 40).
  return {r.x + m_Padding.x, r.y + m_Padding.y, r.z - m_Padding.x - m_Padding.z,
          r.w - m_Padding.y - m_Padding.w};
}

glm::vec4 RectMask2D::clip_in(const glm::mat4& m) const {
  const Rect r = canvasRect();
  // Under rotation any corner can be the extreme one, so all four are mapped; the result is an
  // axis-aligned box around them.
  glm::vec2 lo{INFINITY}, hi{-INFINITY};
  for (const glm::vec2 corner : {glm::vec2(r.xMin(), r.yMin()), glm::vec2(r.xMin(), r.yMax()),
                                 glm::vec2(r.xMax(), r.yMax()), glm::vec2(r.xMax(), r.yMin())}) {
    const glm::vec2 w{m * glm::vec4(corner, 0, 1)};
    lo = glm::min(lo, w), hi = glm::max(hi, w);
  }
  return {lo.x, lo.y, hi.x, hi.y};
}

bool RectMask2D::IsRaycastLocationValid(Vector2 screen_point, const Camera* event_camera) {
  if (!isActiveAndEnabled()) return true;
  const auto* rect = dynamic_cast<const RectTransform*>(get_transform());
  if (!rect) return true;
  Vector2 local;
  // A screen ray parallel to the rectangle's plane has no local point and counts as outside.
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screen_point, event_camera, local))
    return false;
  const Rect r = canvasRect();
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

}  // namespace engine

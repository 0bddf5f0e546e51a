/*
 * Picks one layout value per rectangle from its active components, and turns a wanted size into a
 * size delta. The width and height getters go through GetLayoutProperty, and the axis versions
 * choose between them, 0 for width and any other value for height.
 */
#include "engine/canvas/layout_utility.h"

#include <algorithm>
#include <climits>

#include "engine/scene/scene_object.h"

namespace engine {

float LayoutUtility::GetLayoutProperty(const RectTransform* rect, float (ILayoutElement::*property)() const,
                                       float fallback) {
  if (!rect || !rect->object()) return 0;
  float value = fallback;
  int32_t best = INT32_MIN;
  for (const auto& c : rect->object()->components()) {
    auto* element = dynamic_cast<ILayoutElement*>(c.get());
    if (!element || !c->isActiveAndEnabled()) continue;
    const int32_t priority = element->layoutPriority();
    if (priority < best) continue;
    const float v = (element->*property)();
    // A negative value counts as unset and leaves best alone, so a lower priority still applies:
    // 50 at priority 0 with -1 at priority 1 gives 50, whereas 30 at priority 1 gives 30. Equal
    // priorities keep the larger value.
    if (v < 0) continue;
    if (priority > best) {
      value = v;
      best = priority;
    } else if (v > value) {
      value = v;
    }
  }
  return value;
}

float LayoutUtility::GetMinWidth(const RectTransform* r) {
  return GetLayoutProperty(r, &ILayoutElement::minWidth, 0);
}
float LayoutUtility::GetMinHeight(const RectTransform* r) {
  return GetLayoutProperty(r, &ILayoutElement::minHeight, 0);
}
float LayoutUtility::GetPreferredWidth(const RectTransform* r) {
  // Keeps the preferred width from falling below the minimum: minimum 80 and preferred 50 give 80.
  return std::max(GetLayoutProperty(r, &ILayoutElement::minWidth, 0),
                  GetLayoutProperty(r, &ILayoutElement::preferredWidth, 0));
}
float LayoutUtility::GetPreferredHeight(const RectTransform* r) {
  return std::max(GetLayoutProperty(r, &ILayoutElement::minHeight, 0),
                  GetLayoutProperty(r, &ILayoutElement::preferredHeight, 0));
}
float LayoutUtility::GetFlexibleWidth(const RectTransform* r) {
  return GetLayoutProperty(r, &ILayoutElement::flexibleWidth, 0);
}
float LayoutUtility::GetFlexibleHeight(const RectTransform* r) {
  return GetLayoutProperty(r, &ILayoutElement::flexibleHeight, 0);
}
float LayoutUtility::GetMinSize(const RectTransform* r, int32_t axis) {
  return axis == 0 ? GetMinWidth(r) : GetMinHeight(r);
}
float LayoutUtility::GetPreferredSize(const RectTransform* r, int32_t axis) {
  return axis == 0 ? GetPreferredWidth(r) : GetPreferredHeight(r);
}
float LayoutUtility::GetFlexibleSize(const RectTransform* r, int32_t axis) {
  return axis == 0 ? GetFlexibleWidth(r) : GetFlexibleHeight(r);
}

// Zero without a rectangle parent, which makes the delta computed below equal to the wanted size.
glm::vec2 LayoutUtility::parent_size(const RectTransform& rect) {
  const auto* parent = dynamic_cast<const RectTransform*>(rect.parent());
  return parent ? parent->size() : glm::vec2(0);
}

void LayoutUtility::SetSizeWithCurrentAnchors(RectTransform& rect, int32_t axis, float size) {
  glm::vec2 delta = rect.size_delta();
  // The anchors already span part of the parent, so the delta holds the rest: size 150 in a parent
  // 200 wide with anchors 0.25 and 0.75 gives 150 - 200 * 0.5 = 50.
  delta[axis] = size - parent_size(rect)[axis] * (rect.anchor_max()[axis] - rect.anchor_min()[axis]);
  if (delta != rect.size_delta()) rect.set_size_delta(delta);
}

}  // namespace engine

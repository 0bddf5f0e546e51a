/*
 * Places the active children of an object on an arc around a fractional scroll position. ScrollTo
 * clamps that position and lays the items out through Refresh, which sets their place and tilt.
 * OnDrag turns pointer travel into such a scroll and reports a new centre item; a ScrollTo from
 * elsewhere raises nothing.
 */
#include "ui/widgets/circular_scroll_view.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scene/scene_object.h"
#include "host/logging/d.h"
#include "reflect/builder.h"

namespace VUSK::UI {

int32_t KAGUCircularScrollView::ItemCount() const {
  int32_t count = 0;
  const engine::Transform& root = transform();
  for (int32_t i = 0; i < root.childCount(); ++i) count += root.GetChild(i).object()->activeSelf();
  return count;
}

// Rounds the position, halves upward: 1.5 gives item 2. The clamp matters after children were
// removed, as position_ may lie beyond the last item until the next ScrollTo.
int32_t KAGUCircularScrollView::CenterIndex() const {
  const int32_t count = ItemCount();
  return count == 0 ? -1 : std::clamp(static_cast<int32_t>(std::lround(position_)), 0, count - 1);
}

void KAGUCircularScrollView::ScrollTo(float position) {
  position_ = std::clamp(position, 0.f, static_cast<float>(std::max(0, ItemCount() - 1)));
  Refresh();
}

void KAGUCircularScrollView::Refresh() {
  engine::Transform& root = transform();
  int32_t index = 0;
  for (int32_t i = 0; i < root.childCount(); ++i) {
    engine::Transform& item = root.GetChild(i);
    if (!item.object()->activeSelf()) continue;
    // Inactive children take no index, so they leave no gap. With position 1, radius 400 and step
    // 20, item 2 stands at 20 degrees: x about 137, y about -24.
    const float degrees = (static_cast<float>(index++) - position_) * angleStep;
    const float turn = degrees * std::numbers::pi_v<float> / 180.f;
    // Clockwise from the top of a circle centred `radius` below the object's centre.
    item.set_local_position({radius * std::sin(turn), radius * (std::cos(turn) - 1), 0});
    item.set_local_euler({0, 0, rotateItems ? -degrees : 0});
  }
}

void KAGUCircularScrollView::OnDrag(engine::PointerEventData& data) {
  // Keeps the divisor arc_step above zero; radius 400 and step 20 make it about 140 units per
  // item.
  if (radius <= 0 || angleStep <= 0) return;
  const int32_t before = CenterIndex();
  // A drag to the right brings the items on the left to the top.
  const float arc_step = radius * angleStep * std::numbers::pi_v<float> / 180.f;
  ScrollTo(position_ - data.delta.x / arc_step);
  const int32_t after = CenterIndex();
  if (after == before || !onCenterChanged) return;
  try {
    onCenterChanged(after);
  } catch (const std::exception& e) {
    D::LogException(e);
  }
}

}  // namespace VUSK::UI

VUSK_CLASS(VUSK::UI::KAGUCircularScrollView, engine::Component) {
  type.field("radius", &Self::radius);
  type.field("angleStep", &Self::angleStep);
  type.field("rotateItems", &Self::rotateItems);
  type.field("onCenterChanged", &Self::onCenterChanged);
  type.property("scrollPosition", &Self::scrollPosition);
  type.method("ScrollTo", &Self::ScrollTo);
  type.method("CenterIndex", &Self::CenterIndex);
  type.method("Refresh", &Self::Refresh);
}

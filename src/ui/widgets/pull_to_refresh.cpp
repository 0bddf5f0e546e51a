#include "ui/widgets/pull_to_refresh.h"

#include "engine/scene/scene_object.h"
#include "host/logging/d.h"
#include "reflect/builder.h"

namespace VUSK::UI {

namespace {
// Normalised positions this close to an edge count as being at it.
constexpr float kPullAtEdge = 0.001f;

/// What a script callback raises is logged, and the drag goes on.
template <class... A>
void raise_pull_event(const reflect::Delegate<void(A...)>& callback, A... args) {
  if (!callback) return;
  try {
    callback(args...);
  } catch (const std::exception& e) {
    D::LogException(e);
  }
}
}  // namespace

float KAGUPullToRefreshBehaviour::pulled(const engine::PointerEventData& data) const {
  // Pulling a vertical view's content down from its top, a horizontal one's right from its left.
  return vertical_ ? data.pressPosition.y - data.position.y : data.position.x - data.pressPosition.x;
}

void KAGUPullToRefreshBehaviour::OnBeginDrag(engine::PointerEventData& data) {
  pulling_ = false;
  distance_ = 0;
  const auto scroll = gameObject() ? gameObject()->GetComponent<engine::ScrollRect>() : nullptr;
  if (!scroll) return;
  vertical_ = scroll->vertical() || !scroll->horizontal();
  const bool at_start = vertical_ ? scroll->verticalNormalizedPosition() >= 1 - kPullAtEdge
                                  : scroll->horizontalNormalizedPosition() <= kPullAtEdge;
  if (!at_start || pulled(data) <= 0) return;
  pulling_ = true;
  OnDrag(data);
}

void KAGUPullToRefreshBehaviour::OnDrag(engine::PointerEventData& data) {
  if (!pulling_) return;
  distance_ = std::max(0.f, pulled(data));
  raise_pull_event(onPullProgress, pullThreshold > 0 ? distance_ / pullThreshold : 1.f);
}

void KAGUPullToRefreshBehaviour::OnEndDrag(engine::PointerEventData& data) {
  if (!pulling_) return;
  OnDrag(data);
  pulling_ = false;
  if (distance_ >= pullThreshold) raise_pull_event(onRefresh);
}

}  // namespace VUSK::UI

VUSK_CLASS(VUSK::UI::KAGUPullToRefreshBehaviour, engine::Component) {
  type.field("pullThreshold", &Self::pullThreshold);
  type.field("onRefresh", &Self::onRefresh);
  type.field("onPullProgress", &Self::onPullProgress);
  type.property("pullDistance", &Self::pullDistance);
  type.property("isPulling", &Self::isPulling);
}

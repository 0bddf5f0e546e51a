#pragma once
// Pull-to-refresh on a scroll view: a drag that starts with the view at its start edge (the top of
// a vertical view, the left of a horizontal one) and pulls the content away from that edge is a
// pull; released once the pointer has come `pullThreshold` screen pixels from where it was pressed,
// it raises `onRefresh` once.
#include "engine/canvas/scroll_rect.h"
#include "engine/input/event_data.h"
#include "reflect/delegate.h"

namespace VUSK::UI {

class KAGUPullToRefreshBehaviour final : public engine::Component,
                                         public engine::IBeginDragHandler,
                                         public engine::IDragHandler,
                                         public engine::IEndDragHandler {
 public:
  float pullThreshold = 120;  ///< screen pixels
  reflect::Delegate<void()> onRefresh;
  /// While a pull is on, with its share of the threshold (may pass 1); for a gizmo the scripts show.
  reflect::Delegate<void(float)> onPullProgress;

  /// The pixels the current pull has come, 0 outside a pull.
  float pullDistance() const { return pulling_ ? distance_ : 0; }
  bool isPulling() const { return pulling_; }

  void OnBeginDrag(engine::PointerEventData& data) override;
  void OnDrag(engine::PointerEventData& data) override;
  void OnEndDrag(engine::PointerEventData& data) override;

 private:
  /// Along the scroll axis, towards the content's pull direction.
  float pulled(const engine::PointerEventData& data) const;

  bool pulling_ = false;
  bool vertical_ = true;
  float distance_ = 0;
};

}  // namespace VUSK::UI

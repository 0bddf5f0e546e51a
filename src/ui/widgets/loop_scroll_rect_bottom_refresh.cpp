/*
 * Compares the list's normalised position with that of the frame before: a rise beyond 1 arms the
 * refresh, and a fall near or beyond 1 fires it and disarms.
 */
#include "ui/widgets/loop_scroll_rect_bottom_refresh.h"

#include "engine/canvas/ui_event_members.h"
#include "engine/scene/scene_object.h"
#include "reflect/builder.h"
#include "reflect/hotfix.h"

namespace VUSK::UI {

void LoopScrollRectBottomRefresh::Awake() {
  VUSK_HOTFIX(&LoopScrollRectBottomRefresh::Awake);
  _loopScrollRect = object()->GetComponent<engine::LoopScrollRect>();
}

void LoopScrollRectBottomRefresh::Update() {
  VUSK_HOTFIX(&LoopScrollRectBottomRefresh::Update);
  if (!_loopScrollRect) return;
  const float position = _loopScrollRect->verticalNormalizedPosition();
  // With positions 1.0, 1.05 and 1.02, the second frame rises past 1 and arms, and the third falls
  // while still above 0.9999 and fires. The event thus comes on the first falling frame, not on
  // arrival at exactly 1.
  if (position > _previousPos && position > 1) _leavedBottom = true;
  // Cleared before the event: a listener may pull again.
  if (position < _previousPos && position >= 1 - BOTTOM_OFFSET && _leavedBottom) {
    _leavedBottom = false;
    m_OnRefreshAction->Invoke();
  }
  _previousPos = position;
}

}  // namespace VUSK::UI

VUSK_CLASS(VUSK::UI::LoopScrollRectRefreshEvent, reflect::Object) { engine::describe_ui_event(type); }

VUSK_CLASS(VUSK::UI::LoopScrollRectBottomRefresh, engine::Component) {
  type.property("onRefreshAction", &Self::onRefreshAction, &Self::set_onRefreshAction);
  type.method("Awake", &Self::Awake).hidden();
  type.method("Update", &Self::Update).hidden();
  type.field("_loopScrollRect", &Self::_loopScrollRect);
  type.field("_previousPos", &Self::_previousPos);
  type.field("_leavedBottom", &Self::_leavedBottom);
}

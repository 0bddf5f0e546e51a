/*
 * Passes drag calls on to the scroll view found on the same object at Start, and raises an event
 * with the pointer's screen position when the drag ends.
 */
#include "ui/widgets/scroll_drag_widgets.h"

#include "engine/canvas/ui_event_members.h"
#include "reflect/builder.h"

namespace VUSK::UI {

void ScrollViewDragDetect::Start() { m_Scroll = object()->GetComponent<engine::ScrollRect>(); }

void ScrollViewDragDetect::OnBeginDrag(engine::PointerEventData& data) {
  if (m_Scroll) m_Scroll->OnBeginDrag(data);
}

void ScrollViewDragDetect::OnDrag(engine::PointerEventData& data) {
  if (m_Scroll) m_Scroll->OnDrag(data);
}

void ScrollViewDragDetect::OnEndDrag(engine::PointerEventData& data) {
  // The scroll view ends its drag first, so listeners run after it; they are told even when there
  // is none.
  if (m_Scroll) m_Scroll->OnEndDrag(data);
  onDragEndEvent->Invoke(data.position);
}

}  // namespace VUSK::UI

VUSK_CLASS(VUSK::UI::ScrollRectDragEndEvent, reflect::Object) { engine::describe_ui_event(type); }

VUSK_CLASS(VUSK::UI::ScrollViewDragDetect, engine::Component) {
  type.field("m_Scroll", &Self::m_Scroll);
  type.field("onDragEndEvent", &Self::onDragEndEvent);
}

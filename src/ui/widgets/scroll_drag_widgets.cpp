#include "ui/widgets/scroll_drag_widgets.h"

#include "engine/canvas/ui_event_members.h"
#include "reflect/builder.h"

namespace VUSK::UI {

void ScrollViewDragDetect::OnEndDrag(engine::PointerEventData& data) {
  onDragEndEvent->Invoke(data.position);
}

}  // namespace VUSK::UI

VUSK_CLASS(VUSK::UI::ScrollViewDragEndEvent, reflect::Object) { engine::describe_ui_event(type); }

VUSK_CLASS(VUSK::UI::ScrollViewDragDetect, engine::Component) {
  type.field("onDragEndEvent", &Self::onDragEndEvent);
}

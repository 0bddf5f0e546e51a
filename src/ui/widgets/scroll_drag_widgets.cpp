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
  if (m_Scroll) m_Scroll->OnEndDrag(data);
  onDragEndEvent->Invoke(data.position);
}

}  // namespace VUSK::UI

namespace {
/// Callbacks added while the list runs wait for the next event.
template <class F, class... A>
void call_each(const std::vector<F>& callbacks, const A&... args) {
  const std::vector<F> now = callbacks;
  for (const auto& callback : now)
    if (callback) callback(args...);
}
}  // namespace

void KAGUDragableControl::OnBeginDrag(engine::PointerEventData&) {
  dragged_ = engine::Vector2(0, 0);
  call_each(m_onBeginDrag);
}

void KAGUDragableControl::OnDrag(engine::PointerEventData& data) {
  dragged_ = engine::Vector2(dragged_.x + data.delta.x, dragged_.y + data.delta.y);
  call_each(m_onDrag, data.delta.x, data.delta.y);
}

void KAGUDragableControl::OnEndDrag(engine::PointerEventData&) {
  call_each(m_onEndDrag, dragged_.x, dragged_.y);
}

void KAGUDragableControl::OnDestroy() {
  m_onBeginDrag.clear();
  m_onDrag.clear();
  m_onEndDrag.clear();
}

VUSK_CLASS(VUSK::UI::ScrollRectDragEndEvent, reflect::Object) { engine::describe_ui_event(type); }

VUSK_CLASS(VUSK::UI::ScrollViewDragDetect, engine::Component) {
  type.field("m_Scroll", &Self::m_Scroll);
  type.field("onDragEndEvent", &Self::onDragEndEvent);
}

VUSK_CLASS(KAGUDragableControl, engine::Component) {}

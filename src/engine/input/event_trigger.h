#pragma once
// Events for scripts: an entry per event kind, whose callback gets the event data.
#include <vector>

#include "engine/input/execute_events.h"
#include "reflect/delegate.h"

namespace engine {

class EventTriggerEntry : public reflect::Object {
 public:
  EventTriggerType eventID = EventTriggerType::PointerClick;
  /// Gets the event's data: pointer event data, or base event data for selection, submit and cancel.
  reflect::Multicast<reflect::Ref<reflect::Object>> callback;
};

/// Receives every kind of event on its object and passes each to the entries of that kind, in list
/// order. Like any handler it makes its object a target for all of them. The event data must be held
/// by a handle (made with reflect::make): scripts keep what they are given.
class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public IScrollHandler,
                     public ISelectHandler,
                     public IDeselectHandler,
                     public ISubmitHandler,
                     public ICancelHandler,
                     public IMoveHandler,
                     public IUpdateSelectedHandler {
 public:
  std::vector<reflect::Ref<EventTriggerEntry>> triggers;

  void OnPointerEnter(PointerEventData& data) override { dispatch(EventTriggerType::PointerEnter, data); }
  void OnPointerExit(PointerEventData& data) override { dispatch(EventTriggerType::PointerExit, data); }
  void OnPointerDown(PointerEventData& data) override { dispatch(EventTriggerType::PointerDown, data); }
  void OnPointerUp(PointerEventData& data) override { dispatch(EventTriggerType::PointerUp, data); }
  void OnPointerClick(PointerEventData& data) override { dispatch(EventTriggerType::PointerClick, data); }
  void OnInitializePotentialDrag(PointerEventData& data) override {
    dispatch(EventTriggerType::InitializePotentialDrag, data);
  }
  void OnBeginDrag(PointerEventData& data) override { dispatch(EventTriggerType::BeginDrag, data); }
  void OnDrag(PointerEventData& data) override { dispatch(EventTriggerType::Drag, data); }
  void OnEndDrag(PointerEventData& data) override { dispatch(EventTriggerType::EndDrag, data); }
  void OnDrop(PointerEventData& data) override { dispatch(EventTriggerType::Drop, data); }
  void OnScroll(PointerEventData& data) override { dispatch(EventTriggerType::Scroll, data); }
  void OnSelect(reflect::Object& data) override { dispatch(EventTriggerType::Select, data); }
  void OnDeselect(reflect::Object& data) override { dispatch(EventTriggerType::Deselect, data); }
  void OnSubmit(reflect::Object& data) override { dispatch(EventTriggerType::Submit, data); }
  void OnCancel(reflect::Object& data) override { dispatch(EventTriggerType::Cancel, data); }
  void OnMove(AxisEventData& data) override;
  void OnUpdateSelected(reflect::Object& data) override { dispatch(EventTriggerType::UpdateSelected, data); }

 protected:
  void on_destroyed() override;

 private:
  void dispatch(EventTriggerType kind, reflect::Object& data);
};

}  // namespace engine

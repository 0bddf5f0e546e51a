#include "engine/input/event_trigger.h"

#include "engine/input/event_system.h"
#include "reflect/builder.h"

namespace engine {

void EventTrigger::dispatch(EventTriggerType kind, reflect::Object& data) {
  // Scripts hold what they are given, so the data must live in a handle already.
  if (data.ref_count() == 0)
    base::fail(base::FailureKind::InvalidOperation, "event data for scripts must be made with reflect::make");
  const reflect::Ref<reflect::Object> held(&data);
  const auto entries = triggers;  // a callback may edit the list
  for (const auto& entry : entries) {
    if (entry && entry->eventID == kind) entry->callback(held);
  }
}

void EventTrigger::OnMove(AxisEventData& data) { dispatch(EventTriggerType::Move, data); }

void EventTrigger::on_destroyed() {
  triggers.clear();
  Component::on_destroyed();
}

}  // namespace engine

VUSK_CLASS(engine::EventTriggerEntry, reflect::Object) {
  type.field("eventID", &Self::eventID);
  type.field("callback", &Self::callback);
}

VUSK_CLASS(engine::EventTrigger, engine::Component) { type.field("triggers", &Self::triggers); }

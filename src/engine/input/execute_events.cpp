/*
 * Finds the components that receive an event and lets callers that know the event kind only at run
 * time use the header's typed templates. The by-kind functions hand a generic lambda to one
 * switch, which turns the kind into a handler method pointer and checks the type of the data; the
 * lambda then calls the matching template. The sending templates come back to the collecting
 * helpers here, which list the receivers before the first handler runs. The registrations at the
 * end give scripts the kinds and the by-kind calls.
 */
#include "engine/input/execute_events.h"

#include "engine/input/event_system.h"
#include "engine/log/log.h"
#include "reflect/builder.h"

namespace engine {

namespace execute_detail {

// Appends handles instead of calling handlers, so a handler that adds or removes components cannot
// disturb this walk. The enabled check happens only here: Execute later skips destroyed
// components, but one disabled by an earlier handler still gets the event.
void handlers(const SceneObject& target, Accepts accepts, std::vector<reflect::Ref<Component>>& out) {
  for (const auto& c : target.components()) {
    if (c->isActiveAndEnabled() && accepts(*c)) out.push_back(c);
  }
}

// The path is fixed before any handler runs, so reparenting inside a handler does not change who
// is asked next. It ends at the first destroyed object, and a null root adds nothing.
void chain(SceneObject* root, std::vector<reflect::Ref<SceneObject>>& out) {
  for (SceneObject* o = root; o && !o->destroyed(); o = o->transform().parent_object()) out.emplace_back(o);
}

void report(const std::exception& failure) { Log::write(LogType::Exception, failure.what()); }

}  // namespace execute_detail

namespace {

// The returned reference borrows from `data` and is good only while a handle keeps the object.
PointerEventData& pointer_data(const reflect::Ref<reflect::Object>& data) {
  auto* pointer = dynamic_cast<PointerEventData*>(&data.live());
  if (!pointer) base::fail(base::FailureKind::Argument, "this kind of event needs pointer event data");
  return *pointer;
}

AxisEventData& axis_data(const reflect::Ref<reflect::Object>& data) {
  auto* axis = dynamic_cast<AxisEventData*>(&data.live());
  if (!axis) base::fail(base::FailureKind::Argument, "a move event needs axis event data");
  return *axis;
}

// Calls `run(function, data)` with the handler function of the kind and data of the right type.
template <class Run>
auto by_kind(EventTriggerType kind, const reflect::Ref<reflect::Object>& data, const Run& run) {
  using E = ExecuteEvents;
  switch (kind) {
    case EventTriggerType::PointerEnter:
      return run(E::pointerEnterHandler, pointer_data(data));
    case EventTriggerType::PointerExit:
      return run(E::pointerExitHandler, pointer_data(data));
    case EventTriggerType::PointerDown:
      return run(E::pointerDownHandler, pointer_data(data));
    case EventTriggerType::PointerUp:
      return run(E::pointerUpHandler, pointer_data(data));
    case EventTriggerType::PointerClick:
      return run(E::pointerClickHandler, pointer_data(data));
    case EventTriggerType::InitializePotentialDrag:
      return run(E::initializePotentialDrag, pointer_data(data));
    case EventTriggerType::BeginDrag:
      return run(E::beginDragHandler, pointer_data(data));
    case EventTriggerType::Drag:
      return run(E::dragHandler, pointer_data(data));
    case EventTriggerType::EndDrag:
      return run(E::endDragHandler, pointer_data(data));
    case EventTriggerType::Drop:
      return run(E::dropHandler, pointer_data(data));
    case EventTriggerType::Scroll:
      return run(E::scrollHandler, pointer_data(data));
    // From here to UpdateSelected the handlers take a plain object, so the data's type is not
    // checked.
    case EventTriggerType::Select:
      return run(E::selectHandler, data.live());
    case EventTriggerType::Deselect:
      return run(E::deselectHandler, data.live());
    case EventTriggerType::Submit:
      return run(E::submitHandler, data.live());
    case EventTriggerType::Cancel:
      return run(E::cancelHandler, data.live());
    case EventTriggerType::UpdateSelected:
      return run(E::updateSelectedHandler, data.live());
    case EventTriggerType::Move:
      return run(E::moveHandler, axis_data(data));
  }
  // Reached when a number outside the enum was cast to a kind, for example 17.
  base::fail(base::FailureKind::Argument, "no handler kind {}", static_cast<int32_t>(kind));
}

}  // namespace

bool ExecuteEvents::ExecuteKind(const reflect::Ref<SceneObject>& target,
                                const reflect::Ref<reflect::Object>& data, EventTriggerType kind) {
  return by_kind(kind, data, [&](auto function, auto& d) { return Execute(target.get(), d, function); });
}

reflect::Ref<SceneObject> ExecuteEvents::ExecuteHierarchyKind(const reflect::Ref<SceneObject>& root,
                                                              const reflect::Ref<reflect::Object>& data,
                                                              EventTriggerType kind) {
  return by_kind(kind, data, [&](auto function, auto& d) {
    // Wrapped explicitly so that the lambda, and with it by_kind, returns a handle instead of a
    // raw pointer.
    return reflect::Ref<SceneObject>(ExecuteHierarchy(root.get(), d, function));
  });
}

reflect::Ref<SceneObject> ExecuteEvents::GetEventHandlerKind(const reflect::Ref<SceneObject>& root,
                                                             EventTriggerType kind) {
  // Any data will do: only the handler's type is used.
  static const reflect::Ref<reflect::Object> pointer = reflect::make<PointerEventData>();
  static const reflect::Ref<reflect::Object> axis = reflect::make<AxisEventData>();
  // by_kind still checks the data's type, so Move needs the axis object; pointer data passes for
  // the other kinds. The lambda ignores it, so sharing the static objects between calls is
  // harmless.
  return by_kind(kind, kind == EventTriggerType::Move ? axis : pointer, [&](auto function, auto&) {
    return reflect::Ref<SceneObject>(GetEventHandler(root.get(), function));
  });
}

}  // namespace engine

// A new kind needs a name here and also a case in by_kind, or sending it by kind fails.
VUSK_ENUM(engine::EventTriggerType) {
  using K = engine::EventTriggerType;
  type.value("PointerEnter", K::PointerEnter);
  type.value("PointerExit", K::PointerExit);
  type.value("PointerDown", K::PointerDown);
  type.value("PointerUp", K::PointerUp);
  type.value("PointerClick", K::PointerClick);
  type.value("Drag", K::Drag);
  type.value("Drop", K::Drop);
  type.value("Scroll", K::Scroll);
  type.value("UpdateSelected", K::UpdateSelected);
  type.value("Select", K::Select);
  type.value("Deselect", K::Deselect);
  type.value("Move", K::Move);
  type.value("InitializePotentialDrag", K::InitializePotentialDrag);
  type.value("BeginDrag", K::BeginDrag);
  type.value("EndDrag", K::EndDrag);
  type.value("Submit", K::Submit);
  type.value("Cancel", K::Cancel);
}

// The by-kind versions take the templates' names, since a template has no single address to
// register.
VUSK_CLASS(engine::ExecuteEvents, void) {
  using E = engine::ExecuteEvents;
  type.method("Execute", &E::ExecuteKind);
  type.method("ExecuteHierarchy", &E::ExecuteHierarchyKind);
  type.method("GetEventHandler", &E::GetEventHandlerKind);
}

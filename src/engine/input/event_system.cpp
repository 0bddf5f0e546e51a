/*
 * Runs the event system for each frame: `begin_input_frame` updates the input, then the current
 * system picks one input module and lets it process. The system also holds the selected object,
 * telling the old and the new one about a change, and gathers and sorts the hits of all enabled
 * raycasters. Enabled systems share one list whose front is the current one. The blocks at the end
 * register the types for reflection.
 */
#include "engine/input/event_system.h"

#include <algorithm>

#include "engine/input/execute_events.h"
#include "engine/input/input.h"
#include "engine/input/input_module.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/render/sorting_layer.h"
#include "engine/time/time.h"
#include "reflect/builder.h"

namespace engine {

namespace {

// Enabled systems in the order they were enabled; the first is current.
std::vector<EventSystem*>& systems() {
  static std::vector<EventSystem*> list;
  return list;
}

}  // namespace

// Selection belongs to the system, not to the event, so this reads the present state; without a
// system it is empty.
reflect::Ref<SceneObject> BaseEventData::selectedObject() const {
  return eventSystem ? eventSystem->currentSelectedGameObject() : reflect::Ref<SceneObject>();
}

// Passes this event on as the data, so the select and deselect handlers receive the same object
// instead of a fresh one.
void BaseEventData::set_selectedObject(reflect::Ref<SceneObject> object) {
  if (eventSystem) eventSystem->SetSelectedGameObject(object, this);
}

reflect::Ref<BaseInputModule> BaseEventData::currentInputModule() const {
  return eventSystem ? eventSystem->currentInputModule() : reflect::Ref<BaseInputModule>();
}

EventSystem::EventSystem() = default;
EventSystem::~EventSystem() = default;

reflect::Ref<BaseInputModule> EventSystem::currentInputModule() const { return module_; }

// Empty when no system is enabled, which callers have to check.
reflect::Ref<EventSystem> EventSystem::current() {
  return systems().empty() ? reflect::Ref<EventSystem>() : reflect::Ref<EventSystem>(systems().front());
}

void EventSystem::set_current(const reflect::Ref<EventSystem>& system) {
  auto& list = systems();
  auto it = std::find(list.begin(), list.end(), system.get());
  if (it == list.end()) return;  // a disabled system cannot be current
  // Moves the system to the front and keeps the order of the rest: A, B, C with C made current
  // becomes C, A, B.
  list.erase(it);
  list.insert(list.begin(), system.get());
}

// Added at the back, so a system enabled later does not displace the current one.
void EventSystem::OnEnable() { systems().push_back(this); }

void EventSystem::OnDisable() {
  std::erase(systems(), this);
  if (module_) {
    // The member is emptied first, so code run by `DeactivateModule` already sees a system without
    // a module.
    auto module = std::move(module_);
    module->DeactivateModule();
  }
}

void EventSystem::on_destroyed() {
  selected_ = {};
  module_ = {};
  firstSelectedGameObject = {};
  Component::on_destroyed();
}

void EventSystem::Start() {
  // Goes through the normal selection path, so the first object gets its select event too.
  if (firstSelectedGameObject) SetSelectedGameObject(firstSelectedGameObject);
}

void EventSystem::SetSelectedGameObject(const reflect::Ref<SceneObject>& selected, reflect::Object* data) {
  // A handler that selects during a change would nest one change in another; the inner request is
  // logged and dropped.
  if (selecting_) {
    Log::write(LogType::Error, "Attempting to select " + (selected ? selected->name() : std::string("Null")) +
                                   " while already selecting an object.");
    return;
  }
  // Selecting the same object again sends no events.
  if (selected == selected_) return;
  // Clears the flag on every way out, including an exception from a handler, which would otherwise
  // block all later selections.
  struct Guard {
    bool& flag;
    ~Guard() { flag = false; }
  } guard{selecting_ = true};
  // Declared outside the branch so that the event made there lasts through both calls below.
  reflect::Ref<BaseEventData> fresh;
  if (!data) {
    fresh = reflect::make<BaseEventData>(reflect::Ref<EventSystem>(this));
    data = fresh.get();
  }
  const reflect::Ref<SceneObject> old = selected_;
  ExecuteEvents::Execute(old.get(), *data, ExecuteEvents::deselectHandler);
  // Set between the two events: a deselect handler still sees the old object as selected, a select
  // handler already sees the new one.
  selected_ = selected;
  ExecuteEvents::Execute(selected.get(), *data, ExecuteEvents::selectHandler);
}

bool EventSystem::IsPointerOverGameObject(int32_t pointerId) const {
  return module_ && module_->IsPointerOverGameObject(pointerId);
}

// True when `a` goes before `b`. Each criterion decides only if the two differ in it, otherwise
// the next is tried; full equality gives false, as sorting requires.
bool EventSystem::RaycastComparer(const RaycastResult& a, const RaycastResult& b) {
  if (a.module != b.module && a.module && b.module) {
    const auto camera_a = a.module->eventCamera(), camera_b = b.module->eventCamera();
    // The camera with the greater depth comes first. If either hit has no camera, as under an
    // overlay canvas, the priorities decide instead.
    if (camera_a && camera_b && camera_a->depth != camera_b->depth) return camera_a->depth > camera_b->depth;
    if (a.module->sortOrderPriority() != b.module->sortOrderPriority())
      return a.module->sortOrderPriority() > b.module->sortOrderPriority();
    if (a.module->renderOrderPriority() != b.module->renderOrderPriority())
      return a.module->renderOrderPriority() > b.module->renderOrderPriority();
  }
  if (a.sortingLayer != b.sortingLayer) {
    // Layers compare by their value looked up from the id, since the id itself does not give the
    // order.
    const int32_t value_a = SortingLayer::GetLayerValueFromID(a.sortingLayer);
    const int32_t value_b = SortingLayer::GetLayerValueFromID(b.sortingLayer);
    if (value_a != value_b) return value_a > value_b;
  }
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
  // Depths of graphics compare only within one canvas hierarchy.
  if (a.depth != b.depth && a.module && b.module && a.module->rootRaycaster() == b.module->rootRaycaster())
    return a.depth > b.depth;
  // Unlike the criteria above, the smaller distance wins, as the nearer hit lies on top.
  if (a.distance != b.distance) return a.distance < b.distance;
  return a.index < b.index;
}

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const {
  // Raycasters only append, so the results of an earlier call must go first.
  results.clear();
  // By index: the list stays valid to walk if a raycaster's work enables or disables another.
  const auto& raycasters = BaseRaycaster::all();
  // The size is read anew on each round, as the list may shrink or grow during a `Raycast`.
  for (size_t i = 0; i < raycasters.size(); ++i) {
    const reflect::Ref<BaseRaycaster> r(raycasters[i]);
    if (r->isActiveAndEnabled()) r->Raycast(data, results);
  }
  // Stable: hits that compare equal keep the raycasters' own order. The few hits under one point
  // are sorted in place, without the buffer a merge sort takes.
  if (results.size() > 64) {
    std::stable_sort(results.begin(), results.end(), &EventSystem::RaycastComparer);
    return;
  }
  // Insertion sort: distances 3, 1, 2 become 1, 3, 2 and then 1, 2, 3. A hit moves only past one
  // it strictly precedes, which keeps equal hits in order. At 64 hits it makes at most 2016
  // comparisons.
  for (size_t i = 1; i < results.size(); ++i) {
    for (size_t j = i; j > 0 && RaycastComparer(results[j], results[j - 1]); --j)
      std::swap(results[j], results[j - 1]);
  }
}

void EventSystem::s_RaycastAll(const reflect::Ref<PointerEventData>& data,
                               std::vector<RaycastResult>& results) const {
  RaycastAll(data.live(), results);
}

void EventSystem::UpdateModules() {
  // By index and without a copy: this runs every frame and must not allocate.
  const auto& components = object()->components();
  // Checks the bound and the state at every access, because a module's own calls may remove or
  // disable components; null stands for anything that is not an enabled module.
  const auto module_at = [&](size_t i) -> BaseInputModule* {
    auto* m = i < components.size() ? dynamic_cast<BaseInputModule*>(components[i].get()) : nullptr;
    return m && m->isActiveAndEnabled() ? m : nullptr;
  };
  // Every enabled module is updated before the choice, including those not in charge, so that each
  // can notice input that should activate it.
  for (size_t i = 0; i < components.size(); ++i) {
    if (BaseInputModule* m = module_at(i)) m->UpdateModule();
  }
  BaseInputModule *chosen = nullptr, *first = nullptr;
  // The first module that asks wins, so component order is the priority. If none asks, the current
  // one stays while enabled, and failing that the first enabled one is taken. With modules A and
  // B, once B has asked it stays until A asks or B is disabled.
  for (size_t i = 0; i < components.size() && !chosen; ++i) {
    BaseInputModule* m = module_at(i);
    if (m && !first) first = m;
    if (m && m->ShouldActivateModule()) chosen = m;
  }
  if (!chosen && module_ && module_->isActiveAndEnabled()) chosen = module_.get();
  if (!chosen) chosen = first;
  // No change means no calls, so a module is not activated again on each frame.
  if (chosen == module_.get()) return;
  // The old module is deactivated before the new one is activated, so the two are never in charge
  // together.
  if (module_) module_->DeactivateModule();
  module_ = reflect::Ref<BaseInputModule>(chosen);
  if (module_) module_->ActivateModule();
}

void EventSystem::process() {
  // Choosing comes first, so a module activated now already handles this frame.
  UpdateModules();
  if (module_) module_->Process();
}

void EventSystem::process_current() {
  const auto system = current();
  if (!system) return;
  // A failing handler costs the rest of this frame's events, but the exception is logged and does
  // not reach the frame loop.
  try {
    system->process();
  } catch (const std::exception& failure) {
    Log::write(LogType::Exception, failure.what());
  }
}

void begin_input_frame() {
  // Input comes first, so that the modules work on this frame's state. Unscaled time does not
  // depend on the time scale.
  Input::begin_frame(Time::current().unscaled_time());
  EventSystem::process_current();
}

}  // namespace engine

VUSK_CLASS(engine::BaseEventData, reflect::Object) {
  type.field("used", &Self::used);
  type.method("Use", &Self::Use);
  type.method("Reset", &Self::Reset);
  type.property("selectedObject", &Self::selectedObject, &Self::set_selectedObject);
  type.property("currentInputModule", &Self::currentInputModule);
  type.constructor<>();
  type.constructor<reflect::Ref<engine::EventSystem>>();
}

VUSK_ENUM(engine::MoveDirection) {
  using M = engine::MoveDirection;
  type.value("Left", M::Left);
  type.value("Up", M::Up);
  type.value("Right", M::Right);
  type.value("Down", M::Down);
  type.value("None", M::None);
}

VUSK_CLASS(engine::AxisEventData, engine::BaseEventData) {
  type.field("moveVector", &Self::moveVector);
  type.field("moveDir", &Self::moveDir);
  type.constructor<>();
  type.constructor<reflect::Ref<engine::EventSystem>>();
}

VUSK_CLASS(engine::EventSystem, engine::Component) {
  using engine::EventSystem;
  type.static_property("current", &EventSystem::current, &EventSystem::set_current);
  type.field("firstSelectedGameObject", &Self::firstSelectedGameObject);
  type.field("pixelDragThreshold", &Self::pixelDragThreshold);
  type.field("sendNavigationEvents", &Self::sendNavigationEvents);
  type.property("currentSelectedGameObject", &Self::currentSelectedGameObject);
  type.property("alreadySelecting", &Self::alreadySelecting);
  type.property("currentInputModule", &Self::currentInputModule);
  type.method("SetSelectedGameObject", &Self::s_SetSelectedGameObject);
  // A call without an argument asks about pointer -1, the id a new `PointerEventData` starts with.
  type.method("IsPointerOverGameObject", &Self::IsPointerOverGameObject).defaults(-1);
  type.method("RaycastAll", &Self::s_RaycastAll);
  type.method("UpdateModules", &Self::UpdateModules);
}

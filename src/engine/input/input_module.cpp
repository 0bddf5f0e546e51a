/*
 * Turns each frame's touches, mouse state and keys into event calls on scene objects. `Process`
 * updates the selected object first, then handles the fingers or, without any, the mouse, and last
 * sends move and submit events. Every pointer keeps one `PointerEventData` in `pointers_` between
 * frames: a raycast fills in what is under it, and the press, hover and drag steps compare that
 * with what earlier frames stored. The order of these steps matters, since click counting, drag
 * state and hover lists are handed from one to the next through that data.
 */
#include "engine/input/input_module.h"

#include <algorithm>
#include <cmath>

#include "engine/input/execute_events.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "reflect/builder.h"

namespace engine {

namespace {

// Two presses of one target within this many unscaled seconds count as one more click.
constexpr float kMultiClickSeconds = 0.3f;

using E = ExecuteEvents;

// Keeps the outgoing target in `lastPress`, which the next press compares with to count clicks.
// Pressing A and releasing it leaves `pointerPress` null and `lastPress` A. The early return keeps
// a repeated call from overwriting `lastPress` with the current target.
void set_press(PointerEventData& data, SceneObject* pressed) {
  if (data.pointerPress.get() == pressed) return;
  data.lastPress = data.pointerPress;
  data.pointerPress = reflect::Ref<SceneObject>(pressed);
}

// Compares squares to avoid a root, and reaching the threshold exactly is enough: with 10 pixels,
// a move of (6, 8) gives 36 + 64 = 100, so the drag starts.
bool should_start_drag(Vector2 press, Vector2 now, float threshold, bool use_threshold) {
  if (!use_threshold) return true;
  const Vector2 moved(now.x - press.x, now.y - press.y);
  return moved.sqrMagnitude() >= threshold * threshold;
}

}  // namespace

// BaseInputModule

reflect::Ref<EventSystem> BaseInputModule::eventSystem() const {
  return object() ? object()->GetComponent<EventSystem>() : reflect::Ref<EventSystem>();
}

// Relies on the order of the results: the earliest entry that has an object wins, and entries
// without one are skipped.
RaycastResult BaseInputModule::FindFirstRaycast(const std::vector<RaycastResult>& results) {
  for (const auto& r : results) {
    if (r.gameObject) return r;
  }
  return {};
}

// Walks up from `a` and, for each step, all the way up from `b`, so the first match is the deepest
// shared object. If either is null, or the two sit in separate trees, the result is null.
SceneObject* BaseInputModule::FindCommonRoot(SceneObject* a, SceneObject* b) {
  for (SceneObject* x = a; x; x = x->transform().parent_object()) {
    for (SceneObject* y = b; y; y = y->transform().parent_object()) {
      if (x == y) return x;
    }
  }
  return nullptr;
}

// `data.hovered` holds the objects that were sent an enter and not yet an exit, so it must change
// together with the calls made here. Moving from button A to button B in one panel sends exit to A
// and enter to B; the panel, their common root, hears nothing.
void BaseInputModule::HandlePointerExitAndEnter(PointerEventData& data, SceneObject* new_enter) {
  if (!new_enter || !data.pointerEnter) {
    execute_detail::Scratch<SceneObject> hovered;
    *hovered = data.hovered;  // exit handlers may change the list
    for (const auto& h : *hovered) E::Execute(h.get(), data, E::pointerExitHandler);
    data.hovered.clear();
    if (!new_enter) {
      data.pointerEnter = {};
      return;
    }
  }
  // Still on the same object: nothing is sent, so this may run every frame.
  if (data.pointerEnter.get() == new_enter) return;
  SceneObject* common = FindCommonRoot(data.pointerEnter.get(), new_enter);
  execute_detail::Scratch<SceneObject> chain;
  execute_detail::chain(data.pointerEnter.get(), *chain);
  for (const auto& left : *chain) {
    // The common root and everything above it stay hovered. With no common root the loop runs to
    // the end of the chain.
    if (left.get() == common) break;
    E::Execute(left.get(), data, E::pointerExitHandler);
    std::erase(data.hovered, left);
  }
  chain->clear();
  // Set before the enter handlers run, so they already see the new object as `pointerEnter`.
  data.pointerEnter = reflect::Ref<SceneObject>(new_enter);
  execute_detail::chain(new_enter, *chain);
  for (const auto& reached : *chain) {
    if (reached.get() == common) break;
    E::Execute(reached.get(), data, E::pointerEnterHandler);
    data.hovered.push_back(reached);
  }
}

// Hands out one reused object, reset on each call, so the caller must read `used` before asking
// for the data again.
BaseEventData& BaseInputModule::GetBaseEventData() {
  if (!base_event_data_) base_event_data_ = reflect::make<BaseEventData>();
  base_event_data_->eventSystem = eventSystem();
  base_event_data_->Reset();
  return *base_event_data_;
}

// PointerInputModule

PointerEventData& PointerInputModule::GetPointerData(int32_t id, bool& created) {
  // Indexing adds an empty slot for an unknown id, and that empty slot is how a new pointer is
  // recognised.
  auto& slot = pointers_[id];
  created = !slot;
  if (created) {
    slot = reflect::make<PointerEventData>();
    slot->pointerId = id;
  }
  return *slot;
}

// Must run after `send_release`, which has by then moved the pressed object into `lastPress`.
// Saving that with the time and count lets a double tap be counted although the finger's data is
// dropped between the taps.
void PointerInputModule::RemovePointerData(int32_t id) {
  const auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  const PointerEventData& data = *it->second;
  last_clicks_[id] = {data.lastPress, data.clickTime, data.clickCount};
  pointers_.erase(it);
}

// Finger data goes when the finger lifts, while mouse data stays until `ClearSelection`, so a
// lifted finger yields an empty reference here.
reflect::Ref<PointerEventData> PointerInputModule::GetLastPointerEventData(int32_t pointerId) const {
  const auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? reflect::Ref<PointerEventData>() : it->second;
}

bool PointerInputModule::IsPointerOverGameObject(int32_t pointerId) const {
  const auto data = GetLastPointerEventData(pointerId);
  return data && data->pointerEnter;
}

void PointerInputModule::Raycast(PointerEventData& data) {
  if (const auto system = eventSystem()) {
    system->RaycastAll(data, raycast_cache_);
  } else {
    raycast_cache_.clear();
  }
  // The result is returned by value, so the shared cache can be emptied straight afterwards.
  data.pointerCurrentRaycast = FindFirstRaycast(raycast_cache_);
  raycast_cache_.clear();
}

// Works out the movement from the position stored last frame, so `delta` has to be computed before
// `position` is overwritten.
PointerEventData& PointerInputModule::GetTouchPointerEventData(const Touch& touch, bool& pressed,
                                                               bool& released) {
  bool created = false;
  PointerEventData& data = GetPointerData(touch.fingerId, created);
  data.used = false;
  // A finger without stored data counts as pressed whatever its phase, for instance one still held
  // down after `ClearSelection` dropped its data.
  pressed = created || touch.phase == TouchPhase::Began;
  released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
  if (created) {
    data.position = touch.position;
    // A new touch of the finger continues its click count.
    if (const auto last = last_clicks_.find(touch.fingerId); last != last_clicks_.end()) {
      data.lastPress = last->second.press;
      data.clickTime = last->second.time;
      data.clickCount = last->second.count;
    }
  }
  data.delta =
      pressed ? Vector2() : Vector2(touch.position.x - data.position.x, touch.position.y - data.position.y);
  data.position = touch.position;
  data.button = PointerButton::Left;
  // A cancelled touch is treated as being over nothing. It still goes through the release steps,
  // but with no object under it to click or drop on.
  if (touch.phase == TouchPhase::Canceled) {
    data.pointerCurrentRaycast = {};
  } else {
    Raycast(data);
  }
  return data;
}

void PointerInputModule::ProcessMove(PointerEventData& data) {
  HandlePointerExitAndEnter(data, data.pointerCurrentRaycast.gameObject.get());
}

// Runs after the press step, which sets `pointerDrag` and `pressPosition`. Movement below the
// threshold sends nothing, and the frame that crosses it sends begin drag and then the first drag
// event.
void PointerInputModule::ProcessDrag(PointerEventData& data) {
  if (!data.IsPointerMoving() || !data.pointerDrag) return;
  if (!data.dragging) {
    const auto system = eventSystem();
    const float threshold = system ? static_cast<float>(system->pixelDragThreshold) : 10.f;
    if (should_start_drag(data.pressPosition, data.position, threshold, data.useDragThreshold)) {
      E::Execute(data.pointerDrag.get(), data, E::beginDragHandler);
      data.dragging = true;
    }
  }
  if (!data.dragging) return;
  // Once a drag has begun the press is over: its target hears the release now, and no click.
  if (data.pointerPress != data.pointerDrag) {
    E::Execute(data.pointerPress.get(), data, E::pointerUpHandler);
    data.eligibleForClick = false;
    set_press(data, nullptr);
    data.rawPointerPress = {};
  }
  E::Execute(data.pointerDrag.get(), data, E::dragHandler);
}

// Only ever clears the selection. A press on the object already selected leaves it alone; choosing
// a new selection is left to the handlers.
void PointerInputModule::DeselectIfSelectionChanged(SceneObject* current_over, PointerEventData& data) {
  const auto system = eventSystem();
  if (!system) return;
  SceneObject* selectable = E::GetEventHandler<ISelectHandler>(current_over);
  if (selectable != system->currentSelectedGameObject().get()) system->SetSelectedGameObject({}, &data);
}

void PointerInputModule::ClearSelection() {
  // Iterates over a copy because exit handlers run inside the loop and may change `pointers_`. The
  // copied references also keep the data alive meanwhile.
  const auto pointers = pointers_;
  for (const auto& [id, data] : pointers) HandlePointerExitAndEnter(*data, nullptr);
  pointers_.clear();
  last_clicks_.clear();
  if (const auto system = eventSystem()) system->SetSelectedGameObject({}, &GetBaseEventData());
}

// StandaloneInputModule

void StandaloneInputModule::ActivateModule() {
  const auto system = eventSystem();
  if (!system) return;
  // An existing selection wins over `firstSelectedGameObject`, which is only the fallback.
  auto selected = system->currentSelectedGameObject();
  if (!selected) selected = system->firstSelectedGameObject;
  system->SetSelectedGameObject(selected, &GetBaseEventData());
}

void StandaloneInputModule::DeactivateModule() { ClearSelection(); }

void StandaloneInputModule::Process() {
  const auto system = eventSystem();
  if (!system) return;
  // Taken before the pointers are handled: if the selected object uses its update event, arrows,
  // submit and cancel are withheld for this frame, while pointer events still go out.
  const bool used = SendUpdateEventToSelectedObject();
  if (!ProcessTouchEvents() && Input::mousePresent()) ProcessMouseEvent();
  // Submit and cancel are tried only when the move event was not used. Both read the selection
  // afresh, so a selection changed by a click in this frame already receives them.
  if (system->sendNavigationEvents && !used && !SendMoveEventToSelectedObject())
    SendSubmitEventToSelectedObject();
}

// Returns true also in the frame a finger lifts, because that touch is still listed, so the mouse
// is processed again from the next frame.
bool StandaloneInputModule::ProcessTouchEvents() {
  bool any = false;
  const int32_t count = Input::touchCount();
  for (int32_t i = 0; i < count; ++i) {
    if (Input::is_mouse_touch(i)) continue;  // the mouse pointer has it
    any = true;
    const Touch touch = Input::GetTouch(i);
    bool pressed = false, released = false;
    // Holds its own reference so the data outlives a handler that empties `pointers_`.
    const reflect::Ref<PointerEventData> data(&GetTouchPointerEventData(touch, pressed, released));
    ProcessTouchPress(*data, pressed, released);
    // The release has already sent the exit and ended any drag, so move and drag are skipped;
    // running them would make a lifted finger hover again.
    if (released) {
      RemovePointerData(touch.fingerId);
    } else {
      ProcessMove(*data);
      ProcessDrag(*data);
    }
  }
  return any;
}

void StandaloneInputModule::send_press(PointerEventData& data, SceneObject* current_over) {
  SceneObject* pressed = E::ExecuteHierarchy(current_over, data, E::pointerDownHandler);
  // An object that handles clicks but not pointer down still becomes the press target, otherwise
  // it could never be clicked.
  if (!pressed) pressed = E::GetEventHandler<IPointerClickHandler>(current_over);
  const float now = Time::current().unscaled_time();
  // Must come before `set_press`, which overwrites `lastPress`. `clickTime` is the time of the
  // previous press: presses on one target at 1.00 and 1.25 seconds give a count of 2, and another
  // at 1.60 starts again at 1, as 0.35 is over the limit.
  if (pressed && pressed == data.lastPress.get() && now - data.clickTime < kMultiClickSeconds) {
    ++data.clickCount;
  } else {
    data.clickCount = 1;
  }
  set_press(data, pressed);
  data.rawPointerPress = reflect::Ref<SceneObject>(current_over);
  data.clickTime = now;
  data.pointerDrag = reflect::Ref<SceneObject>(E::GetEventHandler<IDragHandler>(current_over));
  if (data.pointerDrag) E::Execute(data.pointerDrag.get(), data, E::initializePotentialDrag);
}

void StandaloneInputModule::send_release(PointerEventData& data, SceneObject* current_over) {
  E::Execute(data.pointerPress.get(), data, E::pointerUpHandler);
  // pointerPress is read again: a handler may have redirected the press.
  SceneObject* click_target = E::GetEventHandler<IPointerClickHandler>(current_over);
  // A click needs the release to be over the object that was pressed and no drag to have taken the
  // press away. Drop is the alternative, so one release never sends both.
  if (data.pointerPress && data.pointerPress.get() == click_target && data.eligibleForClick) {
    E::Execute(data.pointerPress.get(), data, E::pointerClickHandler);
  } else if (data.pointerDrag && data.dragging) {
    E::ExecuteHierarchy(current_over, data, E::dropHandler);
  }
  data.eligibleForClick = false;
  // Moves the target into `lastPress` for the next press to compare with.
  set_press(data, nullptr);
  data.rawPointerPress = {};
  // Comes after the drop, and `dragging` and `pointerDrag` are cleared only afterwards, so the
  // end-drag handler still finds them set.
  if (data.pointerDrag && data.dragging) E::Execute(data.pointerDrag.get(), data, E::endDragHandler);
  data.dragging = false;
  data.pointerDrag = {};
}

namespace {

void begin_press(PointerEventData& data) {
  data.eligibleForClick = true;
  data.delta = {};
  data.dragging = false;
  // Restored on every press, before `send_press` runs `initializePotentialDrag`, so a handler that
  // switches the threshold off does so for that one drag.
  data.useDragThreshold = true;
  data.pressPosition = data.position;
  data.pointerPressRaycast = data.pointerCurrentRaycast;
}

}  // namespace

// Both flags can be true in one call, when a finger without stored data arrives already ended; it
// is then pressed and released in turn.
void StandaloneInputModule::ProcessTouchPress(PointerEventData& data, bool pressed, bool released) {
  const reflect::Ref<SceneObject> current_over = data.pointerCurrentRaycast.gameObject;
  if (pressed) {
    begin_press(data);
    DeselectIfSelectionChanged(current_over.get(), data);
    // A finger hovers only while down: it enters before it presses.
    if (data.pointerEnter != current_over) HandlePointerExitAndEnter(data, current_over.get());
    send_press(data, current_over.get());
  }
  if (released) {
    send_release(data, current_over.get());
    // A lifted finger hovers over nothing. The exit has to be sent here, before the caller removes
    // the data that lists the hovered objects.
    HandlePointerExitAndEnter(data, nullptr);
  }
}

void StandaloneInputModule::ProcessMousePress(PointerEventData& data, bool pressed, bool released) {
  const reflect::Ref<SceneObject> current_over = data.pointerCurrentRaycast.gameObject;
  if (pressed) {
    begin_press(data);
    DeselectIfSelectionChanged(current_over.get(), data);
    send_press(data, current_over.get());
  }
  if (released) {
    send_release(data, current_over.get());
    // The mouse may have reached another object in this frame: it exits and enters after the release.
    if (current_over != data.pointerEnter) {
      HandlePointerExitAndEnter(data, nullptr);
      HandlePointerExitAndEnter(data, current_over.get());
    }
  }
}

// The three buttons are separate pointers at one position, so a single raycast for the left one is
// copied to the others. Each still has its own press and drag state.
void StandaloneInputModule::ProcessMouseEvent() {
  bool created = false;
  const reflect::Ref<PointerEventData> left(&GetPointerData(kMouseLeftId, created));
  const Vector2 position = Input::device_mouse_position();
  left->used = false;
  // On first sight the pointer starts where the mouse is, so `delta` is zero and not a jump from
  // the default position.
  if (created) left->position = position;
  left->delta = Vector2(position.x - left->position.x, position.y - left->position.y);
  left->position = position;
  left->scrollDelta = Input::mouseScrollDelta();
  left->button = PointerButton::Left;
  Raycast(*left);

  struct Button {
    int32_t id;
    PointerButton button;
  };
  const Button others[] = {{kMouseRightId, PointerButton::Right}, {kMouseMiddleId, PointerButton::Middle}};
  reflect::Ref<PointerEventData> buttons[3] = {left};
  for (size_t k = 0; k < 2; ++k) {
    const Button& b = others[k];
    reflect::Ref<PointerEventData> data(&GetPointerData(b.id, created));
    data->used = false;
    data->position = left->position;
    data->delta = left->delta;
    data->scrollDelta = left->scrollDelta;
    data->pointerCurrentRaycast = left->pointerCurrentRaycast;
    data->pointerEnter = left->pointerEnter;
    data->button = b.button;
    buttons[k + 1] = std::move(data);
  }

  // The index is both the slot in `buttons` and the `Input` button number: 0 left, 1 right, 2
  // middle.
  for (int32_t i = 0; i < 3; ++i) {
    PointerEventData& data = *buttons[i];
    ProcessMousePress(data, Input::GetMouseButtonDown(i), Input::GetMouseButtonUp(i));
    // Regular hovering is tracked on the left pointer alone; doing it for each button would send
    // every enter and exit three times.
    if (i == 0) ProcessMove(data);
    ProcessDrag(data);
  }

  if (left->IsScrolling()) {
    SceneObject* target = E::GetEventHandler<IScrollHandler>(left->pointerCurrentRaycast.gameObject.get());
    E::ExecuteHierarchy(target, *left, E::scrollHandler);
  }
}

bool StandaloneInputModule::SendUpdateEventToSelectedObject() {
  const auto system = eventSystem();
  const auto selected = system ? system->currentSelectedGameObject() : reflect::Ref<SceneObject>();
  if (!selected) return false;
  BaseEventData& data = GetBaseEventData();
  E::Execute(selected.get(), data, E::updateSelectedHandler);
  return data.used;
}

bool StandaloneInputModule::SendSubmitEventToSelectedObject() {
  const auto system = eventSystem();
  const auto selected = system ? system->currentSelectedGameObject() : reflect::Ref<SceneObject>();
  if (!selected) return false;
  BaseEventData& data = GetBaseEventData();
  if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter) ||
      Input::GetKeyDown(KeyCode::Space))
    E::Execute(selected.get(), data, E::submitHandler);
  // Checked independently of submit, so both can be sent in one frame, sharing the same data and
  // its `used` flag.
  if (Input::GetKeyDown(KeyCode::Escape)) E::Execute(selected.get(), data, E::cancelHandler);
  return data.used;
}

// Sends one move on a fresh press and repeats it while the key is held. With the default settings,
// a key pressed at 2.0 seconds moves at once, again at about 2.5 after the delay, then at about
// 2.6 and 2.7.
bool StandaloneInputModule::SendMoveEventToSelectedObject() {
  const auto system = eventSystem();
  const auto selected = system ? system->currentSelectedGameObject() : reflect::Ref<SceneObject>();
  // Opposite keys held together cancel out to 0, which counts as no movement.
  const auto axis = [](KeyCode minus, KeyCode plus) {
    return (Input::GetKey(plus) ? 1.f : 0.f) - (Input::GetKey(minus) ? 1.f : 0.f);
  };
  const Vector2 move(axis(KeyCode::LeftArrow, KeyCode::RightArrow),
                     axis(KeyCode::DownArrow, KeyCode::UpArrow));
  if (!selected || (move.x == 0 && move.y == 0)) {
    // Forgetting the run makes the next movement go out without waiting.
    consecutive_moves_ = 0;
    return false;
  }
  const float now = Time::current().unscaled_time();
  const bool pressed_now = Input::GetKeyDown(KeyCode::LeftArrow) || Input::GetKeyDown(KeyCode::RightArrow) ||
                           Input::GetKeyDown(KeyCode::UpArrow) || Input::GetKeyDown(KeyCode::DownArrow);
  // A positive dot product means roughly the same direction: right (1, 0) followed by up-right (1,
  // 1) gives 1, while right followed by up gives 0 and counts as a turn.
  const bool same_way = move.x * last_move_.x + move.y * last_move_.y > 0;
  // A fresh press always moves; a held key waits for the repeat delay, then the repeat rate.
  if (!pressed_now && consecutive_moves_ > 0) {
    // The long delay applies only after the first move of a run. The lower bound prevents a
    // division by zero: a rate of 0 gives a wait of 1000 seconds.
    const float wait =
        same_way && consecutive_moves_ == 1 ? m_RepeatDelay : 1.f / std::max(m_InputActionsPerSecond, 0.001f);
    if (now < last_move_time_ + wait) return false;
  }
  if (!axis_data_) axis_data_ = reflect::make<AxisEventData>();
  AxisEventData& data = *axis_data_;
  data.eventSystem = system;
  data.Reset();
  data.moveVector = move;
  // The comparison is strict, so a tie goes to the vertical: up-right (1, 1) is reported as Up.
  data.moveDir = std::abs(move.x) > std::abs(move.y)
                     ? (move.x > 0 ? MoveDirection::Right : MoveDirection::Left)
                     : (move.y > 0 ? MoveDirection::Up : MoveDirection::Down);
  E::Execute(selected.get(), data, E::moveHandler);
  // A press or a turn starts a new run, so the count becomes 1 and the repeat delay applies again.
  if (!same_way || pressed_now) consecutive_moves_ = 0;
  ++consecutive_moves_;
  last_move_time_ = now;
  last_move_ = move;
  return data.used;
}

}  // namespace engine

VUSK_CLASS(engine::BaseInputModule, engine::Component) {
  type.property("eventSystem", &Self::eventSystem);
  type.method("IsPointerOverGameObject", &Self::IsPointerOverGameObject);
}

VUSK_CLASS(engine::PointerInputModule, engine::BaseInputModule) {
  type.method("GetLastPointerEventData", &Self::GetLastPointerEventData);
}

VUSK_CLASS(engine::StandaloneInputModule, engine::PointerInputModule) {
  // Only the two tuning values are registered; the state of the running repeat is not.
  type.field("m_InputActionsPerSecond", &Self::m_InputActionsPerSecond);
  type.field("m_RepeatDelay", &Self::m_RepeatDelay);
}

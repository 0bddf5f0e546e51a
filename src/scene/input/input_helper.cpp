/*
 * Collects the device's touches into one shared list and builds touches from mouse buttons. Each
 * held button has a TouchCreator that remembers the last pointer position between frames.
 * FakeTouchByMouse updates it and takes a touch from it, and drops it once the button is idle, so
 * it should run once per frame for each button.
 */
#include "scene/input/input_helper.h"

#include "engine/time/time.h"
#include "reflect/builder.h"

engine::Touch TouchCreator::Create() const {
  engine::Touch touch;
  touch.fingerId = fingerId;
  touch.phase = phase;
  touch.position = position;
  // Both positions are the current one; where the press began is not kept.
  touch.rawPosition = position;
  touch.deltaPosition = deltaPosition;
  touch.deltaTime = deltaTime;
  return touch;
}

std::vector<engine::Touch>& InputHelper::GetTouches() {
  // Callers receive a reference to this same list, so the next call by anyone replaces what they
  // hold.
  TouchList.clear();
  const int32_t count = engine::Input::touchCount();
  for (int32_t i = 0; i < count; ++i) TouchList.push_back(engine::Input::GetTouch(i));
  return TouchList;
}

reflect::Ref<TouchCreator> InputHelper::GetFakeTouchByMouseIdx(int32_t mouseIdx) {
  if (mouseIdx < 0 || mouseIdx >= MAX_FAKE_TOUCH_BY_MOUSE) return {};
  auto& slot = fakeTouches_[size_t(mouseIdx)];
  if (!slot) {
    // The new id is the number of builders already held: if button 1 is pressed first it gets 0,
    // and button 0 pressed while it is held gets 1.
    int32_t held = 0;
    for (const auto& other : fakeTouches_) held += other ? 1 : 0;
    slot = reflect::make<TouchCreator>();
    slot->fingerId = held;
  }
  return slot;
}

void InputHelper::ClearFakeTouchByMouseIdx(int32_t mouseIdx) {
  if (mouseIdx >= 0 && mouseIdx < MAX_FAKE_TOUCH_BY_MOUSE) fakeTouches_[size_t(mouseIdx)] = nullptr;
}

std::optional<engine::Touch> InputHelper::FakeTouchByMouse(int32_t mouseIdx) {
  if (mouseIdx < 0 || mouseIdx >= MAX_FAKE_TOUCH_BY_MOUSE) return std::nullopt;
  const bool pressed = engine::Input::GetMouseButtonDown(mouseIdx);
  const bool held = engine::Input::GetMouseButton(mouseIdx);
  const bool released = engine::Input::GetMouseButtonUp(mouseIdx);
  // On the release frame the builder is still needed for the Ended touch, so it is dropped on the
  // first idle frame after it.
  if (!pressed && !held && !released) {
    ClearFakeTouchByMouseIdx(mouseIdx);
    return std::nullopt;
  }
  const reflect::Ref<TouchCreator> creator = GetFakeTouchByMouseIdx(mouseIdx);
  const engine::Vector3 pointer = engine::Input::mousePosition();
  const engine::Vector2 at{pointer.x, pointer.y};
  if (pressed) {
    creator->phase = engine::TouchPhase::Began;
    // lastPosition does not belong to this press yet, so the first delta is zero.
    creator->deltaPosition = {0, 0};
  } else {
    creator->phase = released ? engine::TouchPhase::Ended : engine::TouchPhase::Moved;
    // From (100, 50) to (110, 45) gives (10, -5). A button held still is reported as Moved with a
    // zero delta.
    creator->deltaPosition = {at.x - creator->lastPosition.x, at.y - creator->lastPosition.y};
  }
  creator->position = at;
  // Stored only after the delta has been taken from the old value.
  creator->lastPosition = at;
  creator->deltaTime = engine::Time::current().unscaled_delta_time();
  return creator->Create();
}

VUSK_CLASS(TouchCreator, reflect::Object) {
  type.constructor<>();
  type.field("fingerId", &Self::fingerId);
  type.field("phase", &Self::phase);
  type.field("position", &Self::position);
  type.field("deltaPosition", &Self::deltaPosition);
  type.field("deltaTime", &Self::deltaTime);
  type.field("lastPosition", &Self::lastPosition);
  type.method("Create", &Self::Create);
}

VUSK_CLASS(InputHelper, void) {
  type.static_field("TouchList", &Self::TouchList);
  // The lambda's deduced return type drops the reference, so callers through reflection get a copy
  // of the list.
  type.method(
      "GetTouches", +[] { return InputHelper::GetTouches(); });
  type.method("GetFakeTouchByMouseIdx", &Self::GetFakeTouchByMouseIdx);
  type.method("ClearFakeTouchByMouseIdx", &Self::ClearFakeTouchByMouseIdx);
}

#pragma once
// A world with an event system, a raycaster of screen rectangles and scripts that log the events
// their targets receive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/event_system.h"
#include "engine/input/event_trigger.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "script/state.h"

namespace input_test {

/// Hits every listed object whose screen rectangle holds the pointer, with the given sort keys.
class RectRaycaster : public engine::BaseRaycaster {
 public:
  struct Target {
    reflect::Ref<engine::SceneObject> object;
    engine::Rect rect;
    int32_t sortingLayer = 0, sortingOrder = 0, depth = 0;
    float distance = 0;
  };
  std::vector<Target> targets;
  reflect::Ref<engine::Camera> camera;
  int32_t priority = INT32_MIN;

  reflect::Ref<engine::Camera> eventCamera() const override { return camera; }
  int32_t sortOrderPriority() const override { return priority; }
  void Raycast(const engine::PointerEventData& data, std::vector<engine::RaycastResult>& hits) override;
};

class InputScene : public ::testing::Test {
 protected:
  InputScene();
  ~InputScene() override;

  void frames(int count = 1);
  reflect::ValueList lua(const std::string& code) { return state.run(code); }
  std::string lua_text(const std::string& code) { return state.run(code)[0].as_text(); }
  /// The events logged since the last call, as "name:Kind" separated by blanks.
  std::string events() { return lua_text("return take()"); }
  /// An object hit inside `rect` whose event trigger logs under its name, which is also a script
  /// global holding the object.
  reflect::Ref<engine::SceneObject> target(const std::string& name, engine::Rect rect, int32_t order = 0,
                                           engine::SceneObject* parent = nullptr);
  /// Another trigger on an object, logging under `name`.
  void listen(engine::SceneObject& object, const std::string& name);

  engine::ManualClock clock;
  engine::Time time{clock};
  engine::Current<engine::Time>::Scope use_time{time};
  script::ScriptState state;  // outlives the world, whose teardown still sends exits
  engine::World world;
  reflect::Ref<engine::SceneObject> system_object;
  reflect::Ref<engine::EventSystem> system;
  reflect::Ref<RectRaycaster> raycaster;
};

}  // namespace input_test

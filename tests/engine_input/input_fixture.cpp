/*
 * Builds the scene the input tests share and turns its events into text. Each target gets a
 * trigger whose script callbacks append name:kind to a global log, and a rectangle in the
 * raycaster that decides what the pointer hits. Injected input is handled when frames steps the
 * world; take then returns the log and empties it. Input is state outside the fixture, so it is
 * reset before and after every test.
 */
#include "input_fixture.h"

#include "engine/input/input_module.h"
#include "engine/scene/scene_object.h"

namespace input_test {

void RectRaycaster::Raycast(const engine::PointerEventData& data, std::vector<engine::RaycastResult>& hits) {
  for (const auto& t : targets) {
    // An object under an inactive parent is passed over too, even if it is active itself.
    if (!t.object || !t.object->activeInHierarchy() || !t.rect.Contains(data.position)) continue;
    engine::RaycastResult r;
    r.gameObject = t.object;
    r.module = reflect::Ref<engine::BaseRaycaster>(this);
    r.sortingLayer = t.sortingLayer;
    r.sortingOrder = t.sortingOrder;
    r.depth = t.depth;
    r.distance = t.distance;
    r.screenPosition = data.position;
    // Counts the hits already in the list, whoever added them, so it records the order of finding.
    r.index = static_cast<float>(hits.size());
    hits.push_back(r);
  }
}

InputScene::InputScene() {
  engine::Input::reset();
  system_object = world.create_object("EventSystem");
  system = system_object->AddComponent<engine::EventSystem>();
  system_object->AddComponent<engine::StandaloneInputModule>();
  raycaster = world.create_object("Raycaster")->AddComponent<RectRaycaster>();
  state.set_global("system", reflect::Value(system));
  // Hooks are looked up when an event arrives, not when listen runs, so a test may set or replace
  // one at any time.
  state.run(R"lua(
    I = Host.Engine.Input
    log = {}
    hooks = {}
    local kinds = {"PointerEnter", "PointerExit", "PointerDown", "PointerUp", "PointerClick",
                   "InitializePotentialDrag", "BeginDrag", "Drag", "EndDrag", "Drop", "Scroll",
                   "Select", "Deselect", "Submit", "Cancel"}
    function listen(trigger, name)
      local entries = {}
      for _, kind in ipairs(kinds) do
        local e = Host.Engine.EventTriggerEntry()
        e.eventID = Host.Engine.EventTriggerType[kind]
        e.callback = function(data)
          log[#log + 1] = name .. ":" .. kind
          local hook = hooks[name .. ":" .. kind]
          if hook then hook(data) end
        end
        entries[#entries + 1] = e
      end
      trigger.triggers = entries
    end
    function take()
      local text = table.concat(log, " ")
      log = {}
      return text
    end
  )lua");
}

InputScene::~InputScene() { engine::Input::reset(); }

void InputScene::frames(int count) {
  for (int i = 0; i < count; ++i) {
    // Clock and frame length advance together, so five frames are half a second by either measure.
    clock.advance(0.1);
    world.frame(0.1);
  }
}

void InputScene::listen(engine::SceneObject& object, const std::string& name) {
  auto trigger = object.AddComponent<engine::EventTrigger>();
  // Only a way to hand the trigger over; the next call overwrites it, and the callbacks keep the
  // name alone.
  state.set_global("new_trigger", reflect::Value(trigger));
  state.run("listen(new_trigger, '" + name + "')");
}

reflect::Ref<engine::SceneObject> InputScene::target(const std::string& name, engine::Rect rect,
                                                     int32_t order, engine::SceneObject* parent) {
  reflect::Ref<engine::SceneObject> object;
  if (parent) {
    object = reflect::make<engine::SceneObject>(name);
    object->transform().SetParent(&parent->transform());
  } else {
    object = world.create_object(name);
  }
  listen(*object, name);
  state.set_global(name, reflect::Value(object));
  // The zero is the sorting layer, so targets made here differ by order only.
  raycaster->targets.push_back({object, rect, 0, order});
  return object;
}

}  // namespace input_test

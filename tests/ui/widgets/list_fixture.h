/*
 * Constructing the fixture publishes the event system and the Lua helpers as globals. A test then
 * builds rectangles, stores its widget in the global `view`, and calls `drag` with a handler name.
 * Script callbacks pass strings to `note`, and log() reads them back.
 */
#pragma once
// What the list tests share: a tall screen with an event system, Lua helpers that note events and
// drag the view held in `view`, and rectangle objects.
#include <string>

#include "../../fx/parts/parts_fixture.h"
#include "engine/input/event_system.h"
#include "engine/render/screen.h"
#include "engine/scene/rect_transform.h"

namespace list_test {

inline engine::RectTransform& rect_of(engine::SceneObject& o) { return o.transform().upgrade(); }

struct ListFixture : parts_test::PartsFixture {
  ListFixture() {
    engine::Screen::set_size(1080, 1920);
    global("system", reflect::Value(world.create_object("EventSystem")->AddComponent<engine::EventSystem>()));
    run(R"lua(
      V2 = Host.Engine.Vector2
      log = {}
      function note(s) log[#log + 1] = s end
      function drag(kind, press, at)
        local data = Host.Engine.PointerEventData(system)
        data.pressPosition = V2(500, press)
        data.position = V2(500, at)
        view[kind](view, data)
      end
    )lua");
  }
  // The screen size is shared by the whole process, so later tests need 1280 x 720 put back.
  ~ListFixture() override { engine::Screen::set_size(1280, 720); }

  void global(const char* name, reflect::Value value) {
    VUSK::Engine::Common::LumoManager::m_LuaEnv->state().set_global(name, std::move(value));
  }
  reflect::Ref<engine::SceneObject> rect(const std::string& name, engine::SceneObject* parent,
                                         glm::vec2 size) {
    auto object = world.create_object(name);
    rect_of(*object).set_size_delta(size);
    if (parent) object->transform().SetParent(&parent->transform(), false);
    return object;
  }
  // Notes "a" and "b" give "a b", no notes give "". Hides the base fixture's `log` member.
  std::string log() { return text("table.concat(log, ' ')"); }
  // `note` looks `log` up on each call, so it writes to the new table.
  void clear_log() { run("log = {}"); }
};

}  // namespace list_test

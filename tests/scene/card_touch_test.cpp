// Taps on cards made from the client's own card template, through the main camera, the gesture
// handler and the card's own collider, as a script deals them.
#include <gtest/gtest.h>

#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/input/input_module.h"
#include "engine/physics/physics_raycaster.h"
#include "engine/render/screen.h"
#include "fx/cards/card_effect_manager.h"
#include "render_objects_fixture.h"
#include "scene/input/finger_gesture_handler.h"
#include "scene/main_camera.h"

namespace {

struct CardTouch : render_objects_test::RenderObjects {
  CardTouch() {
    start();
    engine::Input::reset();
    engine::Screen::set_size(800, 600);
    auto events = world().create_object("EventSystem");
    events->AddComponent<engine::EventSystem>();
    events->AddComponent<engine::StandaloneInputModule>();
    // Looking straight down on the table, where the cards lie.
    auto eye = world().create_object("MainCamera");
    eye->transform().put_position({0, 10, 0});
    eye->transform().set_euler({90, 0, 0});
    eye->AddComponent<engine::Camera>();
    eye->AddComponent<engine::PhysicsRaycaster>();
    eye->AddComponent<CMainCamera>();
    world().create_object("Input")->AddComponent<FingerGestureHandler>();
    FingerGestureHandler::Inst->m_Camera = CMainCamera::get_Main();  // as start-up does
    run(R"(
      heard = {}
      local slots = Host.LumoManager.notifyCallback
      slots.InputHandler_OnTouchOnScreen = function(ui) heard[#heard + 1] = "down" end
      slots.InputHandler_OnTapOnScreen = function() heard[#heard + 1] = "up" end
      slots.InputHandler_OnTapOnObject = function(name) heard[#heard + 1] = "tap " .. name end
      slots.InputHandler_OnPointerClickObject = function(name) heard[#heard + 1] = "card " .. name end
      Host.VUSK.Engine.CardEffectManager.OnClickExceptMyCardInLua_t = function()
        heard[#heard + 1] = "elsewhere"
      end
      card = Host.CRenderObject.CreateRenderObject(Host.EnumROType.eCard, nil, "", 0)
      card:SetPosition(1, 0.5, 0)
      card.gameObject.name = "card17"
    )");
    frame();
  }
  ~CardTouch() override {
    VUSK::Engine::CardEffectManager::OnClickExceptMyCardInLua_t = {};
    engine::Input::reset();
  }

  std::string heard() { return run("local h = table.concat(heard, ' ') heard = {} return h")[0].as_text(); }
  void tap(engine::Vector3 world_point) {
    const engine::Vector3 at = CMainCamera::get_Main()->WorldToScreenPoint(world_point);
    engine::Input::inject_touch(1, engine::TouchPhase::Began, {at.x, at.y});
    frame();
    engine::Input::inject_touch(1, engine::TouchPhase::Ended, {at.x, at.y});
    frame();
  }
};

TEST_F(CardTouch, ADealtCardTakesItsTapsWhileItIsShown) {
  // The card's collider carries the render-object tag: the scripts hear which card it was.
  tap({1.4f, 0.5f, 0.6f});  // inside the card's corner
  EXPECT_EQ(heard(), "down card card17 up");
  tap({-1, 0.5f, 0});
  EXPECT_EQ(heard(), "down elsewhere up");
  // Hidden, it is no card to the gesture handler, while its collider still takes the press.
  run("card.Visible = false");
  tap({1, 0.5f, 0});
  EXPECT_EQ(heard(), "down card card17 elsewhere up");
  run("card.Visible = true");
  tap({1, 0.5f, 0});
  EXPECT_EQ(heard(), "down card card17 up");
  // Back in the pool it is out of the world.
  run("card:Destroy()");
  frame();
  tap({1, 0.5f, 0});
  EXPECT_EQ(heard(), "down elsewhere up");
}

}  // namespace

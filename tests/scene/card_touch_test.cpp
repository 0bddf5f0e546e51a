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
    auto eye = world().create_object("MainCamera");
    eye->transform().put_position({0, 0, -10});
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
      Host.VUSK.Engine.CardEffectManager.OnClickExceptMyCardInLua_t = function()
        heard[#heard + 1] = "elsewhere"
      end
      card = Host.CRenderObject.CreateRenderObject(Host.EnumROType.eCard, nil, "", 0)
      card:SetPosition(1, 0.5, 0)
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
  tap({1.3f, 1.0f, 0});  // inside the card's corner
  EXPECT_EQ(heard(), "down up");
  tap({-1, 0.5f, 0});
  EXPECT_EQ(heard(), "down elsewhere up");
  run("card.Visible = false");
  tap({1, 0.5f, 0});
  EXPECT_EQ(heard(), "down elsewhere up");
  run("card.Visible = true");
  tap({1, 0.5f, 0});
  EXPECT_EQ(heard(), "down up");
  // Back in the pool it is out of the world.
  run("card:Destroy()");
  frame();
  tap({1, 0.5f, 0});
  EXPECT_EQ(heard(), "down elsewhere up");
}

}  // namespace

// Touches injected through the engine's input reach the scripts' notification table through the
// gesture handler: UI first (the canvas on top and the button under the finger), then the 3D world
// through the handler's camera and real colliders: cards, traps and level models.
#include <gtest/gtest.h>

#include <string>

#include "engine/canvas/canvas.h"
#include "engine/canvas/graphic_raycaster.h"
#include "engine/canvas/image.h"
#include "engine/canvas/selectable.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/input/input_module.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_raycaster.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/layer_mask.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "fx/cards/card_effect_manager.h"
#include "host/config/global_switch_manager.h"
#include "host/lua/lumo_manager.h"
#include "scene/input/finger_gesture_handler.h"
#include "scene/main_camera.h"
#include "scene/render_object.h"
#include "scene/render_objects/render_object_tag.h"

namespace {

using engine::TouchPhase;
using VUSK::Engine::Common::LumoManager;
template <class T>
using Ref = reflect::Ref<T>;

constexpr int kWidth = 800, kHeight = 600;
constexpr float kFrame = 0.02f;

struct Gestures : ::testing::Test {
  engine::ManualClock clock;
  engine::Time time{clock};
  engine::Current<engine::Time>::Scope time_scope{time};
  engine::World world{"Gestures"};
  Ref<engine::Camera> camera;
  Ref<FingerGestureHandler> handler;
  Ref<engine::SceneObject> ui_root;

  Gestures() {
    engine::Input::reset();
    engine::Screen::set_size(kWidth, kHeight);
    LumoManager::CreateLuaEnv();
    LumoManager::RegisterCFunction();
    auto events = world.create_object("EventSystem");
    events->AddComponent<engine::EventSystem>();
    events->AddComponent<engine::StandaloneInputModule>();

    // The 3D camera at z -10 looking along +z: the world's origin is the screen's centre.
    auto eye = world.create_object("MainCamera");
    eye->transform().set_position({0, 0, -10});
    camera = eye->AddComponent<engine::Camera>();

    ui_root = canvas("MainCanvas", 0, 0);
    panel("Button", ui_root.get(), {100, 60}, {-300, 200})->AddComponent<engine::Button>();

    handler = world.create_object("Input")->AddComponent<FingerGestureHandler>();
    handler->m_Camera = camera;
    listen();
    frame();
  }
  ~Gestures() override {
    GlobalSwitchManager::TURN_ON_MODULE_FINGERGESTURE_SWITCHER = true;
    VUSK::Engine::CardEffectManager::OnClickExceptMyCardInLua_t = {};
    engine::Input::reset();
    LumoManager::DisposeLuaEnv();
  }

  /// The scripts write what they hear, one line per event.
  void listen() {
    lua(R"(
      heard = {}
      local function say(...)
        local parts = {}
        for i = 1, select('#', ...) do
          local v = select(i, ...)
          if type(v) == "userdata" then v = v.name end
          parts[#parts + 1] = tostring(v)
        end
        heard[#heard + 1] = table.concat(parts, " ")
      end
      local slots = Host.LumoManager.notifyCallback
      slots.InputHandler_OnTouchOnScreen = function(ui, pos, canvas, button)
        say("down", ui, canvas == "" and "-" or canvas, button or "-")
      end
      slots.InputHandler_OnTouchOnObject = function(name) say("touch", name) end
      slots.InputHandler_OnTouchMoveOnNonUI = function(x, z, px, py)
        say("drag", string.format("%.2f %.3f", x, z), px, py)
      end
      slots.InputHandler_OnTapOnObject = function(name) say("tap", name) end
      slots.InputHandler_OnTapOnScreen = function(canvas, pos, button)
        say("up", canvas == "" and "-" or canvas, button or "-")
      end
      slots.InputHandler_OnClickNavigationBack = function() say("back") end
      Host.VUSK.Engine.CardEffectManager.OnClickExceptMyCardInLua_t = function() say("elsewhere") end
    )");
  }
  reflect::ValueList lua(const std::string& code) { return LumoManager::DoLuaScript(code); }
  /// What the scripts heard since the last call, events separated by "; ".
  std::string heard() { return lua("local h = table.concat(heard, '; ') heard = {} return h")[0].as_text(); }

  void frame() {
    clock.advance(kFrame);
    world.frame(kFrame);
  }
  void touch(int finger, TouchPhase phase, engine::Vector2 at) {
    engine::Input::inject_touch(finger, phase, at);
    frame();
  }
  void tap(engine::Vector2 at, int finger = 1) {
    touch(finger, TouchPhase::Began, at);
    touch(finger, TouchPhase::Ended, at);
  }
  engine::Vector2 screen(engine::Vector3 world_point) const {
    const engine::Vector3 p = camera->WorldToScreenPoint(world_point);
    return {p.x, p.y};
  }

  /// An overlay canvas with a raycaster, on the UI layer.
  Ref<engine::SceneObject> canvas(const std::string& name, int32_t layer_id, int32_t order) {
    auto root = world.create_object(name);
    root->transform().upgrade();
    root->set_layer(engine::LayerMask::NameToLayer("UI"));
    auto c = root->AddComponent<engine::Canvas>();
    c->set_sortingLayerID(layer_id);
    c->set_sortingOrder(order);
    root->AddComponent<engine::GraphicRaycaster>();
    return root;
  }
  /// An image of that size at that place from the canvas centre.
  Ref<engine::SceneObject> panel(const std::string& name, engine::SceneObject* parent, glm::vec2 size,
                                 glm::vec2 at, const char* layer = "UI") {
    auto o = world.create_object(name);
    engine::RectTransform& r = o->transform().upgrade();
    r.SetParent(&parent->transform(), false);
    r.set_size_delta(size);
    r.set_anchored_position(at);
    o->set_layer(engine::LayerMask::NameToLayer(layer));
    o->AddComponent<engine::Image>();
    return o;
  }
  /// A box collider named `name` on its own object at `at`.
  Ref<engine::SceneObject> box(const std::string& name, engine::Vector3 at,
                               engine::SceneObject* parent = nullptr) {
    auto o = world.create_object(name);
    if (parent) o->transform().SetParent(&parent->transform(), false);
    o->transform().put_position(at);
    o->AddComponent<engine::BoxCollider>();
    return o;
  }
  /// A card whose collider object carries its render object.
  Ref<CRenderObject> card(const std::string& name, engine::Vector3 at) {
    return box(name, at)->AddComponent<CRenderObject>();
  }
  /// A trap model: its render object two levels above the collider.
  Ref<engine::SceneObject> trap(const std::string& name, engine::Vector3 at) {
    auto model = world.create_object(name);
    model->AddComponent<CRenderObject>();
    auto body = world.create_object("Body");
    body->transform().SetParent(&model->transform(), false);
    box("trap_collider", at, body.get());
    return model;
  }
};

TEST_F(Gestures, TapsReachTheScriptsByWhatLiesUnderTheFinger) {
  card("CardBend_7", {2, 0, 0});
  trap("SpikeTrap", {-2, 0, 0});
  box("LevelMode_Hall", {0, -2, 0});

  // Nothing under the finger: a lift outside the UI that no card took.
  tap({700, 100});
  EXPECT_EQ(heard(), "down false - -; elsewhere; up - -");
  // A visible card is no model and takes the tap from the scripts' elsewhere handler.
  tap(screen({2, 0, 0}));
  EXPECT_EQ(heard(), "down false - -; up - -");
  tap(screen({-2, 0, 0}));
  EXPECT_EQ(heard(), "down false - -; touch SpikeTrap; tap SpikeTrap; elsewhere; up - -");
  tap(screen({0, -2, 0}));
  EXPECT_EQ(heard(), "down false - -; touch LevelMode_Hall; tap LevelMode_Hall; elsewhere; up - -");
  // Over the UI: the touch is the UI's, with its canvas and button, and no world pick follows.
  tap({100, 500});
  EXPECT_EQ(heard(), "down true MainCanvas Button; up MainCanvas Button");
  // Without a down handler a touch over the UI still finds the model under it.
  box("LevelMode_Under", {-5.77f, 3.85f, 0});
  lua("Host.LumoManager.notifyCallback.InputHandler_OnTouchOnScreen = nil");
  touch(1, TouchPhase::Began, {100, 500});
  EXPECT_EQ(heard(), "touch LevelMode_Under");
  touch(1, TouchPhase::Ended, {100, 500});
  EXPECT_EQ(heard(), "up MainCanvas Button");
}

TEST_F(Gestures, ATapOnATaggedCardReachesTheScriptsAndIsNoTapElsewhere) {
  // A card model as the card templates build it: the tagged collider two levels below the model.
  camera->object()->AddComponent<engine::PhysicsRaycaster>();
  auto model = world.create_object("Card_12");
  model->AddComponent<CRenderObject>();
  auto body = world.create_object("Body");
  body->transform().SetParent(&model->transform(), false);
  box("CardBend", {1, 1, 0}, body.get())->AddComponent<CRenderObjectTag>();
  lua(R"(
    local slots = Host.LumoManager.notifyCallback
    slots.InputHandler_OnPointerDownObject = function(name) heard[#heard + 1] = "press " .. name end
    slots.InputHandler_OnPointerClickObject = function(name) heard[#heard + 1] = "click " .. name end
  )");
  tap(screen({1, 1, 0}));
  EXPECT_EQ(heard(), "press Card_12; down false - -; click Card_12; up - -");
  model->GetComponent<CRenderObject>()->set_Visible(false);
  tap(screen({1, 1, 0}));
  EXPECT_EQ(heard(), "press Card_12; down false - -; click Card_12; elsewhere; up - -")
      << "a hidden card is no card to the gesture pick";
}

TEST_F(Gestures, AHiddenCardIsNotPickedAndTheScriptsHearTheTapElsewhere) {
  const auto shown = card("CardBend_1", {0, 0, 0});
  const auto behind = card("CardBend_2", {0, 0, 3});
  shown->set_Visible(false);
  tap(screen({0, 0, 0}));
  EXPECT_EQ(heard(), "down false - -; up - -") << "the visible card behind the hidden one takes the tap";
  behind->set_Visible(false);
  tap(screen({0, 0, 0}));
  EXPECT_EQ(heard(), "down false - -; elsewhere; up - -");
}

TEST_F(Gestures, DragsCountFromTenPixelsAFrameAndOnlyOutsideTheUI) {
  // Below the threshold: dropped, and the lift is still a tap.
  touch(1, TouchPhase::Began, {400, 300});
  touch(1, TouchPhase::Moved, {409.9f, 300});
  EXPECT_EQ(heard(), "down false - -");
  EXPECT_FALSE(handler->GetFingerInfo(1).bHasMoved);
  touch(1, TouchPhase::Ended, {409.9f, 300});
  EXPECT_EQ(heard(), "elsewhere; up - -");

  // Exactly ten pixels: a drag, scaled by the factors; the lift is no tap.
  touch(1, TouchPhase::Began, {400, 300});
  heard();
  touch(1, TouchPhase::Moved, {410, 300});
  touch(1, TouchPhase::Moved, {410, 340});
  EXPECT_EQ(heard(), "drag 2.50 0.000 410.0 300.0; drag 0.00 1.200 410.0 340.0");
  lua("Host.FingerGestureHandler.Inst.m_DragXFactor = 1");  // the scripts may tune the factors
  touch(1, TouchPhase::Moved, {430, 340});
  EXPECT_EQ(heard(), "drag 20.00 0.000 430.0 340.0");
  touch(1, TouchPhase::Ended, {430, 340});
  EXPECT_EQ(heard(), "up - -");

  // A finger that began over the UI moves without drags and lifts without a tap.
  touch(2, TouchPhase::Began, {100, 500});
  touch(2, TouchPhase::Moved, {300, 300});
  EXPECT_TRUE(handler->GetFingerInfo(2).bHasMoved);
  touch(2, TouchPhase::Ended, {300, 300});
  EXPECT_EQ(heard(), "down true MainCanvas Button; up - -");
}

TEST_F(Gestures, AMoveIsScaledToTheFrameByTheTouchsOwnTime) {
  frame();
  struct Case {
    float delta_time, expect_x;
  } cases[] = {{kFrame, 12}, {kFrame * 2, 6}, {kFrame / 3, 36}, {0, 12}};
  for (const Case& c : cases) {
    engine::Touch t;
    t.deltaPosition = {12, -4};
    t.deltaTime = c.delta_time;
    const engine::Vector2 fixed = FingerGestureHandler::FixTouchDelta(t);
    EXPECT_NEAR(fixed.x, c.expect_x, 1e-3) << c.delta_time;
    EXPECT_NEAR(fixed.y, -c.expect_x / 3, 1e-3) << c.delta_time;
  }
}

TEST_F(Gestures, EachFingerKeepsItsOwnRecordAndTwoFingersTurnOffTheSingleTapChecks) {
  card("CardBend_3", {3, 3, 0});
  trap("SpikeTrap", {-2, 0, 0});
  box("LevelMode_Hall", {2, 0, 0});
  touch(1, TouchPhase::Began, {100, 500});  // over the UI
  engine::Input::inject_touch(2, TouchPhase::Began, screen({2, 0, 0}));
  engine::Input::inject_touch(3, TouchPhase::Began, screen({-2, 0, 0}));
  frame();
  EXPECT_EQ(handler->yesFromUITouchFingerId, std::vector<int32_t>{1});
  EXPECT_EQ(handler->nonFromUITouchFingerId, (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(handler->fingerInfos.size(), 3u);
  // With three touches down a level model is not reported, a trap is.
  EXPECT_EQ(heard(), "down true MainCanvas Button; down false - -; down false - -; touch SpikeTrap");

  engine::Input::inject_touch(2, TouchPhase::Moved, screen({2.5f, 0, 0}));
  engine::Input::inject_touch(1, TouchPhase::Moved, {200, 400});
  frame();
  EXPECT_TRUE(handler->GetFingerInfo(2).bHasMoved);
  const std::string drag = heard();
  EXPECT_EQ(drag.rfind("drag ", 0), 0u) << drag;
  EXPECT_EQ(drag.find(';'), std::string::npos) << "only the finger from outside the UI drags";

  // The trap's finger lifts beside two others: tapped, but no single-tap card check.
  touch(3, TouchPhase::Ended, screen({-2, 0, 0}));
  EXPECT_EQ(heard(), "tap SpikeTrap; up - -");
  EXPECT_EQ(handler->nonFromUITouchFingerId, std::vector<int32_t>{2});
  engine::Input::inject_touch(1, TouchPhase::Ended, {200, 400});
  engine::Input::inject_touch(2, TouchPhase::Ended, screen({2.5f, 0, 0}));
  frame();
  EXPECT_EQ(heard(), "up - -; up - -");
  EXPECT_TRUE(handler->fingerInfos.empty());
  EXPECT_TRUE(handler->yesFromUITouchFingerId.empty());
  EXPECT_TRUE(handler->nonFromUITouchFingerId.empty());
}

TEST_F(Gestures, ACancelledTouchSendsNothingAndTheFingersNextTapArrives) {
  box("LevelMode_Hall", {0, 0, 0});
  const engine::Vector2 at = screen({0, 0, 0});
  // A drag that the device cancels: a kept moved flag would swallow the finger's next tap.
  touch(4, TouchPhase::Began, {at.x - 40, at.y});
  touch(4, TouchPhase::Moved, at);
  heard();
  touch(4, TouchPhase::Canceled, at);
  EXPECT_EQ(heard(), "");
  EXPECT_TRUE(handler->fingerInfos.empty());
  EXPECT_TRUE(handler->nonFromUITouchFingerId.empty());
  tap(at, 4);
  EXPECT_EQ(heard(), "down false - -; touch LevelMode_Hall; tap LevelMode_Hall; elsewhere; up - -");

  // A touch begun over the UI and cancelled leaves no entry in the UI list either.
  touch(5, TouchPhase::Began, {100, 500});
  touch(5, TouchPhase::Canceled, {100, 500});
  EXPECT_TRUE(handler->yesFromUITouchFingerId.empty());
  tap(at, 5);
  EXPECT_EQ(heard(),
            "down true MainCanvas Button; down false - -; touch LevelMode_Hall; tap LevelMode_Hall; "
            "elsewhere; up - -");
}

TEST_F(Gestures, TheTopCanvasNamesTheTouchAndUIEffectsDoNotCount) {
  auto low = canvas("LowCanvas", 2, 1);
  panel("LowPanel", low.get(), {200, 200}, {200, -100});
  auto high = canvas("HighCanvas", 2, 5);
  panel("HighPanel", high.get(), {200, 200}, {200, -100});
  auto effects = canvas("EffectCanvas", 9, 9);
  panel("Sparkle", effects.get(), {100, 100}, {-200, -200}, "UIFX");
  frame();
  tap({600, 200});
  EXPECT_EQ(heard(), "down true HighCanvas -; up HighCanvas -");
  high->GetComponent<engine::Canvas>()->set_sortingLayerID(1);  // the layer outranks the order
  tap({600, 200});
  EXPECT_EQ(heard(), "down true LowCanvas -; up LowCanvas -");
  // An object on the UI-effect layer only is not the UI: the touch falls through to the world.
  tap({200, 100});
  EXPECT_EQ(heard(), "down false - -; elsewhere; up - -");
}

TEST_F(Gestures, ThePickStopsAtTheScreenButNotOnItsEdges) {
  // A wall in front of the whole view.
  auto wall = box("LevelMode_Wall", {0, 0, 0});
  wall->transform().set_local_scale({100, 100, 1});
  touch(1, TouchPhase::Began, {float(kWidth), float(kHeight)});
  EXPECT_EQ(heard(), "down false - -; touch LevelMode_Wall");
  touch(1, TouchPhase::Ended, {float(kWidth), float(kHeight)});
  heard();
  touch(1, TouchPhase::Began, {-1, 300});
  EXPECT_EQ(heard(), "down false - -");
  touch(1, TouchPhase::Ended, {-1, 300});
  heard();
  // Beyond the camera's far plane less its near plane nothing is hit.
  camera->farClipPlane = 9;
  tap({400, 300});
  EXPECT_EQ(heard(), "down false - -; elsewhere; up - -");
  // Nor on a layer the camera does not draw.
  camera->farClipPlane = 1000;
  camera->cullingMask = ~(1 << 9);
  wall->set_layer(9);
  tap({400, 300});
  EXPECT_EQ(heard(), "down false - -; elsewhere; up - -");
}

TEST_F(Gestures, TheSwitchOrAMissingCameraSilencesEverythingTheBackKeyIncluded) {
  engine::Input::inject_key(engine::KeyCode::Escape, true);
  frame();
  EXPECT_EQ(heard(), "back");
  engine::Input::inject_key(engine::KeyCode::Escape, false);
  frame();

  lua("Host.GlobalSwitchManager.TURN_ON_MODULE_FINGERGESTURE_SWITCHER = false");
  tap({400, 300});
  engine::Input::inject_key(engine::KeyCode::Escape, true);
  frame();
  engine::Input::inject_key(engine::KeyCode::Escape, false);
  frame();
  EXPECT_EQ(heard(), "");
  EXPECT_TRUE(handler->fingerInfos.empty());
  GlobalSwitchManager::TURN_ON_MODULE_FINGERGESTURE_SWITCHER = true;

  handler->m_Camera = nullptr;
  tap({400, 300});
  engine::Input::inject_key(engine::KeyCode::Escape, true);
  frame();
  EXPECT_EQ(heard(), "");

  // The AR camera's change points the handler at the new main camera.
  camera->object()->AddComponent<CMainCamera>();
  auto ar = world.create_object("ARCamera")->AddComponent<engine::Camera>();
  CMainCamera::set_ARMainCamera(ar);
  EXPECT_EQ(handler->m_Camera, ar);
  CMainCamera::set_ARMainCamera(nullptr);
  EXPECT_EQ(handler->m_Camera, camera);
  tap({400, 300});
  EXPECT_EQ(heard(), "down false - -; elsewhere; up - -");
}

TEST_F(Gestures, WithoutAnEventSystemADownIsIgnoredAndALiftStillTaps) {
  box("LevelMode_Hall", {0, 0, 0});
  engine::Destroy(engine::EventSystem::current()->gameObject());
  frame();
  ASSERT_FALSE(engine::EventSystem::current());
  touch(1, TouchPhase::Began, screen({0, 0, 0}));
  EXPECT_EQ(heard(), "");
  EXPECT_TRUE(handler->fingerInfos.empty());
  touch(1, TouchPhase::Ended, screen({0, 0, 0}));
  EXPECT_EQ(heard(), "tap LevelMode_Hall; elsewhere");
  EXPECT_TRUE(handler->fingerInfos.empty());
}

TEST_F(Gestures, ASecondHandlerReplacesTheFirst) {
  auto second = world.create_object("Input2")->AddComponent<FingerGestureHandler>();
  EXPECT_EQ(FingerGestureHandler::Inst, second);
  engine::Destroy(second->gameObject());
  frame();
  EXPECT_FALSE(FingerGestureHandler::Inst);
}

}  // namespace

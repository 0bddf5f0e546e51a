// The story camera rolled by injected touches on the injected clock: drags within bounds, the bounce
// back, coasting, the UI filter, the sideways swing, the lights, and the sky, stars and speed-up that
// follow it. Script-facing calls go through the Lua bridge.
#include <gtest/gtest.h>

#include <string>

#include "engine/canvas/canvas.h"
#include "engine/canvas/graphic_raycaster.h"
#include "engine/canvas/image.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/input/input_module.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/screen.h"
#include "engine/render/shader.h"
#include "engine/scene/layer_mask.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "fx/scene_props/diffuse_light_mgr.h"
#include "host/config/global_switch_manager.h"
#include "host/lua/lumo_manager.h"
#include "reflect/builder.h"
#include "scene/story/roll_scene_sky_box.h"
#include "scene/story/scene_speed_up.h"
#include "scene/story/star_sky.h"
#include "scene/story/story_camera_control.h"
#include "scene/style/point_light_mgr.h"

namespace {

using engine::TouchPhase;
using VUSK::Engine::Common::LumoManager;
template <class T>
using Ref = reflect::Ref<T>;

constexpr int kWidth = 800, kHeight = 600;
constexpr float kFrame = 0.02f;
const engine::Vector2 kOpenGround{400, 300};

/// A speed-up behaviour that writes what it was told.
class SpeedProbe : public engine::Component, public ISceneSpeedUp {
 public:
  void SpeedFast() override { heard += "fast;"; }
  void SpeedReset() override { heard += "reset;"; }
  std::string heard;
};

}  // namespace

VUSK_CLASS(SpeedProbe, engine::Component) { type.field("heard", &Self::heard); }

namespace {

struct StoryMap : ::testing::Test {
  engine::ManualClock clock;
  engine::Time time{clock};
  engine::Current<engine::Time>::Scope time_scope{time};
  engine::World world{"StoryMap"};
  Ref<engine::Camera> camera;
  Ref<StoryCameraControl> control;

  StoryMap() {
    engine::Input::reset();
    engine::Screen::set_size(kWidth, kHeight);
    LumoManager::CreateLuaEnv();
    LumoManager::RegisterCFunction();
    auto events = world.create_object("EventSystem");
    events->AddComponent<engine::EventSystem>();
    events->AddComponent<engine::StandaloneInputModule>();
    // Straight above the controller at the origin: an angle of 0.
    auto eye = world.create_object("StoryCamera");
    eye->transform().set_position({0, 10, 0});
    camera = eye->AddComponent<engine::Camera>();
    camera->cullingMask = 0x55;
  }
  ~StoryMap() override {
    GlobalSwitchManager::TURN_ON_MODULE_STORY_RENDERSCENE_SWITCHER = true;
    engine::Input::reset();
    LumoManager::DisposeLuaEnv();
  }

  /// The controller, configured as a scene would before it wakes.
  template <class Configure>
  Ref<StoryCameraControl> make_control(Configure configure) {
    auto o = world.create_object("StoryCameraControl");
    o->SetActive(false);
    control = o->AddComponent<StoryCameraControl>();
    control->m_MainCamera = camera;
    configure(*control);
    o->SetActive(true);
    frame();
    return control;
  }
  Ref<StoryCameraControl> make_control() {
    return make_control([](StoryCameraControl&) {});
  }

  reflect::ValueList lua(const std::string& code) { return LumoManager::DoLuaScript(code); }
  void frame() {
    clock.advance(kFrame);
    world.frame(kFrame);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  void touch(TouchPhase phase, engine::Vector2 at, int finger = 1) {
    engine::Input::inject_touch(finger, phase, at);
    frame();
  }
  float state() const { return control->GetCurState(); }

  /// An overlay canvas with a raycaster and one full-screen image, on the UI layer.
  Ref<engine::SceneObject> canvas(const std::string& name) {
    auto root = world.create_object(name);
    root->transform().upgrade();
    root->set_layer(engine::LayerMask::NameToLayer("UI"));
    root->AddComponent<engine::Canvas>();
    root->AddComponent<engine::GraphicRaycaster>();
    auto panel = world.create_object("Panel");
    engine::RectTransform& r = panel->transform().upgrade();
    r.SetParent(&root->transform(), false);
    r.set_size_delta({float(kWidth), float(kHeight)});
    panel->set_layer(engine::LayerMask::NameToLayer("UI"));
    panel->AddComponent<engine::Image>();
    return root;
  }
  Ref<engine::SceneObject> point(engine::Vector3 at) {
    auto o = world.create_object("KeyPoint");
    o->transform().put_position(at);
    return o;
  }
};

TEST_F(StoryMap, DragsMoveTheStateWithinBoundsAndSmallMovesAreNoDrag) {
  make_control([](StoryCameraControl& c) { c.m_RollSpeedFactor = 0.5f; });
  EXPECT_NEAR(state(), 0, 1e-3);
  touch(TouchPhase::Began, kOpenGround);
  EXPECT_TRUE(control->m_Touched);
  touch(TouchPhase::Moved, {400, 291});  // 9 pixels: no move
  EXPECT_FALSE(control->m_IsDraging);
  EXPECT_NEAR(state(), 0, 1e-3);

  // 20 pixels down the screen: half of it, times the factor, raises the target by 5 degrees.
  touch(TouchPhase::Moved, {400, 271});
  EXPECT_TRUE(control->m_IsDraging);
  EXPECT_NEAR(control->m_TouchEndState, 5, 1e-3);
  float last = state();
  EXPECT_GT(last, 0);
  for (int i = 0; i < 50; ++i) {
    frame();
    EXPECT_GE(state(), last - 1e-4);
    EXPECT_LE(state(), 5 + 1e-3);
    last = state();
  }
  EXPECT_GT(last, 2);

  // The hard bound holds the target however far the finger goes. (A move after a long rest is scaled
  // down to the frame; the finger moves on at once.)
  control->m_RollSpeedFactor = 10;
  touch(TouchPhase::Moved, {400, 260});
  touch(TouchPhase::Moved, {400, 100});
  EXPECT_NEAR(control->m_TouchEndState, 45, 1e-3);
  touch(TouchPhase::Moved, {400, 590});
  EXPECT_NEAR(control->m_TouchEndState, -60, 1e-3);
}

TEST_F(StoryMap, AReleasePastTheBounceBoundTweensBackAndASlowOneRests) {
  make_control([](StoryCameraControl& c) {
    c.m_RollSpeedFactor = 4.5f;
    c.m_Param.m_CamFllowFactor = 50;  // the camera reaches the target in one frame
  });
  touch(TouchPhase::Began, kOpenGround);
  touch(TouchPhase::Moved, {400, 280});
  EXPECT_NEAR(state(), 45, 1e-2);
  frames(3);  // held still: the speed falls to 0
  touch(TouchPhase::Ended, {400, 280});
  EXPECT_FALSE(control->m_IsDraging);
  EXPECT_NEAR(control->m_CurState, 45, 1e-2);
  // Tweened towards the high bounce bound at factor 3, until within 1 degree of it.
  float last = state();
  for (int i = 0; i < 200 && state() > 39; ++i) {
    frame();
    EXPECT_LT(state(), last);
    last = state();
  }
  EXPECT_GT(state(), 38);
  EXPECT_LE(state(), 39 + 1e-3);
  frames(20);
  EXPECT_NEAR(state(), last, 1e-3);

  // Inside the bounce range a slow release leaves the camera where it is.
  touch(TouchPhase::Began, kOpenGround);
  touch(TouchPhase::Moved, {400, 320});  // 45 below the state
  frames(3);
  const float resting = state();
  EXPECT_NEAR(resting, control->m_TouchEndState, 0.1);
  touch(TouchPhase::Ended, {400, 320});
  frames(20);
  EXPECT_NEAR(state(), resting, 1e-3);
}

TEST_F(StoryMap, AFastReleaseCoastsSlowingEachFrameOrStopsAtTheBounceBound) {
  make_control([](StoryCameraControl& c) {
    c.m_RollSpeedFactor = 0.2f;
    c.m_Param.m_CamFllowFactor = 50;
    c.m_Param.m_RollLerpInitiaFactor = 40;
  });
  touch(TouchPhase::Began, kOpenGround);
  touch(TouchPhase::Moved, {400, 280});  // target 2, reached at once
  frame();                               // measured: 2 degrees in one frame, 100 a second
  EXPECT_NEAR(control->m_CurrendSpeed, 100, 0.5);
  // Each frame moves by speed x frame time, then the speed drops by 40: 4, 5.2, 5.6, then rest.
  touch(TouchPhase::Ended, {400, 280});
  EXPECT_NEAR(state(), 4, 0.05);
  frame();
  EXPECT_NEAR(state(), 5.2, 0.05);
  frame();
  EXPECT_NEAR(state(), 5.6, 0.05);
  EXPECT_EQ(control->m_CurrendSpeed, 0);
  frames(5);
  EXPECT_NEAR(state(), 5.6, 0.05);

  // Far faster: the first step reaches the bounce bound and coasting ends there.
  control->m_RollSpeedFactor = 4;
  touch(TouchPhase::Began, kOpenGround);
  touch(TouchPhase::Moved, {400, 290});  // target 5.6 + 20, then 1000 a second
  frame();
  touch(TouchPhase::Ended, {400, 290});
  EXPECT_NEAR(state(), 38, 0.05);
  EXPECT_EQ(control->m_CurrendSpeed, 0);
  frames(5);
  EXPECT_NEAR(state(), 38, 0.05);
}

TEST_F(StoryMap, OnlyTheStoryWindowsOwnUIOrNoUILetsATouchDrag) {
  make_control([](StoryCameraControl& c) { c.m_RollSpeedFactor = 0.5f; });
  struct Case {
    const char* canvas;
    bool drags;
  } cases[] = {{"StoryMainWnd", true}, {"ShopWnd", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.canvas);
    auto ui = canvas(c.canvas);
    frame();
    EXPECT_EQ(StoryCameraControl::Cacl_FirstTouchUI(kOpenGround), c.canvas);
    EXPECT_EQ(StoryCameraControl::CheckHitFilterUI(kOpenGround), !c.drags);
    touch(TouchPhase::Began, kOpenGround);
    touch(TouchPhase::Moved, {400, 271});
    EXPECT_EQ(control->m_IsDraging, c.drags);
    touch(TouchPhase::Ended, {400, 271});
    engine::Destroy(ui);
    frame();
  }
  EXPECT_EQ(StoryCameraControl::Cacl_FirstTouchUI(kOpenGround), "");
  EXPECT_FALSE(StoryCameraControl::CheckHitFilterUI(kOpenGround));
}

TEST_F(StoryMap, AfterATouchOverACanvasReleasesNoLongerStopTheScriptsTween) {
  make_control();
  lua(R"(
    ended = 0
    function tween() Host.StoryCameraControl.Inst:TweenToTarget(30, 3, function() ended = ended + 1 end) end
  )");
  // A touch outside the UI stops the tween at its release.
  touch(TouchPhase::Began, kOpenGround);
  lua("tween()");
  touch(TouchPhase::Ended, kOpenGround);
  frames(200);
  EXPECT_EQ(lua("return ended")[0].as_int(), 0);
  const float stopped = state();
  EXPECT_LT(stopped, 5);

  // A touch that began over a canvas marks the controller; from then on a release outside the UI
  // leaves the tween running.
  auto ui = canvas("ShopWnd");
  frame();
  touch(TouchPhase::Began, kOpenGround);
  EXPECT_TRUE(control->m_TouchUI);
  lua("tween()");
  engine::Destroy(ui);
  frame();
  touch(TouchPhase::Ended, kOpenGround);
  frames(300);
  EXPECT_EQ(lua("return ended")[0].as_int(), 1);
  EXPECT_NEAR(state(), 30, 1 + 1e-3);
}

TEST_F(StoryMap, MoveModeUsesPercentBoundsAndTheProgressIsLimited) {
  camera->transform().set_position({0, 10, 0});
  make_control([this](StoryCameraControl& c) {
    c.runMode = RunMode::eMove;
    c.m_KeyPoints = {point({0, 0, 0}), point({0, 0, -50}), point({0, 0, -100})};
  });
  const auto bounds = lua(R"(
    local c = Host.StoryCameraControl.Inst
    return c.CamLowBound, c.CamHighBound, c.CamLowBounceBound, c.CamHighBounceBound
  )");
  EXPECT_FLOAT_EQ(float(bounds[0].as_number()), -0.6f);
  EXPECT_FLOAT_EQ(float(bounds[1].as_number()), 0.45f);
  EXPECT_FLOAT_EQ(float(bounds[2].as_number()), -0.5f);
  EXPECT_FLOAT_EQ(float(bounds[3].as_number()), 0.38f);
  EXPECT_NEAR(control->GetCurRollProgress(), 0.5f / 0.88f, 1e-4);
  EXPECT_FLOAT_EQ(control->GetTargetZ(0.25f), -25);

  // Jumps are limited to the bounce range: past the ends the progress stays at 0 and 1.
  lua("Host.StoryCameraControl.Inst:JumpToTarget(1, function() jumped = true end)");
  EXPECT_TRUE(lua("return jumped")[0].as_bool());
  EXPECT_FLOAT_EQ(camera->transform().position().z, -38);
  EXPECT_FLOAT_EQ(control->GetCurRollProgress(), 1);
  control->JumpToTarget(-3, {});
  EXPECT_FLOAT_EQ(camera->transform().position().z, 50);
  EXPECT_FLOAT_EQ(control->GetCurRollProgress(), 0);
  control->JumpToTarget(0.1f, {});
  EXPECT_NEAR(control->GetWayPercent(), 0.1f, 1e-5);

  // A move made slowly, after the finger rested for seconds, halves to 0.1 or less: no drag.
  touch(TouchPhase::Began, kOpenGround);
  frames(150);
  touch(TouchPhase::Moved, {400, 280});
  EXPECT_TRUE(control->m_IsDraging);
  EXPECT_NEAR(control->m_TouchEndState, 0.1f, 1e-5);
  // The same move in one frame drags, limited to the high bound.
  touch(TouchPhase::Moved, {400, 260});
  EXPECT_NEAR(control->m_TouchEndState, 0.45f, 1e-5);
}

TEST_F(StoryMap, TheCameraSwingsSidewaysOntoThePathNearItsRay) {
  struct Case {
    float bianchang;
    float x;
  } cases[] = {{10, 4}, {5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bianchang);
    // Looking along -z at the height of the origin: the path crosses that height at (4, 0, -6).
    camera->transform().set_position({0, 0, 0});
    camera->transform().set_local_euler({0, 180, 0});
    make_control([&](StoryCameraControl& s) {
      s.runMode = RunMode::eMove;
      s.bianchang = c.bianchang;
      s.m_KeyPoints = {point({4, 1, -5}), point({4, -1, -7})};
    });
    EXPECT_NEAR(camera->transform().position().x, c.x, 1e-3);
    frames(3);
    EXPECT_NEAR(camera->transform().position().x, c.x, 1e-3);
    engine::Destroy(control->gameObject());
    frame();
  }
}

TEST_F(StoryMap, TheLightsFollowTheProgressAndDiffuseOnlyWithAPointManager) {
  auto material = reflect::make<engine::Material>(std::string("sky"));
  material->SetColor("_Color", {0.5f, 0.5f, 0.5f, 1});
  auto lights = world.create_object("Lights");
  DiffuseLightGroup group;
  group.mats = {material};
  group.triggerPointStart = 0;
  group.triggerPointEnd = 1;
  auto diffuse = lights->AddComponent<DiffuseLightMgr>();
  diffuse->lights = {group};
  auto points = lights->AddComponent<PointLightMgr>();
  make_control([&](StoryCameraControl& c) { c.diffuseLightMgr = diffuse; });
  control->JumpToTarget(38, {});  // progress 1
  frame();
  EXPECT_EQ(material->GetColor("_Color"), engine::Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(points->lastProcess, -1);

  control->PointLightMgr = points;
  frame();
  EXPECT_EQ(control->pointLightMgr, points);
  EXPECT_FLOAT_EQ(points->lastProcess, 1);
  EXPECT_EQ(material->GetColor("_Color"), engine::Color(0, 1, 0, 1));
  // Going, the group gives the material its own colour back.
  engine::Destroy(lights);
  frame();
  EXPECT_EQ(material->GetColor("_Color"), engine::Color(0.5f, 0.5f, 0.5f, 1));
}

TEST_F(StoryMap, CreationSetsTheTerrainBendAndTheSwitchHidesTheScene) {
  make_control([](StoryCameraControl& c) {
    c.XDownHeightPercent = 0.25f;
    c.ZDownHeightPercent = 0.5f;
    c.StartDownOffset = 3;
  });
  EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat("_TerrainXDownPercent"), -0.25f);
  EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat("_TerrainZDownPercent"), -0.5f);
  EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat("_TerrainStartDownOffset"), 3);
  EXPECT_EQ(StoryCameraControl::Inst, control);
  LumoManager::m_LuaEnv->state().set_global("map", reflect::Value(control->gameObject()));
  EXPECT_EQ(lua("return Host.VUSK.UI.UIManager.Vello_GetKAGUStoryCameraControl(map, '', true)")[0]
                .as_object()
                .get(),
            control.get());
  EXPECT_EQ(control->m_OriCullingMask, 0x55);
  GlobalSwitchManager::TURN_ON_MODULE_STORY_RENDERSCENE_SWITCHER = false;
  frame();
  EXPECT_EQ(camera->cullingMask, 0);
  GlobalSwitchManager::TURN_ON_MODULE_STORY_RENDERSCENE_SWITCHER = true;
  frame();
  EXPECT_EQ(camera->cullingMask, 0x55);
}

TEST_F(StoryMap, TheSkyBlendsThreeDaysByProgress) {
  // Default curves: (0, 0) at the start, (1, 0) at half way, (1, 1) at the end.
  const auto line = engine::AnimationCurve::Linear(0, 0, 1, 1);
  EXPECT_EQ(RollSceneSkyBox::DayBlend(line, 0), engine::Vector2(0, 0));
  EXPECT_EQ(RollSceneSkyBox::DayBlend(line, 0.25f), engine::Vector2(0.5f, 0));
  EXPECT_EQ(RollSceneSkyBox::DayBlend(line, 0.5f), engine::Vector2(1, 0));
  EXPECT_EQ(RollSceneSkyBox::DayBlend(line, 1), engine::Vector2(1, 1));

  make_control([](StoryCameraControl& c) {
    c.m_Param.m_CamLowBounceBound = 0;
    c.m_Param.m_CamHighBounceBound = 40;
  });
  control->JumpToTarget(30, {});  // progress 0.75
  auto sky = world.create_object("Sky");
  sky->SetActive(false);
  auto renderer = sky->AddComponent<engine::MeshRenderer>();
  renderer->set_sharedMaterial(reflect::make<engine::Material>(std::string("sky")));
  auto box = sky->AddComponent<RollSceneSkyBox>();
  box->m_SceneCamControl = control;
  box->m_MoveSpeed = 0.5f;
  box->m_OffsetFactor = 1;
  box->fogSettings1 = {10, 100};
  box->fogSettings2 = {20, 200};
  box->fogSettings3 = {40, 400};
  sky->SetActive(true);
  frame();
  ASSERT_EQ(box->m_Renders.size(), 1u);
  EXPECT_NEAR(box->GetCurRollProgress(), 0.75f, 1e-4);
  const auto material = renderer->material();
  EXPECT_FLOAT_EQ(material->GetFloat("_Lerp1"), 1);
  EXPECT_NEAR(material->GetFloat("_Lerp2"), 0.5f, 1e-4);
  // 0.5 x 0.02 s + 0.75 x 1 + 1, wrapped into [0, 2), less 1.
  EXPECT_NEAR(material->GetFloat("_DeltaV"), 0.76f, 1e-4);
  // Green half way to blue, less one.
  const engine::Color env = engine::Shader::GetGlobalColor("_GlobalEnv");
  EXPECT_NEAR(env.r, -1, 1e-4);
  EXPECT_NEAR(env.g, -0.5f, 1e-4);
  EXPECT_NEAR(env.b, -0.5f, 1e-4);
  EXPECT_NEAR(env.a, 0, 1e-4);
  EXPECT_NEAR(engine::RenderSettings::fogColor.g, 0.5f, 1e-4);
  EXPECT_NEAR(engine::RenderSettings::fogColor.b, 0.5f, 1e-4);
  // The second day's distances, half way to the third's.
  EXPECT_NEAR(engine::RenderSettings::fogStartDistance, 30, 1e-3);
  EXPECT_NEAR(engine::RenderSettings::fogEndDistance, 300, 1e-3);
  frames(100);  // 2 more seconds move the scroll by 1
  EXPECT_NEAR(material->GetFloat("_DeltaV"), -0.24f, 1e-3);
}

TEST_F(StoryMap, TheStarSkyFlashesEachChannelInTurnForATenthOfASecond) {
  auto stars = world.create_object("Stars");
  stars->SetActive(false);
  auto renderer = stars->AddComponent<engine::MeshRenderer>();
  auto material = reflect::make<engine::Material>(std::string("sky"));
  material->SetFloat("_GSplashSwitch", 1);
  renderer->set_sharedMaterial(material);
  auto sky = stars->AddComponent<StarSky>();
  sky->RTickTime = 0.5f;
  sky->GTickTime = 0.3f;
  sky->BTickTime = 0.2f;
  stars->SetActive(true);
  EXPECT_EQ(sky->skyMat, material);
  // Which channels are on, frame by frame, over 2.1 seconds: R at 0.5 s, G at 0.9, B at 1.2, R again
  // at 1.8, each for 0.1 s.
  std::string seen;
  char last = '-';
  for (int i = 0; i < 105; ++i) {
    frame();
    char now = '-';
    if (material->GetFloat("_RSplashSwitch") == 1) now = 'R';
    if (material->GetFloat("_GSplashSwitch") == 1) now = now == '-' ? 'G' : '*';
    if (material->GetFloat("_BSplashSwitch") == 1) now = now == '-' ? 'B' : '*';
    if (now != last) seen += now;
    last = now;
  }
  EXPECT_EQ(seen, "R-G-B-R-");
}

TEST_F(StoryMap, SpeedUpReachesEveryBehaviourOfItsObjectFromTheScripts) {
  auto props = world.create_object("Props");
  props->SetActive(false);
  auto first = props->AddComponent<SpeedProbe>();
  auto speed = props->AddComponent<CSceneSpeedUp>();
  auto second = props->AddComponent<SpeedProbe>();
  props->SetActive(true);
  EXPECT_EQ(CSceneSpeedUp::Inst, speed);
  EXPECT_EQ(speed->speedsUp.size(), 2u);
  lua("Host.CSceneSpeedUp.Inst:SpeedFast() Host.CSceneSpeedUp.Inst:SpeedReset()");
  EXPECT_EQ(first->heard, "fast;reset;");
  EXPECT_EQ(second->heard, "fast;reset;");
}

}  // namespace

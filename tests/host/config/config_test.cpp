// Settings, switches, layer numbers, the graphic level, core scenes and the loading queue, as the
// scripts see them.
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/scene/world.h"
#include "host/app/app_client.h"
#include "host/config/graphic_level_mgr.h"
#include "host/core/engine_object_mgr.h"
#include "host/coroutine/coroutine_starter.h"
#include "host/logging/d.h"
#include "host/lua/lumo_manager.h"
#include "host/scene/core_scene.h"
#include "launch/loading_mgr.h"
#include "resource/resource_manager.h"
#include "scene/main_camera.h"
#include "support/frame_driver.h"
#include "support/held_resources.h"
#include "support/package.h"

namespace {

bool has(const std::vector<std::string>& lines, const std::string& text) {
  for (const auto& line : lines) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

using VUSK::Engine::CAppClient;
using VUSK::Engine::Common::LumoManager;
using VUSK::Engine::Scene::CoreScene;

// Gives each test a fresh world and script environment while the loading queue, the coroutine
// starter and the main scene are process-wide statics. The constructor therefore resets what an
// earlier test may have left, and the destructor clears what would otherwise point into this
// world.
struct Config : ::testing::Test {
  engine::World world{"Launch"};
  test_support::HeldResources leftovers;  // what the loads opened and the release below does not close
  std::vector<std::string> errors;
  engine::Log::Handler previous = engine::Log::handler();
  test_support::FrameDriver driver{world, nullptr};
  Config() {
    engine::Log::set_handler([this](const engine::LogEntry& e) { errors.push_back(e.text); });
    CoroutineStarter::initialized = false;  // the loader's steps run on this world's host
    world.create_object("CoroutineStarter")->AddComponent<CoroutineStarter>();
    LumoManager::CreateLuaEnv();
    LumoManager::RegisterCFunction();
    // Matches the name given to the world above, so the level on record and the active scene agree
    // when a test begins.
    CAppClient::CurrentLevelName = "Launch";
    VUSK::UI::CLoadingMgr::m_LoadingQueue.clear();
  }
  ~Config() override {
    // The resource manager outlives the test: give back the scene bundles the loads took.
    auto& resources = RoviraDezeri::Engine::ResourceManager::Instance();
    for (const auto& [bundle, references] : resources.GetReferenceDict())
      for (const auto& reference : references) resources.DestroyOrCancelAllAsset(reference.owner);
    // The starter belongs to a world that is about to go; clearing the flag lets a later fixture
    // set up its own.
    CoroutineStarter::initialized = false;
    CoreScene::MainCoreScene = nullptr;
    LumoManager::DisposeLuaEnv();
    engine::Log::set_handler(previous);
  }
  reflect::ValueList run(const std::string& code) { return LumoManager::DoLuaScript(code); }
  /// Frames until the loading queue is empty, at most a bounded number.
  bool frames_until_loaded() {
    // Loads progress only through frames, and the result is false if the queue is not empty within
    // the driver's limit, so a stuck load fails the test instead of hanging it.
    return driver.frames_until([] { return VUSK::UI::CLoadingMgr::m_LoadingQueue.empty(); });
  }
};

// Values are read through the script bindings, so a missing binding fails here just as a changed
// default does. Some switches are functions that scripts have to call, such as APP_CHINESE_VER(),
// while others are plain fields.
TEST_F(Config, DefaultsAndSwitchesReachTheScripts) {
  EXPECT_EQ(run("return Host.EngineSetting.eDefaultFPS")[0].as_int(), 30);
  EXPECT_TRUE(
      run("return Host.AppGlobalDefine.APP_CHINESE_VER() and not Host.AppGlobalDefine.APP_OVERSEA_VER()")[0]
          .as_bool());
  EXPECT_EQ(run("return Host.AppChannelDefine.GetPublishVersionStr()")[0].as_text(), "CN");
  EXPECT_FALSE(run("return Host.AppChannelDefine.APP_FACEBOOKTEST_VER()")[0].as_bool());
  EXPECT_FALSE(run("return Host.GlobalSwitchManager.TURN_ON_PROFILER_SAMPLE")[0].as_bool());
  EXPECT_TRUE(run("return Host.GlobalSwitchManager.GUIDE_RAYCAST_CENTER_FIX")[0].as_bool());
  EXPECT_EQ(run("return Host.Setting.RenderQueue_AlphaTest")[0].as_int(), 2450);
  EXPECT_EQ(run("return Host.SceneTag.UnTag")[0].as_text(), "Untagged");
  EXPECT_EQ(run("return Host.LayerDefine.UI")[0].as_int(), 5);
  EXPECT_EQ(run("return Host.LayerDefine.AppLayer10")[0].as_int(), -1);  // not in the layer table
}

// The class is chosen by its name as text, and the switch reaches components on different objects.
// A name that matches no class changes nothing and raises no script error.
TEST_F(Config, ComponentsOfANamedClassAreSwitchedTogether) {
  auto bloom = world.create_object("cam")->AddComponent<Bloom>();
  auto other = world.create_object("cam2")->AddComponent<Bloom>();
  run("Host.GlobalSwitchManager.SetAllComponentsEnable('Bloom', false)");
  EXPECT_FALSE(bloom->enabled());
  EXPECT_FALSE(other->enabled());
  run("Host.GlobalSwitchManager.SetAllComponentsEnable('NoSuchClass', true)");
  EXPECT_FALSE(bloom->enabled());
}

// Records the level it finds at the moment of the refresh, so the list also shows that the level
// is set before the modules are told.
struct Module : IGraphicLevelModule {
  std::vector<int> seen;
  void RefreshModule() override { seen.push_back(GraphicLevelMgr::Level); }
};

TEST_F(Config, ModulesRegisterOnceAndRefreshOnEverySetLevel) {
  Module module;
  auto& levels = GraphicLevelMgr::Instance();
  levels.SetLevel(1);
  levels.RegisterMoudle(&module);
  levels.RegisterMoudle(&module);
  levels.RegisterMoudle(nullptr);
  // Level 1 was set before the module was registered, so this entry comes from the registration
  // itself. The second registration and the null one are logged and cause no further refresh.
  EXPECT_EQ(module.seen, std::vector<int>{1});
  EXPECT_TRUE(has(errors, "moudule multi add"));
  EXPECT_TRUE(has(errors, "moudule is nil"));
  // The same level twice gives two refreshes: an unchanged level is not skipped. Had the module
  // been added twice, four entries would follow instead of two.
  run("Host.GraphicLevelMgr.SetLevel(2) Host.GraphicLevelMgr.SetLevel(2)");
  EXPECT_EQ(module.seen, (std::vector<int>{1, 2, 2}));
  // The manager outlives this test and calls modules through the pointer it was given, so a local
  // module has to be taken out before it goes out of scope.
  levels.UnRegisterMoudle(&module);
  levels.SetLevel(3);
  EXPECT_EQ(module.seen.size(), 3u);
}

TEST_F(Config, ALocalSceneReplacesTheOldOneAndQueuesItsLevel) {
  // The handlers append to one list, which makes the order of the notices visible as well as their
  // number.
  run(R"(
    events = {}
    local slots = Host.LumoManager.notifyCallback
    slots.CCoreSceneMgrHandler_OnMainSceneCreated = function(s) events[#events + 1] = 'created ' .. s.SceneName end
    slots.CCoreSceneMgrHandler_OnDestroyMainScene = function(s) events[#events + 1] = 'destroyed ' .. s.SceneName end
  )");
  test_support::PackagedContent content;
  content.put("assets/Res/Levels/Table01.vello", R"({"roots": [{"name": "Table"}]})");
  content.put("assets/Res/Levels/Table02.vello", R"({"roots": [{"name": "Table"}]})");
  content.install();
  CoreScene::DestroyMainScene();  // none yet: no notice
  // The folder and the extension are dropped: "Scenes/Table01.unity" becomes "Table01". The bare
  // "Table02" used later is accepted as well.
  run("Host.RegCoreClient.LoadLocalScene(7, 'Scenes/Table01.unity', 2)");
  EXPECT_EQ(CoreScene::MainCoreScene->SceneName, "Table01");
  EXPECT_FALSE(CoreScene::MainCoreScene->IsLocalScene);
  ASSERT_EQ(VUSK::UI::CLoadingMgr::m_LoadingQueue.size(), 1u);
  EXPECT_EQ(VUSK::UI::CLoadingMgr::m_LoadingQueue.front()->m_levelName, "Table01");
  ASSERT_TRUE(frames_until_loaded());
  EXPECT_EQ(world.active_scene().name(), "Table01");
  EXPECT_EQ(CAppClient::CurrentLevelName, "Table01");

  auto object = CCoreObjectClient::Create(1, CPos{}, 1, 1, 1);  // registers itself
  ASSERT_NE(CEngineObjectMgr::Inst().GetObject(1), nullptr);
  // The old scene's notice comes first, then the objects are destroyed, then the new scene is
  // announced, all inside this call and without waiting for a frame. The level itself is only
  // queued.
  run("Host.RegCoreClient.LoadLocalScene(8, 'Table02', 2)");
  EXPECT_EQ(CEngineObjectMgr::Inst().GetObject(1), nullptr);  // destroyed between the two notices
  run("Host.RegCoreClient.Vello_DestroyLocalScene()");
  EXPECT_EQ(run("return table.concat(events, ',')")[0].as_text(),
            "created Table01,destroyed Table01,created Table02,destroyed Table02");
  // The main scene is already gone here although its loads still wait in the queue: scene state
  // changes at once, the world's levels follow over later frames.
  EXPECT_FALSE(CoreScene::MainCoreScene);
  // The queued loads run on: the second table replaces the first, then the empty name unloads it.
  ASSERT_TRUE(frames_until_loaded());
  EXPECT_EQ(world.active_scene().name(), "Launch");
  EXPECT_EQ(CAppClient::CurrentLevelName, "");
}

// The fixture made "Launch" the current level, so the first request, on an empty queue, has
// nothing to load. The second asks for the same name but has to wait its turn, and a request ahead
// of it could change the level, so it is not given the shortcut.
TEST_F(Config, OnlyAnUnqueuedRequestForTheCurrentLevelNeedsNoLoading) {
  VUSK::UI::CLoadingMgr::LoadLevel(1, "Launch", 0, false, false);
  EXPECT_TRUE(VUSK::UI::CLoadingMgr::m_LoadingQueue.front()->m_bNeedNotLoading);
  VUSK::UI::CLoadingMgr::LoadLevel(2, "Launch", 0, false, false);  // behind the first
  EXPECT_FALSE(VUSK::UI::CLoadingMgr::m_LoadingQueue.back()->m_bNeedNotLoading);
  EXPECT_TRUE(frames_until_loaded());
}

// A missing camera and a missing effect are both accepted silently, so scripts may call this at
// any point. State 4 drives the saturation, 0.1 when on and 1 when off, and state 2 drives the
// bloom component.
TEST_F(Config, PostProcessSwitchesActOnTheMainCameraOnly) {
  run("Host.RegCoreClient.Vello_SetPostProcessState(4, true)");  // no camera: nothing
  auto camera = world.create_object("Main Camera");
  camera->AddComponent<CMainCamera>();
  run("Host.RegCoreClient.Vello_SetPostProcessState(4, true)");  // no colour correction: nothing
  auto correction = camera->AddComponent<ColorCorrection>();
  auto bloom = camera->AddComponent<Bloom>();
  run("Host.RegCoreClient.Vello_SetPostProcessState(4, true) Host.RegCoreClient.Vello_SetPostProcessState(2, "
      "false)");
  EXPECT_FLOAT_EQ(correction->saturation, 0.1f);
  EXPECT_FALSE(bloom->enabled());
  run("Host.RegCoreClient.Vello_SetPostProcessState(4, false) "
      "Host.RegCoreClient.Vello_SetPostProcessState(1, true)");
  EXPECT_FLOAT_EQ(correction->saturation, 1.0f);
}

}  // namespace

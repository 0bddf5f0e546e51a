// The start-up after patching, on packages built by the real packer from the client's own content
// and a script: the statuses and events in their order, the progress while the scripts have not yet
// loaded the login windows, and the launches that fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "../engine_core/support.h"
#include "base/file.h"
#include "engine/assets/async_operation.h"
#include "engine/render/shader.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/world.h"
#include "engine/storage/folders.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "fx/c_effect_mgr.h"
#include "fx/cards/card_res_manager.h"
#include "host/app/game_main.h"
#include "host/launcher/game_launcher.h"
#include "host/launcher/launcher.h"
#include "host/lua/lumo_manager.h"
#include "host/settings/settings.h"
#include "launch/loading_wnd.h"
#include "launch/patch_mgr.h"
#include "net/network/network_mgr.h"
#include "package_builder.h"
#include "platform/sdk/hub_sdk_manager.h"
#include "resource/asset_bundle_cache.h"
#include "resource/resource_manager.h"
#include "scene/render_object.h"
#include "support/frame_driver.h"
#include "ui/facade/ui_define.h"
#include "ui/facade/ui_manager.h"

namespace {

namespace fs = std::filesystem;
using RoviraDezeri::Engine::ResourceManager;
using VUSK::Engine::EnumLauncherResult;
using VUSK::Engine::EnumLauncherStatus;
using VUSK::Engine::GameLauncher;
using VUSK::Engine::Launcher;
using VUSK::Engine::Common::LumoManager;

const fs::path kBase = fs::path(VUSK_SOURCE_DIR) / "content/base";

std::string window(const std::string& name) {
  return R"({"name": ")" + name + R"(", "layer": "UI", "rect": {}, "components": [{"type": "Canvas"}]})";
}

// The script of a game whose StartUp opens both login windows.
constexpr const char* kLoginScript = R"(
  function StartUp()
    Host.UIDefine.GenerateUIData(1, "Assets/Res/UI/Prefab/LoginBg.prefab", "bg", true, 0, 0, 1)
    Host.UIDefine.GenerateUIData(2, "Assets/Res/UI/Prefab/LoginInput.prefab", "input", true, 0, 0, 2)
    Host.VUSK.UI.UIManager.LoadWidget(1, 1, "bg", 0, false, false)
    Host.VUSK.UI.UIManager.LoadWidget(2, 2, "input", 0, false, false)
  end)";

struct Launch : ::testing::Test {
  engine::ManualClock clock;
  engine::Time time{clock};
  engine::Current<engine::Time>::Scope time_scope{time};
  core_test::LogCapture log;
  fs::path source = fs::path(engine::Folders::current().persistent()) / "launch-content";
  fs::path package = fs::path(engine::Folders::current().persistent()) / "launch-package";
  std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
  reflect::Ref<engine::Component> host =
      world->create_object("LaunchPatchWnd")->AddComponent<engine::Component>();
  std::vector<EnumLauncherStatus> statuses;
  test_support::FrameDriver driver{[this]() -> engine::World& { return *world; }, &clock};

  Launch() {
    engine::Current<engine::UtcClock>::get().set(
        engine::UtcClock::TimePoint(std::chrono::seconds(1'800'000'000)));
    fs::remove_all(source);
    put("lua/MainFrame/DazMain.lua", kLoginScript);
    put("assets/Res/UI/Prefab/LoginBg.prefab", window("LoginBg"));
    put("assets/Res/UI/Prefab/LoginInput.prefab", window("LoginInput"));
    // Plain stand-ins until the card table brings its own templates.
    const std::string cards = "assets/Res/Character/NPC/VYKCard/Prefab/";
    put(cards + "CardTablePrefab.prefab", R"({"name": "CardTablePrefab"})");
    put(cards + "CardBend.prefab", R"({"name": "CardBend"})");
    put(cards + "VykCardActionTemplate.prefab", R"({"name": "VykCardActionTemplate"})");
    HubSdkManager::CacheQMTRList.clear();
    release_everything();
    Settings::current().load_text(R"({"crash": {"app_key": "0123456789abcdef0123456789abcdef"}})");
    // The launch controller has read the preferences record before the hand-over.
    auto& patches = VUSK::Engine::PatchMgr::Inst();
    if (!patches.GetLocalData()) {
      host->StartCoroutine(patches.LoadLocalData({}));
      for (int i = 0; i < 8 && !patches.GetLocalData(); ++i) world->frame(0);
    }
  }
  ~Launch() override {
    release_shaders();
    Launcher& launcher = Launcher::Inst();
    launcher.m_LauncherGO = nullptr;
    world.reset();
    VUSK::Engine::Network::NetworkMgr_NetworkThread::Inst().Join();  // the application object started it
    release_everything();
    VUSK::UI::UIDefine::DicWndDefine().clear();
    VUSK::Engine::CEffectMgr::Inst().m_Root = nullptr;
    VUSK::Engine::CardResManager::CardTablePrefabNew = nullptr;
    CRenderObject::CCardROResourceNew = CRenderObject::CCardActionROResourceNew = nullptr;
    LumoManager::DisposeLuaEnv();
    engine::Current<engine::UtcClock>::get().use_system();
    Settings::current().load_text("{}");
  }

  /// The resource manager outlives the test: whatever an earlier test left held or loading goes.
  static void release_everything() {
    auto& resources = ResourceManager::Instance();
    for (const auto& [bundle, references] : resources.GetReferenceDict())
      for (const auto& reference : references) resources.DestroyOrCancelAllAsset(reference.owner);
  }
  /// The shader bundle is held for the process; each test's package brings its own.
  static void release_shaders() {
    Launcher& launcher = Launcher::Inst();
    if (launcher.m_ShaderBundle)
      ResourceManagerAssetBundle::Instance().DestroyAssetBundle(Launcher::ShaderBundleAssetPath(),
                                                                Launcher::Launcher_OWNER, true);
    launcher.m_ShaderBundle = nullptr;
  }
  void put(const std::string& relative, const std::string& text) const {
    base::create_folders((source / relative).parent_path());
    base::write_file_atomic(source / relative, std::string_view(text));
  }
  /// Packs the client's content with the test's, and starts bundle mode on the package.
  void install(std::vector<fs::path> sources = {kBase}) {
    sources.push_back(source);
    pack::build_package(sources, package, std::nullopt);
    engine::Folders::current().set_packaged(package);
    VUSK::Engine::PatchMgr::Inst().InitializeResourceManager();
  }

  void frame() {
    driver.frame();
    note();
  }
  void note() {
    if (statuses.empty() || statuses.back() != Launcher::Inst().Status)
      statuses.push_back(Launcher::Inst().Status);
  }
  /// Starts the launch step on a scene component, as the launch window does, and runs frames until
  /// the launch is done or `frames` have passed.
  void launch(int frames = 400) {
    Launcher::Inst().Status = EnumLauncherStatus::LoadGameLauncher;
    host->StartCoroutine(Launcher::Inst().LaunchGameCoroutine());
    note();
    for (int i = 0; i < frames && Launcher::Inst().Status != EnumLauncherStatus::Done; ++i) frame();
  }
  /// The "client_app_" events posted since the fixture began, in order.
  static std::vector<std::string> events() {
    std::vector<std::string> names;
    for (const std::string& report : HubSdkManager::CacheQMTRList) {
      const size_t at = report.find("client_app_");
      if (at != std::string::npos) names.push_back(report.substr(at, report.find('"', at) - at));
    }
    return names;
  }
  /// Every exception and error logged, for failure messages.
  std::string troubles() {
    std::string out;
    for (const auto& e : log.entries())
      if (e.type == engine::LogType::Exception || e.type == engine::LogType::Error) out += e.text + "\n";
    return out;
  }
  size_t logged(engine::LogType type, const std::string& text) {
    size_t n = 0;
    for (const auto& e : log.entries()) n += e.type == type && e.text.find(text) != std::string::npos;
    return n;
  }
};

TEST_F(Launch, RunsFromTheShaderBundleToTheLoginWindowsTheScriptLoads) {
  install();
  launch();
  ASSERT_EQ(Launcher::Inst().Status, EnumLauncherStatus::Done);
  EXPECT_EQ(Launcher::Inst().Result, EnumLauncherResult::Succeeded);
  EXPECT_EQ(Launcher::Inst().PreloadResourceProgress, 1.0f);
  // Only the late-bound atlases, which the content does not have, failed to load.
  EXPECT_EQ(logged(engine::LogType::Exception, ""), logged(engine::LogType::Exception, "atlas"))
      << troubles();
  EXPECT_EQ(statuses,
            (std::vector<EnumLauncherStatus>{EnumLauncherStatus::LoadCommon, EnumLauncherStatus::LoadMain,
                                             EnumLauncherStatus::PreloadResource, EnumLauncherStatus::Done}));
  // The content has no late-bound atlases: the preload fails, is reported, and the launch goes on.
  EXPECT_EQ(
      events(),
      (std::vector<std::string>{
          "client_app_launchgame_step_1", "client_app_launchgame_step_1_1", "client_app_launchgame_step_1_2",
          "client_app_launchgame_step_1_5", "client_app_launchgame_step_1_3",
          "client_app_launchgame_step_1_6", "client_app_launchgame_step_1_6_LateBinding_begin",
          "client_app_launchgame_step_1_fail_atlas", "client_app_launchgame_step_1_6_LateBinding_end",
          "client_app_launchgame_step_1_7", "client_app_launchgame_step_1_10",
          "client_app_launchgame_step_1_8", "client_app_launchgame_step_1_11",
          "client_app_launchgame_step_1_12", "client_app_launchgame_step_1_13",
          "client_app_launchgame_step_2", "client_app_startclient_step_2"}));

  // The shaders came with the package's bundle.
  EXPECT_EQ(engine::Shader::added_source("UI/Default"),
            base::read_file_text(kBase / "shaders/UI/Default.shader"));
  // The main object carries the frame loop, the script host and the facade; the chain stored the
  // templates and put the loading window, switched off, over the whole load root.
  ASSERT_NE(VUSK::Game::GameMain::Inst, nullptr);
  EXPECT_EQ(VUSK::Game::GameMain::Inst->object()->name(), "Main");
  ASSERT_TRUE(VUSK::UI::UIManager::instance);
  EXPECT_TRUE(VUSK::UI::UIManager::IsLoaded(1) && VUSK::UI::UIManager::IsLoaded(2));
  EXPECT_EQ(VUSK::Engine::CardResManager::CardTablePrefabNew->name(), "CardTablePrefab");
  EXPECT_EQ(CRenderObject::CCardROResourceNew->name(), "CardBend");
  EXPECT_EQ(CRenderObject::CCardActionROResourceNew->name(), "VykCardActionTemplate");
  EXPECT_TRUE(VUSK::Engine::CEffectMgr::Inst().get_WorldFxRoot());
  engine::Transform& loadRoot = *VUSK::UI::UIManager::instance->ResourceLoadRoot;
  ASSERT_EQ(loadRoot.childCount(), 1);
  engine::RectTransform* loading = loadRoot.GetChild(0).as_rect();
  ASSERT_NE(loading, nullptr);
  EXPECT_FALSE(loading->object()->activeSelf());
  EXPECT_EQ(loading->anchor_min(), glm::vec2(0, 0));
  EXPECT_EQ(loading->anchor_max(), glm::vec2(1, 1));
  EXPECT_EQ(loading->offset_min(), glm::vec2(0, 0));
  EXPECT_EQ(loading->offset_max(), glm::vec2(0, 0));
  // The client's template carries the loading window, which the scene loader finds.
  const auto window = loading->object()->GetComponent<VUSK::UI::CLoadingWnd>();
  ASSERT_TRUE(window);
  EXPECT_EQ(VUSK::UI::CLoadingWnd::Live(), window.get());

  // The hand-over ends the launcher object and gives its template back.
  ASSERT_TRUE(Launcher::Inst().m_LauncherGO);
  const auto launcherObject = Launcher::Inst().m_LauncherGO;
  ASSERT_NE(ResourceManager::Instance().FindOwner(Launcher::Launcher_OWNER), nullptr);
  EXPECT_EQ(ResourceManager::Instance().FindOwner(Launcher::Launcher_OWNER)->list.size(), 1u);
  Launcher::Inst().OnLaunchSucceeded();
  frame();
  EXPECT_FALSE(Launcher::Inst().m_LauncherGO);
  EXPECT_FALSE(launcherObject.alive());
  const auto* held = ResourceManager::Instance().FindOwner(Launcher::Launcher_OWNER);
  EXPECT_TRUE(held == nullptr || held->list.empty());
}

// The chain stops where the effect table does not load, at 0.3; the time share then grows by 0.025
// a second up to its cap of 0.4, and the launcher goes on waiting.
TEST_F(Launch, WhileTheLoginWindowsAreMissingTheProgressGrowsWithTimeAboveTheChainsShare) {
  put("assets/Res/Fx/GlobalFxData.asset", R"({"type": "SpriteAtlasMapAsset", "fields": {"map": []}})");
  install();
  launch(200);
  ASSERT_EQ(Launcher::Inst().Status, EnumLauncherStatus::PreloadResource);
  EXPECT_EQ(logged(engine::LogType::Exception, "globalfxdata.asset"), 1u) << troubles();
  EXPECT_FALSE(LumoManager::get_LuaZipArchive());  // the scripts never started
  const struct {
    double seconds;
    float progress;
  } cases[] = {{0, 0.3f}, {4, 0.4f}, {10, 0.55f}, {16, 0.7f}, {20, 0.7f}, {600, 0.7f}};
  auto& utc = engine::Current<engine::UtcClock>::get();
  const auto start = utc.now();
  for (const auto& c : cases) {
    utc.set(start +
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::duration<double>(c.seconds)));
    frame();
    EXPECT_NEAR(Launcher::Inst().PreloadResourceProgress, c.progress, 1e-4) << c.seconds << " s";
    EXPECT_EQ(Launcher::Inst().Status, EnumLauncherStatus::PreloadResource);
  }
}

TEST_F(Launch, AFailingStartUpIsLoggedByTheResourceManagerAndTheLaunchGoesOnWaiting) {
  put("lua/MainFrame/DazMain.lua", "function StartUp() error('no login today') end");
  install();
  launch(300);
  EXPECT_EQ(Launcher::Inst().Status, EnumLauncherStatus::PreloadResource);
  EXPECT_EQ(logged(engine::LogType::Exception, "no login today"), 1u) << troubles();
  EXPECT_NEAR(Launcher::Inst().PreloadResourceProgress, 0.55f, 1e-4);  // no time has passed
  const auto posted = events();
  EXPECT_EQ(std::count(posted.begin(), posted.end(), "client_app_startclient_step_2"), 0);
}

// A patched script archive that is not in the patch folder: nothing opens it, the main file does
// not load, and StartUp, which does not exist, fails; the launcher goes on waiting.
TEST_F(Launch, AMissingPatchedScriptArchiveLeavesStartUpToFail) {
  install();
  auto& patches = VUSK::Engine::PatchMgr::Inst();
  patches.m_PatchedDict["assets/res/syncload/vusklua.assetbundle"] =
      VUSK::Engine::EnumFilePatchStatus::Patched;
  launch(300);
  patches.m_PatchedDict.clear();
  EXPECT_EQ(Launcher::Inst().Status, EnumLauncherStatus::PreloadResource);
  EXPECT_EQ(logged(engine::LogType::Error, "LoadLuaAsset failed to locate "), 1u) << troubles();
  EXPECT_EQ(logged(engine::LogType::Error, " **** cant find lua assetbundle, please load it first !!!!"), 1u);
  EXPECT_EQ(logged(engine::LogType::Error,
                   "Loader lua file failed in StaticLuaCallbacks loader: MainFrame/DazMain"),
            1u);
  EXPECT_EQ(logged(engine::LogType::Exception, "StartUp"), 1u) << troubles();
  EXPECT_NEAR(Launcher::Inst().PreloadResourceProgress, 0.55f, 1e-4);
}

TEST_F(Launch, WithoutShaderBundleLauncherOrMainTemplateItEndsFailedBeforeAnyScript) {
  const struct {
    const char* leave_out;
    const char* event;  // posted on the way to the failure
    bool main_asked;    // the launcher template was made and asked for the main template
  } cases[] = {
      {"shaders", "client_app_launchgame_step_1_fail_shader", false},
      {"GameLauncher.prefab", "client_app_launchgame_step_1_fail_launcher", false},
      {"Main.prefab", "client_app_launchgame_step_2", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.leave_out);
    // The client's content with one piece left out.
    const fs::path base = fs::path(engine::Folders::current().persistent()) / "base-in-part";
    fs::remove_all(base);
    fs::copy(kBase, base, fs::copy_options::recursive);
    for (const auto& item : fs::recursive_directory_iterator(kBase))
      if (item.path().filename() == c.leave_out) fs::remove_all(base / fs::relative(item.path(), kBase));
    HubSdkManager::CacheQMTRList.clear();
    statuses.clear();
    release_shaders();
    Launcher& launcher = Launcher::Inst();
    install({base});
    launch();
    ASSERT_EQ(launcher.Status, EnumLauncherStatus::Done);
    EXPECT_EQ(launcher.Result, EnumLauncherResult::Failed);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), EnumLauncherStatus::LoadMain),
              c.main_asked ? 1 : 0);
    const auto posted = events();
    EXPECT_NE(std::find(posted.begin(), posted.end(), c.event), posted.end())
        << ::testing::PrintToString(posted) << troubles();
    EXPECT_FALSE(LumoManager::m_LuaEnv);
    EXPECT_EQ(VUSK::Game::GameMain::Inst, nullptr);
  }
}

TEST_F(Launch, OutsideBundleModeTheShaderStepIsSkipped) {
  install();
  ResourceManager::Instance().Initialize(false);
  launch();
  EXPECT_EQ(Launcher::Inst().Status, EnumLauncherStatus::Done);
  EXPECT_EQ(Launcher::Inst().Result, EnumLauncherResult::Failed);  // nothing loads outside bundle mode
  const auto posted = events();
  for (const char* skipped : {"client_app_launchgame_step_1_2", "client_app_launchgame_step_1_3",
                              "client_app_launchgame_step_1_5", "client_app_launchgame_step_1_6"})
    EXPECT_EQ(std::find(posted.begin(), posted.end(), skipped), posted.end()) << skipped;
  EXPECT_NE(std::find(posted.begin(), posted.end(), "client_app_launchgame_step_1_fail_launcher"),
            posted.end());
  ResourceManager::Instance().Initialize(true);
}

}  // namespace

// The frame-loop component: set-up, the frame-rate limiter, the debug key's toggle, focus time,
// quitting, the time and version accessors, the script archive and the shutdown order.
#include "host/app/game_main.h"
#include "base/zip.h"
#include "engine/app/application.h"
#include "engine/input/input.h"
#include "host/app/app_fixture.h"
#include "host/config/engine_setting.h"
#include "host/lua/lumo_manager.h"
#include "platform/sdk/hub_sdk_manager.h"
#include "script/runtime.h"
#include "support/sdk_plugins.h"
#include "ui/facade/ui_manager.h"

namespace {

using apptest::Client;
using VUSK::Engine::CAppClient;
using VUSK::Engine::Common::LumoManager;
using VUSK::Game::GameMain;

// Milliseconds the limiter asked to wait, recorded instead of slept. The list lives outside the
// fixture, so each test's constructor has to empty it.
std::vector<int32_t> blocked;

struct Frames : Client {
  test_support::SdkPlugins sdk;
  reflect::Ref<engine::SceneObject> main_object;
  reflect::Ref<GameMain> game;

  Frames() {
    blocked.clear();
    GameMain::BlockFor = [](int32_t ms) { blocked.push_back(ms); };
    fresh_record();
    HubSdkManager::CacheQMTRList.clear();
  }
  // This body runs before the base fixture and its world are torn down. The component goes first,
  // then the network thread is joined, then the script environment is disposed of; the
  // process-wide settings return to their defaults last, because later tests in the process read
  // them.
  ~Frames() override {
    // Some tests destroy the object themselves, so only one that is still alive is destroyed here.
    if (main_object.alive()) engine::DestroyImmediate(reflect::Ref<reflect::Object>(main_object));
    VUSK::Engine::Network::NetworkMgr_NetworkThread::Inst().Join();
    LumoManager::DisposeLuaEnv();
    GameMain::BlockFor = nullptr;
    EngineSetting::EnableFPSLimit = false;
    EngineSetting::eDefaultFPS = 30;
    VUSK::UI::UIManager::s_TimeScale = 1;
  }
  // Adding the component runs its Awake at once, so a test can check the set-up without running a
  // frame.
  void start() {
    main_object = world.create_object("GameMain");
    game = main_object->AddComponent<GameMain>();
  }
  reflect::ValueList run(const std::string& code) { return LumoManager::DoLuaScript(code); }
};

TEST_F(Frames, SetUpBuildsTheEnvironmentAndTheApplicationObject) {
  start();
  EXPECT_EQ(GameMain::Inst, game.get());
  EXPECT_TRUE(CAppClient::IsRunning);
  EXPECT_TRUE(LumoManager::GetLuaEnv());
  EXPECT_EQ(CAppClient::Inst, game->m_App.get());
  // The object has moved to the persistent scene, so replacing the active level does not take it
  // away.
  EXPECT_EQ(main_object->scene(), &world.persistent_scene());
  // The fixture emptied this list before start(), so exactly one entry means that set-up itself
  // queued the activation record.
  ASSERT_EQ(HubSdkManager::CacheQMTRList.size(), 1u);
  EXPECT_NE(HubSdkManager::CacheQMTRList.front().find("\"type\":\"Activation\""), std::string::npos);
  EXPECT_TRUE(logged_text("============ GameMain Awake ============"));

  frame(0.016);  // before the first frame: the platform globals
  EXPECT_TRUE(run("return PUB_RELEASE and Platform_Android")[0].as_bool());
  EXPECT_TRUE(logged_text("============ GameMain Starting ============"));

  engine::DestroyImmediate(reflect::Ref<reflect::Object>(main_object));
  EXPECT_FALSE(CAppClient::IsRunning);
  EXPECT_EQ(GameMain::Inst, nullptr);
  EXPECT_TRUE(logged_text("============ GameMain was destroyed ============"));
}

// Reports are counted over the whole log, so the expected numbers add up across both classes: 0
// after the first script host, 1 after the second, still 1 after the first GameMain, and 2 after
// the second GameMain.
TEST_F(Frames, ASecondHostComponentIsReportedAndTheNewestWins) {
  const auto reports = [&] {
    return std::count_if(logged.begin(), logged.end(), [](const engine::LogEntry& e) {
      return e.text.find("Multiple Instance") != std::string::npos;
    });
  };
  auto first = world.create_object("ScriptHost")->AddComponent<LumoManager>();
  EXPECT_EQ(reports(), 0);
  EXPECT_EQ(LumoManager::get_Inst(), first);
  auto second = world.create_object("ScriptHost2")->AddComponent<LumoManager>();
  EXPECT_EQ(reports(), 1);
  EXPECT_TRUE(logged_text("Multiple Instance ScriptHost type: "));
  EXPECT_EQ(LumoManager::get_Inst(), second);

  start();
  auto other = world.create_object("GameMain2")->AddComponent<GameMain>();
  EXPECT_EQ(reports(), 2);
  EXPECT_EQ(GameMain::Inst, other.get());
  // The fixture's destructor knows only main_object, so the extra component is destroyed here.
  engine::DestroyImmediate(reflect::Ref<reflect::Object>(other->gameObject()));
}

TEST_F(Frames, TheLimiterCreepsTowardsItsTargetAndIsCappedAtSixty) {
  start();
  game->LimitFPS(10, 30);  // target 33.333332: (33.333332 - 10) * 0.3 rounds to 7
  EXPECT_FLOAT_EQ(game->m_LimitFPSSleep, 7.0f);
  EXPECT_EQ(blocked, std::vector<int32_t>{7});
  for (int i = 0; i < 5; ++i) game->LimitFPS(40, 30);  // about 2 ms less each slow frame, never below 0
  EXPECT_FLOAT_EQ(game->m_LimitFPSSleep, 0.0f);
  // The list still holds the 7 from the first call, so only two of the five slow frames blocked.
  // By the same formula each one takes (33.33 - 40) * 0.3, about 2, off the sleep: 7, 5, 3, 1,
  // then zero.
  EXPECT_EQ(blocked.size(), 3u);

  const struct {
    int fps;
    size_t blocks;
  } cases[] = {{0, 0}, {-5, 0}, {120, 1}};
  // The sleep carries over from frame to frame, so it is reset before each case. A target of zero
  // or less switches the limiter off. The 120 case has to stay last, because the check after the
  // loop reads the sleep it leaves: (16.67 - 1) * 0.3 is about 4.7, where an uncapped 8.33 ms
  // target would give about 2.2.
  for (const auto& c : cases) {
    blocked.clear();
    game->m_LimitFPSSleep = 0;
    EngineSetting::EnableFPSLimit = true;
    EngineSetting::eDefaultFPS = c.fps;
    frame(0.001);
    EXPECT_EQ(blocked.size(), c.blocks) << c.fps;
  }
  // 120 targets 60 frames per second: 16.666666 ms.
  EXPECT_FLOAT_EQ(game->m_LimitFPSSleep, std::max(1.0f, (1000.0f / 60 - 1) * 0.3f));
}

// A 40 ms frame is longer than the 33.3 ms that 30 frames per second allow, so no sleep is due. If
// the limiter measured scaled time, each frame would seem to last 0 ms and the first one alone
// would add about 10 ms of sleep.
TEST_F(Frames, TheLimiterMeasuresRealTimeEvenWhenTimeStandsStill) {
  start();
  EngineSetting::EnableFPSLimit = true;
  VUSK::UI::UIManager::s_TimeScale = 0;
  for (int i = 0; i < 60; ++i) frame(0.040);  // slow frames: the sleep must stay at zero
  // Shows that the zero scale really reached the engine's time; without that the two checks below
  // would prove nothing.
  EXPECT_EQ(engine::Time::current().time_scale(), 0.0f);
  EXPECT_FLOAT_EQ(game->m_LimitFPSSleep, 0.0f);
  EXPECT_TRUE(blocked.empty());
}

// A missing global stays nil rather than being created. Once it exists, each call negates it and
// logs the new state, so false becomes true with "open" and then false again with "close".
TEST_F(Frames, TheDebugKeyFlipsTheNetLogGlobalWhenItExists) {
  start();
  GameMain::ToggleNetLog();  // no global: nothing
  EXPECT_TRUE(run("return g_ShowNetLog == nil")[0].as_bool());
  run("g_ShowNetLog = false");
  GameMain::ToggleNetLog();
  EXPECT_TRUE(run("return g_ShowNetLog")[0].as_bool());
  EXPECT_TRUE(logged_text("<color=#ffff00>ShowNetLog:open</color>"));
  GameMain::ToggleNetLog();
  EXPECT_TRUE(logged_text("<color=#ffff00>ShowNetLog:close</color>"));
}

TEST_F(Frames, ReleasingF2FlipsTheNetLogOnce) {
  start();
  run("g_ShowNetLog = false");
  engine::Input::inject_key(engine::KeyCode::F2, true);
  frame(0.016);  // pressed: nothing yet
  EXPECT_FALSE(run("return g_ShowNetLog")[0].as_bool());
  engine::Input::inject_key(engine::KeyCode::F2, false);
  frame(0.016);
  EXPECT_TRUE(run("return g_ShowNetLog")[0].as_bool());
  // A second flip would turn the global back to false, which is what the check after this frame
  // would catch.
  frame(0.016);  // released once, flipped once
  EXPECT_TRUE(run("return g_ShowNetLog")[0].as_bool());
}

TEST_F(Frames, TimeWithoutFocusIsKeptOutOfTheEngineClock) {
  start();
  run("seen = {} function OnApplicationFocus(f) seen[#seen + 1] = f end");
  // Puts the script function into the slot that the focus notice calls; decltype gives the slot's
  // type without spelling it out.
  LumoManager::m_notifyCallback->GameMain_m_lfOnApplicationFocus =
      decltype(LumoManager::m_notifyCallback->GameMain_m_lfOnApplicationFocus)(
          LumoManager::m_LuaEnv->state().global("OnApplicationFocus").as_callable());
  clock.advance(10);
  world.application_focus(false);
  clock.advance(5);
  world.application_focus(true);
  EXPECT_FLOAT_EQ(CAppClient::UnFocusTotalTime, 5.0f);
  // Focus was lost at 10 s and regained at 15 s, which gave 5. The second gain comes at 17 s and
  // adds 17 - 10 = 7, for a total of 12; engine time is then 17 s - 12 s, or 5000 ms.
  clock.advance(2);
  world.application_focus(true);  // a second gain adds the time since the last loss again
  EXPECT_FLOAT_EQ(CAppClient::UnFocusTotalTime, 12.0f);
  EXPECT_EQ(run("return #seen")[0].as_int(), 3);
  EXPECT_EQ(CAppClient::get_EngineTime(), 17000 - 12000);
}

// The script's handler changes the live record during the quit notice, so the save has to come
// after the handler or the change would be lost.
TEST_F(Frames, QuitSavesWhatTheScriptsHandlerChanged) {
  start();
  run("function OnApplicationQuit() Host.CAppClient.Inst.m_LocalData.Language = 'FR' end");
  LumoManager::m_notifyCallback->GameMain_m_lfOnApplicationQuit =
      decltype(LumoManager::m_notifyCallback->GameMain_m_lfOnApplicationQuit)(
          LumoManager::m_LuaEnv->state().global("OnApplicationQuit").as_callable());
  world.application_quit();
  // A second Preferences object reads the file again, which proves that the value reached the disk
  // and not just the memory of prefs.
  engine::Preferences reread(prefs.file());
  EXPECT_NE(reread.get_string(VUSK::Engine::LocalData::kKey).find("\"FR\""), std::string::npos);
}

TEST_F(Frames, TimeAccessorsRoundAndTruncateAsScriptsExpect) {
  start();
  CAppClient::m_LastSyncServerTime = 1500;
  // Setting the client's sync time to the present makes the time since the sync zero, as the
  // fixture's UTC stands still. The global time is then exactly 1500 ms and rounds to 2 s, while
  // 1999 ms below is cut to 1 s.
  CAppClient::m_LastSyncClientTime = CAppClient::GetClientUTCTimeMillisecond();
  EXPECT_EQ(run("return Host.GameMain.g_App_GetGlobalTime()")[0].as_int(), 2);
  CAppClient::m_LastSyncServerTime = 1999;
  EXPECT_EQ(run("return Host.GameMain.g_App_GetLastSyncServerTime()")[0].as_int(), 1);
  // This id needs more than 32 bits, so the check fails if it is narrowed on the way from the
  // script to the field.
  run("Host.GameMain.ClientMainPlayerId = 12345678901234");
  EXPECT_EQ(game->m_ulClientMainPlayerId, 12345678901234u);
}

// The game number stands before the first p and the patch number after it. Each part falls back to
// -1 by itself, so "1xp2" still gives patch 2 and "12p3p" still gives game 12. A leading p or a
// missing one gives neither number; "Development Build" does contain a p, but has no number on
// either side.
TEST_F(Frames, GameAndPatchNumbersOfTheVersionText) {
  const struct {
    const char* text;
    int game, patch;
  } cases[] = {{"12p", 12, -1}, {"p3", -1, -1},  {"12p3", 12, 3},  {"Development Build", -1, -1},
               {"12", -1, -1},  {"1xp2", -1, 2}, {"12p3p", 12, -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(GameMain::VersionPart(c.text, false), c.game) << c.text;
    EXPECT_EQ(GameMain::VersionPart(c.text, true), c.patch) << c.text;
  }
}

TEST_F(Frames, TheScriptArchiveComesFromThePackageUnlessPatched) {
  start();
  auto writer = base::ZipWriter::to_memory();
  std::string text = "loaded_from = 'package'";
  base::Bytes stored(text.begin(), text.end());
  // The archive holds scrambled script text, so the test scrambles it in place before adding it.
  script::tolua_scramble(stored.data(), stored.size());
  writer.add("mainframe/dazmain.bytes", stored);
  const auto packaged = std::filesystem::path(engine::Folders::current().packaged()) / "assetbundles" /
                        "assets/res/syncload/vusklua.assetbundle";
  std::filesystem::create_directories(packaged.parent_path());
  base::write_file_atomic(packaged, base::ByteView(writer.finish()));
  auto& patches = VUSK::Engine::PatchMgr::Inst();
  // An entry marked as patched is looked up in the patch folder alone: the load below fails
  // although the packaged copy exists. Clearing the dictionary afterwards leads the second load to
  // the package, and also keeps the entry from later tests, since the patch manager is shared by
  // the process.
  patches.m_PatchedDict["assets/res/syncload/vusklua.assetbundle"] =
      VUSK::Engine::EnumFilePatchStatus::Patched;
  game->LoadLuaAsset();  // patched, but the file is not in the patch folder
  EXPECT_TRUE(logged_text("LoadLuaAsset failed to locate " + patches.get_PatchPath() +
                          "assets/res/syncload/vusklua.assetbundle"));
  EXPECT_EQ(LumoManager::get_LuaZipArchive(), nullptr);
  patches.m_PatchedDict.clear();
  game->LoadLuaAsset();
  EXPECT_TRUE(logged_text("End LoadLuaAsset success!"));
  LumoManager::RunLuaScript_DoFile();
  EXPECT_EQ(run("return loaded_from")[0].as_text(), "package");

  engine::DestroyImmediate(reflect::Ref<reflect::Object>(main_object));
  EXPECT_EQ(LumoManager::get_LuaZipArchive(), nullptr);  // closed with the component
  EXPECT_FALSE(LumoManager::LuaFileList);
}

TEST_F(Frames, ShutdownEndsTheFacadeThenTheClientThenTheThreadThenTheScripts) {
  start();
  auto facade = world.create_object("UIManager")->AddComponent<VUSK::UI::UIManager>();
  run("order = {} function CleanUp() order[#order + 1] = Host.CAppClient.IsRunning end");
  engine::Application application;
  // InstallShutdownOrder takes no argument, so the application has to be current before it is
  // called.
  engine::Current<engine::Application>::Scope scope(application);
  GameMain::InstallShutdownOrder();
  // This reference keeps the environment readable after the shutdown has cleared the manager's
  // own, so that the order table can still be checked.
  auto env = LumoManager::GetLuaEnv();
  application.shutdown();
  EXPECT_FALSE(facade.alive());
  EXPECT_FALSE(main_object.alive());
  EXPECT_FALSE(CAppClient::IsRunning);
  EXPECT_FALSE(VUSK::Engine::Network::NetworkMgr_NetworkThread::Inst().Running());
  EXPECT_FALSE(LumoManager::GetLuaEnv());
  // CleanUp ran while the client still ran.
  EXPECT_TRUE(env->state().global("order").as_table()->get(reflect::Value(1)).as_bool());
}

}  // namespace

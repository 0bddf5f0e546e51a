// The script host: one environment, scripts served from a scrambled archive, print, the command
// line, and the slots the host fills after the main script ran.
#include <gtest/gtest.h>

#include "base/zip.h"
#include "engine/app/application.h"
#include "engine/log/log.h"
#include "host/logging/d.h"
#include "host/lua/lumo_manager.h"
#include "script/runtime.h"

namespace {

using VUSK::Engine::Common::LumoManager;

// Each script is scrambled in its own buffer and then stored, so the texts a test writes are plain
// Lua while the host reads scrambled bytes. Names go in with their case and order unchanged; both
// matter to the lookup tests.
base::ZipReader archive_of(const std::vector<std::pair<std::string, std::string>>& files) {
  auto writer = base::ZipWriter::to_memory();
  for (const auto& [name, text] : files) {
    base::Bytes stored(text.begin(), text.end());
    // An empty vector may hand out a null pointer, so scrambling is skipped for it. The entry is
    // still added with zero bytes, which the "empty.bytes" case relies on.
    if (!stored.empty()) script::tolua_scramble(stored.data(), stored.size());
    writer.add(name, stored);
  }
  return base::ZipReader::open_memory(writer.finish());
}

// LumoManager keeps its environment, archive and slot table in statics, so the fixture builds them
// before a test and takes them down after it. The log handler goes in first, so messages written
// while the environment is set up are captured too.
struct ScriptHost : ::testing::Test {
  std::vector<engine::LogEntry> logged;
  // Member initializers run before the constructor body, so this reads the handler that was
  // installed before the fixture's own.
  engine::Log::Handler previous = engine::Log::handler();
  ScriptHost() {
    engine::Log::set_handler([this](const engine::LogEntry& e) { logged.push_back(e); });
    D::curLevel = D::INFO;
    LumoManager::CreateLuaEnv();
    LumoManager::InitSearchPath();
    LumoManager::RegisterCFunction();
  }
  ~ScriptHost() override {
    LumoManager::DisposeLuaEnv();
    // The archive is static and would outlive the test. Clearing it is what lets a later test
    // start with no archive at all.
    LumoManager::set_LuaZipArchive(std::nullopt);
    // The installed handler writes into `logged` through `this`, so it has to be gone before the
    // members are destroyed, which happens right after this body.
    engine::Log::set_handler(previous);
  }
  reflect::ValueList run(const std::string& code) { return LumoManager::DoLuaScript(code); }
  bool logged_text(const std::string& text) const {
    return std::any_of(logged.begin(), logged.end(),
                       [&](const auto& e) { return e.text.find(text) != std::string::npos; });
  }
};

TEST_F(ScriptHost, CreateIsIdempotentAndDisposeForgetsTheTable) {
  auto env = LumoManager::GetLuaEnv();
  auto table = LumoManager::get_notifyCallback();
  EXPECT_EQ(LumoManager::CreateLuaEnv(), env);
  EXPECT_EQ(LumoManager::get_notifyCallback(), table);
  EXPECT_FALSE(run("return g_bHasBinaryDesignData")[0].as_bool());
  EXPECT_EQ(run("return Host.VUSK.Engine.Common.LumoManager.pathSearchArray[2]")[0].as_text(),
            "Assets/Scripts/Game/Lua/?.bytes");
  // The fixture's destructor disposes again after this test, so a dispose without an environment
  // has to be accepted.
  LumoManager::DisposeLuaEnv();
  EXPECT_TRUE(LumoManager::get_notifyCallback().none());
  EXPECT_EQ(LumoManager::PrintLuaStack(true), "No Lua traceback");
}

TEST_F(ScriptHost, ScriptsComeFromTheArchiveOnceByLowerCasedSubstring) {
  // The scripts append to `ran`, so a second run would show as "shadowshadow". The key
  // "mainframe/dazmain" occurs in the first two entries, and their order in the archive decides
  // which one is used.
  LumoManager::set_LuaZipArchive(archive_of({
      {"a/mainframe/dazmain.bytes", "ran = (ran or '') .. 'shadow'"},
      {"mainframe/dazmain.bytes", "ran = (ran or '') .. 'main'"},
      {"common.util.bytes", "return {answer = 42}"},
      {"Upper/Case.bytes", "ran = 'upper'"},
      {"empty.bytes", ""},
  }));
  auto env = LumoManager::GetLuaEnv();
  env->DoFile("MainFrame/DazMain", "chunk", {});
  env->DoFile("MainFrame/DazMain", "chunk", {});  // once only
  // The dotted name is looked up with its dot kept, matching "common.util.bytes". loadfile hands
  // back the compiled chunk, hence the extra call before `.answer`.
  auto r = run("return ran, require('common.util').answer, loadfile('common.util')().answer");
  EXPECT_EQ(r[0].as_text(), "shadow");  // the first entry that contains the key serves
  EXPECT_EQ(r[1].as_int(), 42);
  EXPECT_EQ(r[2].as_int(), 42);
  env->DoFile("common.util", "chunk", {});  // asked for by require before: runs nothing
  env->DoFile("Upper/Case", "chunk", {});   // entry names are matched as stored
  EXPECT_EQ(run("return ran")[0].as_text(), "shadow");
  // The lowered key "upper/case" does not occur in "Upper/Case.bytes". Both messages carry the
  // name as the caller wrote it, not the lowered form.
  EXPECT_TRUE(logged_text("========LoadAsset failed:Upper/Case "));
  EXPECT_TRUE(logged_text("Loader lua file failed in StaticLuaCallbacks loader: Upper/Case"));
  // A zero-byte entry counts as found: it runs as an empty chunk and gives back no values.
  EXPECT_EQ(env->DoFile("empty", "chunk", {}).size(), 0u);
}

TEST_F(ScriptHost, WithoutAnArchiveTheLoadFailsInOrderAndNothingRuns) {
  LumoManager::RunLuaScript_DoFile();
  const auto first = std::find_if(logged.begin(), logged.end(), [](const auto& e) {
    return e.text.find(" **** cant find lua assetbundle, please load it first !!!!") != std::string::npos;
  });
  const auto second = std::find_if(logged.begin(), logged.end(), [](const auto& e) {
    return e.text.find("Loader lua file failed in StaticLuaCallbacks loader: MainFrame/DazMain") !=
           std::string::npos;
  });
  // Both searches must have found something before the positions are compared; end() would
  // otherwise pass for a late message.
  ASSERT_NE(first, logged.end());
  ASSERT_NE(second, logged.end());
  EXPECT_LT(first - logged.begin(), second - logged.begin());
  // The slot table exists as soon as the environment does, so it can be dereferenced here even
  // though no script filled it.
  EXPECT_FALSE(static_cast<bool>(LumoManager::get_notifyCallback()->GameMain_m_lfOnApplicationFocus));
}

TEST_F(ScriptHost, TheMainFileFillsTheFourHostSlots) {
  // The entry name is in lower case because the host asks for "MainFrame/DazMain" and lowers it
  // before the search.
  LumoManager::set_LuaZipArchive(archive_of({{"mainframe/dazmain.bytes", R"(
    focus = {}
    function OnApplicationFocus(on) focus[#focus + 1] = on end
    function OnApplicationQuit() quit = true end
    function GetSpecialTextForAR(text, n) return text .. n end
  )"}}));
  // Running the main file also copies its globals into the slots. The names differ on the two
  // sides: the global OnApplicationFocus ends up in GameMain_m_lfOnApplicationFocus.
  LumoManager::RunLuaScript_DoFile();
  auto& slots = *LumoManager::get_notifyCallback();
  slots.GameMain_m_lfOnApplicationFocus(true);
  slots.GameMain_m_lfOnApplicationQuit();
  EXPECT_FALSE(static_cast<bool>(slots.GameMain_m_lfOnApplicationPause));  // no such global
  EXPECT_EQ(slots.OnGetSpecialTextForAR(std::string("x"), 2.5), "x2.5");
  auto r = run("return focus[1], quit");
  EXPECT_TRUE(r[0].as_bool());
  EXPECT_TRUE(r[1].as_bool());
}

TEST_F(ScriptHost, PrintWritesTabJoinedTextAndTheStackAtItsLevel) {
  run("print('a', 1, nil, true) printwarning('w') printerror('e')");
  ASSERT_GE(logged.size(), 3u);
  // Counting from the end leaves out whatever the fixture's setup logged. The size check above
  // keeps this unsigned subtraction from wrapping.
  const auto& line = logged[logged.size() - 3];
  EXPECT_NE(line.text.find("LUA: a\t1\tnil\ttrue\nstack traceback:"), std::string::npos);
  EXPECT_EQ(logged[logged.size() - 2].type, engine::LogType::Warning);
  EXPECT_EQ(logged.back().type, engine::LogType::Error);
  logged.clear();
  // At ERROR the plain print is dropped and printerror still passes, so one entry remains of the
  // two calls.
  D::curLevel = D::ERROR;
  run("print('hidden') printerror('shown')");
  EXPECT_EQ(logged.size(), 1u);
  D::curLevel = D::INFO;
  // The first case shows that an error raised inside __tostring reaches the C++ caller with its
  // text. The second shows that print looks up the global tostring when it is called; it comes
  // last because it leaves the environment without that function.
  const struct {
    const char* code;
    const char* error;
  } failures[] = {
      {"print(setmetatable({}, {__tostring = function() error('inner') end}))", "inner"},
      {"tostring = nil print(1)", "can not get tostring in print:"},
  };
  for (const auto& f : failures) {
    try {
      run(f.code);
      // ADD_FAILURE records the miss and lets the loop go on to the next case, where FAIL would
      // return from the test.
      ADD_FAILURE() << f.code;
    } catch (const base::Failure& failure) {
      EXPECT_NE(std::string(failure.what()).find(f.error), std::string::npos) << failure.what();
    }
  }
}

TEST_F(ScriptHost, NotificationSlotsTakeFunctionsWithResultsAndOutValues) {
  run(R"(
    local slots = Host.VUSK.Engine.Common.LumoManager.notifyCallback
    slot_count = #bridge.members(Host.VUSK.Engine.Common.LuaNotifyHandler)
    slots.GameShopWnd_OnNotifyGetCoinAdsInfo = function() return 3, 45 end
    slots.NewSoundManager_PlaySound = function(name) return #name end
    slots.CMetaSceneHandler_IsMainPlayerReady = function() return true end
  )");
  // The number is the count of members the bridge lists for the slot class, so adding or removing
  // a slot changes it.
  EXPECT_EQ(run("return slot_count")[0].as_int(), 138);
  auto& slots = *LumoManager::get_notifyCallback();
  int32_t left = 0, seconds = 0;
  // Lua results fill the reference parameters in order: `return 3, 45` puts 3 in `left` and 45 in
  // `seconds`.
  slots.GameShopWnd_OnNotifyGetCoinAdsInfo(left, seconds);
  EXPECT_EQ(left, 3);
  EXPECT_EQ(seconds, 45);
  EXPECT_EQ(slots.NewSoundManager_PlaySound("click"), 5);
  EXPECT_TRUE(slots.CMetaSceneHandler_IsMainPlayerReady());
  EXPECT_FALSE(static_cast<bool>(slots.hubsdkCallback));  // unset slots are empty, never an error
}

TEST_F(ScriptHost, TheLastCommandLineArgumentWithTheMarkerReachesScriptsUnchanged) {
  // This is a reference to the process-wide list, so the test copies it and puts the copy back at
  // the end.
  auto& arguments = engine::Application::current().arguments;
  const auto saved = arguments;
  // Two arguments hold the marker "@0[t]" and the later one wins. Its quotes and brackets would
  // break a Lua literal if the text were pasted into source, so they show that it arrives intact.
  arguments = {"vusk", "first@0[t]", "x", "--a=\"q\" [b]@0[t]"};
  LumoManager::ParseCommandLine();
  EXPECT_EQ(run("return g_sCmdLine")[0].as_text(), "--a=\"q\" [b]@0[t]");
  arguments = saved;
}

TEST_F(ScriptHost, CleanUpRunsWhenTheFacadeGoesAndTraceIsAText) {
  run("function CleanUp() cleaned = true end");
  LumoManager::OnDestroyGameMainWindow();
  // The environment is still usable after the window is destroyed; otherwise `cleaned` could not
  // be read here.
  EXPECT_TRUE(run("return cleaned")[0].as_bool());
  EXPECT_NE(LumoManager::PrintLuaStack(false)->find("stack traceback"), std::string::npos);
  // Cleared first, so that a value found afterwards must have been set by RegPlatform.
  run("PUB_RELEASE = nil");
  LumoManager::RegPlatform();
  EXPECT_TRUE(run("return PUB_RELEASE and Platform_Android")[0].as_bool());
}

}  // namespace

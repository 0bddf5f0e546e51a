// The client's side of the voice service: keyed listeners from scripts, each message of the service
// reaching its event, the loudness and permission values, and the microphone check before recording.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../engine_core/support.h"
#include "base/json.h"
#include "device/desktop/desktop.h"
#include "device/facts.h"
#include "device/gateway.h"
#include "engine/app/application.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "host/events/event_manager.h"
#include "host/logging/d.h"
#include "host/lua/lumo_manager.h"
#include "platform/voice/android_voice.h"
#include "platform/voice/voice_listener.h"
#include "platform/voice/voice_manager.h"

namespace {

using VUSK::Engine::Common::LumoManager;

// A fake voice service takes the place of the installed one, so the tests see both directions of
// the traffic. Calls going out are written to `calls` and read with `called()`; messages coming in
// are sent by `answer()`, pass through the listener object and reach Lua closures that append to
// the script table `heard`. Both readers empty what they read, so every check covers just the
// steps since the previous one. The manager's listeners and values are static and outlive a test,
// which is why the destructor clears them.
struct Voice : ::testing::Test {
  engine::ManualClock clock;
  engine::Time time{clock};
  engine::Current<engine::Time>::Scope time_scope{time};
  core_test::LogCapture log;
  engine::World world;
  std::vector<std::string> calls;  // "Method(args)" reaching the voice service
  // What `install` handed back when the fake went in; the destructor installs it again, and it
  // would otherwise be lost to later tests.
  std::shared_ptr<device::Plugin> replaced;

  Voice() {
    // The tests count lines logged at level info, so the level has to let them through.
    D::curLevel = D::INFO;
    device::install_desktop_plugins();
    auto service = std::make_shared<device::MethodTable>(AndroidVoice::SDK_PACKAGE);
    // The lambda keeps only the `const char*`; that is enough because string literals live as long
    // as the program.
    for (const char* method : {"InitRecordMgr", "StartRecord", "StopRecord", "CancelRecord", "StartPlay",
                               "StopPlay", "StartRecordNoSaveFile", "StopRecordNoSaveFile"})
      service->on(method, [this, method](const device::Arguments& args) {
        std::string call = std::string(method) + "(";
        // Arguments are joined with commas and no spaces, so playing a file reads
        // "StartPlay(/v/a.opus,identifier)".
        for (size_t i = 0; i < args.size(); ++i) call += (i ? "," : "") + args[i].as_text();
        calls.push_back(call + ")");
        return reflect::Value();
      });
    // This has to follow `install_desktop_plugins`, so that the fake is the last one installed
    // under this name.
    replaced = device::Gateway::current().install(AndroidVoice::SDK_PACKAGE, service);
    // `answer` addresses its messages to this object name, so the two strings must stay equal.
    world.create_object("VoiceListener")->AddComponent<VoiceListener>();
    LumoManager::CreateLuaEnv();
    LumoManager::RegisterCFunction();
    // Each call of `hear` builds a new closure, so two calls with the same name give two different
    // functions. The key test depends on that.
    lua(R"(
      heard = {}
      VM = Host.VoiceManager
      function hear(name) return function(arg) heard[#heard + 1] = name .. ":" .. arg end end
    )");
  }
  ~Voice() override {
    device::Gateway::current().install(AndroidVoice::SDK_PACKAGE, replaced);
    device::Facts::current().load(nullptr);
    LumoManager::DisposeLuaEnv();
// The event list passes four names per event; this expansion uses the first two and empties both
// the combined delegate and its table of keys.
#define VUSK_VOICE_RESET(combined, keyed, add, remove) \
  VoiceManager::combined.clear();                      \
  VoiceManager::keyed.clear();
    VUSK_VOICE_EVENTS(VUSK_VOICE_RESET)
#undef VUSK_VOICE_RESET
    VoiceManager::recordVolumeDb = 0;
    // The permission test ends with this value at false, which would carry over into the next
    // test.
    VoiceManager::m_bRecordPermitted = true;
  }
  reflect::ValueList lua(const std::string& code) { return LumoManager::DoLuaScript(code); }
  // The script takes the text and replaces the table in one go, so nothing is reported twice.
  std::string heard() {
    const std::string text = lua("local s = table.concat(heard, ' ') heard = {} return s")[0].as_text();
    return text;
  }
  std::string called() {
    std::string text;
    for (const auto& c : calls) text += (text.empty() ? "" : " ") + c;
    calls.clear();
    return text;
  }
  void frame() {
    clock.advance(0.016);
    world.frame(0.016);
  }
  // A frame follows the message, so checks after it hold whether delivery is immediate or waits
  // for the next update.
  void answer(const std::string& method, const std::string& arg) {
    device::Gateway::answer("VoiceListener", method, arg);
    frame();
  }
  // The comparison yields 0 or 1 per entry; the type must match exactly, the text may sit anywhere
  // in the line.
  size_t logged(engine::LogType type, const std::string& text) {
    size_t n = 0;
    for (const auto& e : log.entries()) n += e.type == type && e.text.find(text) != std::string::npos;
    return n;
  }
};

TEST_F(Voice, ListenersAreKeyedByWhoTheyAre) {
  lua(R"(
    local a, b = hear("a"), hear("b")
    k1 = VM.AddOnPlayErrorCallback(a)
    k2 = VM.AddOnPlayErrorCallback(a)     -- the same function again: one registration, one key
    k3 = VM.AddOnPlayErrorCallback(b)
    k4 = VM.AddOnRecordCancelCallback(a)  -- the same function on another event keeps its key
    VM.RemoveOnPlayErrorCallback(987654)  -- never given out
  )");
  EXPECT_EQ(lua("return k1 == k2, k1 ~= k3, k1 == k4"), (reflect::ValueList{true, true, true}));
  answer("OnPlayError", "x.opus");
  EXPECT_EQ(heard(), "a:x.opus b:x.opus");

  lua("VM.AddOnPlayErrorCallback(hear('a'))");  // a new closure: a new listener, added last
  answer("OnPlayError", "y");
  EXPECT_EQ(heard(), "a:y b:y a:y");

  // The second removal uses a key that is already gone and must change nothing. The later closure,
  // also labelled "a", has its own key and keeps listening.
  lua("VM.RemoveOnPlayErrorCallback(k1) VM.RemoveOnPlayErrorCallback(k1)");
  answer("OnPlayError", "z");
  EXPECT_EQ(heard(), "b:z a:z");
  answer("OnRecordCancel", "c");  // removal on one event leaves the other
  EXPECT_EQ(heard(), "a:c");
}

TEST_F(Voice, EachMessageReachesItsEvent) {
  // Most pairs differ only by prefix and suffix, but two do not follow the pattern: OnPlayPrepare
  // raises the play-start event and OnAvaterCallBack the picture-message event.
  const struct {
    const char* message;
    const char* add;
  } cases[] = {
      {"OnRecordStart", "AddOnRecordStartCallback"},
      {"OnRecordSuccess", "AddOnRecordSuccessCallback"},
      {"OnRecordFailed", "AddOnRecordFailedCallback"},
      {"OnRecordCancel", "AddOnRecordCancelCallback"},
      {"OnRecordReachedMaxTime", "AddOnRecordReachedMaxTimeCallback"},
      {"OnPlayPrepare", "AddOnPlayStartCallback"},
      {"OnPlayCompletion", "AddOnPlayCompletionCallback"},
      {"OnPlayInterrupt", "AddOnPlayInterruptCallback"},
      {"OnPlayError", "AddOnPlayErrorCallback"},
      {"LogMsg", "AddOnLogMsgCallback"},
      {"OnAvaterCallBack", "AddOnPicMsgCallback"},
      {"OnUpdateRecordPermission", "AddOnUpdateRecordPermissionCallback"},
  };
  // Listeners from earlier rounds stay registered, so an exact match on one entry also shows that
  // no other event was raised.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    answer(c.message, "before");  // nobody listens yet: nothing happens
    EXPECT_EQ(heard(), "");
    lua(std::string("VM.") + c.add + "(hear('" + c.message + "'))");
    answer(c.message, "arg");
    EXPECT_EQ(heard(), std::string(c.message) + ":arg");
  }
  // "before" does not contain "arg", so only the second LogMsg is counted.
  EXPECT_EQ(logged(engine::LogType::Log, "arg"), 1u);  // the service's log line, at level info
}

TEST_F(Voice, LoudnessAndPermissionMessagesSetTheirValues) {
  // The rows run in order and share the stored value: unreadable text leaves the -35.5 of the row
  // above, while an empty text stores 0 and still logs an error. Surrounding spaces and a
  // thousands comma are accepted, so " 1,234.5 " gives 1234.5.
  const struct {
    const char* arg;
    double stored;
    const char* logged;
  } loudness[] = {
      {"-35.5", -35.5, nullptr},
      {"not a number", -35.5, "OnUpdateRecordVolume Parse Arg Fail: "},
      {" 1,234.5 ", 1234.5, nullptr},
      {"0.35", 0.35, nullptr},
      {"", 0, "!!! SafeParseDouble str == null"},
  };
  for (const auto& c : loudness) {
    SCOPED_TRACE(c.arg);
    // Taken anew for each row, so the check is on the errors this message adds.
    const size_t errors = log.count(engine::LogType::Error);
    answer("OnUpdateRecordVolume", c.arg);
    EXPECT_DOUBLE_EQ(lua("return VM.recordVolumeDb")[0].as_number(), c.stored);
    EXPECT_EQ(log.count(engine::LogType::Error), errors + (c.logged ? 1 : 0));
    if (c.logged) {
      EXPECT_EQ(logged(engine::LogType::Error, c.logged), 1u);
    }
  }
  // Only the exact word "Permitted" grants; the lower-case spelling counts as a refusal.
  for (const auto& [arg, permitted] :
       {std::pair{"Refused", false}, {"Permitted", true}, {"permitted", false}}) {
    answer("OnUpdateRecordPermission", arg);
    EXPECT_EQ(lua("return VM.m_bRecordPermitted")[0].as_bool(), permitted) << arg;
  }
}

TEST_F(Voice, RecordingWaitsForTheMicrophone) {
  lua(R"(
    Host.LumoManager.notifyCallback.Android_FuncGetPermissionLanguage = function() return "to talk" end
    VM.AddOnRecordFailedCallback(hear("failed"))
    finished = {}
  )");
  // The result goes from the C++ event into a Lua table, where a missing call and a false one can
  // be told apart.
  EventManager::AddListener(EnumEventType::OnVoiceRecordFinish,
                            reflect::Delegate<void(bool)>::from([this](bool ok) {
                              lua(std::string("finished[#finished + 1] = ") + (ok ? "true" : "false"));
                            }));
  const std::string activity = "(" + engine::Application::current().identifier + ")";

  device::Facts::current().load(base::parse_json(R"({"permissions": {"granted": ["Microphone"]}})"));
  lua("VM.StartRecord() VM.StartRecordNoSaveFile() VM.Play('/v/a.opus') VM.InitRecordMgr()");
  // Each recording call stops playback first; playing and initialising do not.
  EXPECT_EQ(called(), "StopPlay() StartRecord" + activity + " StopPlay() StartRecordNoSaveFile" + activity +
                          " StartPlay(/v/a.opus," + engine::Application::current().identifier +
                          ") InitRecordMgr" + activity);

  // Missing but grantable: asked for, and once granted the screens close; nothing records.
  device::Facts::current().load(nullptr);
  lua("VM.StartRecord()");
  frame();
  // StopPlay goes out before the microphone check, so it appears even though no recording starts.
  EXPECT_EQ(called(), "StopPlay()");
  // One finish event with false, and no failure callback: this road bypasses the scripts'
  // record-failed listeners.
  EXPECT_EQ(lua("return #finished, finished[1]"), (reflect::ValueList{1, false}));
  EXPECT_EQ(heard(), "");

  // Refused: the ordinary failure road, through the listener object.
  device::Facts::current().load(base::parse_json(R"({"permissions": {"refused": ["Microphone"]}})"));
  lua("VM.StartRecordNoSaveFile()");
  // The failure comes back as a message to the listener object, hence the frame before the checks.
  frame();
  EXPECT_EQ(called(), "StopPlay()");
  EXPECT_EQ(heard(), "failed:onRecordFail");
  EXPECT_EQ(logged(engine::LogType::Log, "[StartRecordNoSaveFile] success=False"), 1u);
  // The delegate captured this fixture, so it must not stay registered after the test.
  EventManager::RemoveAllListener(EnumEventType::OnVoiceRecordFinish);
}

TEST_F(Voice, PauseAndResumeBothStopPlaybackAndFailuresReachTheCaller) {
  lua("VM.OnApplicationPause(true) VM.OnApplicationPause(false)");
  EXPECT_EQ(called(), "StopPlay() StopPlay()");
  device::Gateway::current().install(AndroidVoice::SDK_PACKAGE, nullptr);
  // With no service installed the call raises a Lua error. The extra parentheses cut pcall's
  // results down to the success flag.
  EXPECT_EQ(lua("return (pcall(VM.StopRecord))")[0].as_bool(), false);
}

TEST_F(Voice, ASecondListenerObjectTakesOver) {
  auto second = world.create_object("VoiceListener")->AddComponent<VoiceListener>();
  EXPECT_EQ(logged(engine::LogType::Error, "more than one instance running!"), 1u);
  EXPECT_EQ(VoiceListener::Instance.get(), second.get());
  // Destroy takes effect during the next frame. Afterwards the instance is empty: the first
  // listener, still in the world, does not take over again.
  engine::Destroy(second->gameObject());
  frame();
  EXPECT_FALSE(VoiceListener::Instance);
}

}  // namespace

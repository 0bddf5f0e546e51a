// Permissions asked of the desktop's device class and answered a frame later, the service's road with
// its two script notifications, the answers' code texts, and the scripts' consent record.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "../engine_core/support.h"
#include "base/json.h"
#include "device/desktop/desktop.h"
#include "device/facts.h"
#include "device/gateway.h"
#include "engine/scene/world.h"
#include "engine/storage/preferences.h"
#include "engine/time/time.h"
#include "host/logging/d.h"
#include "host/lua/lumo_manager.h"
#include "platform/permission/permission_consent_mgr.h"
#include "platform/permission/permission_provider.h"
#include "platform/permission/permission_provider_editor.h"
#include "platform/permission/permission_service_mgr.h"

namespace {

using Code = PermissionProvider::PermissionRequestCodeEnum;
using VUSK::Engine::Common::LumoManager;

// The members depend on their order: Time refers to the clock and the scope refers to Time, so
// each is built after what it uses and destroyed before it.
struct Permissions : ::testing::Test {
  engine::ManualClock clock;
  engine::Time time{clock};
  engine::Current<engine::Time>::Scope time_scope{time};
  core_test::LogCapture log;
  engine::World world;
  std::vector<device::Gateway::Call> calls;

  Permissions() {
    D::curLevel = D::INFO;
    device::install_desktop_plugins();  // what this run granted starts afresh
    // One permission is granted by number and one refused by name, to cover both spellings. A code
    // in neither list, such as Microphone, starts out not held and is granted once it is asked
    // for.
    device::Facts::current().load(
        base::parse_json(R"({"permissions": {"granted": [10], "refused": ["Camera"]}})"));
    // Only calls to this one class are kept, so the tests can rely on exact counts and positions
    // in the list.
    device::Gateway::current().set_recorder([this](const device::Gateway::Call& call) {
      if (call.class_name == "com.corvane.tools.PermissionProvider") calls.push_back(call);
    });
    LumoManager::CreateLuaEnv();
    LumoManager::RegisterCFunction();
  }
  ~Permissions() override {
    // The recorder captures this fixture, so it has to be removed before the list of calls is
    // destroyed.
    device::Gateway::current().set_recorder({});
    device::Facts::current().load(nullptr);
    LumoManager::DisposeLuaEnv();
  }
  reflect::ValueList lua(const std::string& code) { return LumoManager::DoLuaScript(code); }
  // Needs listen_from_scripts first, because table.concat raises an error when heard is nil.
  std::string heard() { return lua("return table.concat(heard, ' ')")[0].as_text(); }
  // The clock moves before the world runs, so whatever the frame delivers sees the new time.
  // Device answers arrive through this call.
  void frame() {
    clock.advance(0.016);
    world.frame(0.016);
  }
  size_t asked(const std::string& method) const {
    return std::count_if(calls.begin(), calls.end(), [&](const auto& c) { return c.method == method; });
  }
  // Matches a substring, so the time prefix that D puts before the text does not matter.
  size_t logged(engine::LogType type, const std::string& text) {
    size_t n = 0;
    for (const auto& e : log.entries()) n += e.type == type && e.text.find(text) != std::string::npos;
    return n;
  }
  /// A service request whose answer the scripts' record hears, beside their two notifications.
  void request(Code code) {
    // The answer goes into the same script table as the two notifications, which makes the order
    // of all three visible in one string.
    PermissionServiceMgr::Instance().RequestPermission(
        code, PermissionServiceMgr::OnPermissionCallback::from([this](bool granted) {
          lua(std::string("heard[#heard + 1] = 'answer:") + (granted ? "yes" : "no") + "'");
        }));
  }
  void listen_from_scripts() {
    // Starts an empty record and fills the three slots again, so a slot that a test has altered is
    // restored by calling this. The first slot supplies the explanation: code 1 gives "needed for
    // code 1".
    lua(R"(
      heard = {}
      local slots = Host.LumoManager.notifyCallback
      slots.Android_FuncGetPermissionLanguage = function(code) return "needed for code " .. code end
      slots.CClientCardTableMgr_OnClosePermissionServiceWnd = function() heard[#heard + 1] = "close" end
      slots.PermissionRequestFinished = function() heard[#heard + 1] = "finished" end
    )");
  }
};

TEST_F(Permissions, ScriptsAskAndTheDeviceAnswersAFrameLater) {
  listen_from_scripts();
  // The table held is global so that later chunks can read it. Its entries are taken before either
  // request, Microphone first and Photo second.
  lua(R"(
    local provider = Host.PermissionProvider.Inst
    local Code = Host.PermissionProvider.PermissionRequestCodeEnum
    held = {provider:HasPermission(Code.Microphone), provider:HasPermission(Code.Photo)}
    provider:RequestPermission(Code.Microphone, function(ok) heard[#heard + 1] = "mic:" .. tostring(ok) end)
    provider:RequestPermission(Code.Camera, function(ok) heard[#heard + 1] = "camera:" .. tostring(ok) end)
  )");
  EXPECT_FALSE(lua("return held[1]")[0].as_bool());
  EXPECT_TRUE(lua("return held[2]")[0].as_bool());  // granted by the settings, by number
  ASSERT_EQ(asked("SetupPermissionInfo"), 2u);
  // Two calls come before the first explanation, and each request adds an explanation and the
  // request itself: 2 + 2 * 2 = 6.
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[2].method, "SetupPermissionInfo");  // the explanation goes first
  EXPECT_EQ(calls[2].args[1].as_text(), "needed for code 1");
  EXPECT_EQ(calls[3].method, "RequestPermission");  // then the request, with the object to answer
  EXPECT_EQ(calls[3].args[1].as_text(), "PermissionProvider");
  // Nothing may be heard before a frame has run, since the device does not answer inside the
  // request.
  EXPECT_EQ(heard(), "");
  frame();
  EXPECT_EQ(heard(), "mic:true camera:false");
  // A plain number serves in place of the enum. The microphone was not held at the start, so this
  // shows that the grant lasts beyond the callback.
  EXPECT_TRUE(lua("return Host.PermissionProvider.Inst:HasPermission(1)")[0].as_bool());
}

TEST_F(Permissions, TheServiceAnswersThenTellsTheScriptsTheStepIsOver) {
  listen_from_scripts();
  request(Code::Photo);  // held: answered at once, the device is not asked
  EXPECT_EQ(heard(), "answer:yes close finished");
  EXPECT_EQ(asked("RequestPermission"), 0u);

  // The slots look up the global heard each time they run, so giving it a new table is enough and
  // they need not be installed again.
  lua("heard = {}");
  request(Code::Camera);
  EXPECT_EQ(heard(), "");
  frame();
  EXPECT_EQ(heard(), "answer:no close finished");

  lua("heard = {}");
  request(Code::Microphone);
  frame();
  EXPECT_EQ(heard(), "answer:yes close finished");
}

TEST_F(Permissions, WithoutAnExplanationTheDeviceIsNotAsked) {
  // Each entry is Lua source pasted after the assignment: no function at all, one that returns
  // empty text, and one that raises an error. All three must end the same way.
  for (const char* slot : {"nil", "function() return '' end", "function() error('no text') end"}) {
    SCOPED_TRACE(slot);
    listen_from_scripts();
    lua(std::string("Host.LumoManager.notifyCallback.Android_FuncGetPermissionLanguage = ") + slot);
    // The log keeps growing through the loop, so each round compares with the count taken just
    // before it.
    const size_t before = logged(engine::LogType::Error, "RequestPermission Microphone content == null");
    request(Code::Microphone);
    EXPECT_EQ(heard(), "answer:no close finished");  // at once, and the scripts still hear both
    EXPECT_EQ(logged(engine::LogType::Error, "RequestPermission Microphone content == null"), before + 1);
    // The recorded calls also add up over the rounds, so zero here covers the earlier rounds too.
    EXPECT_EQ(asked("SetupPermissionInfo") + asked("RequestPermission"), 0u);
  }
  // Only the third slot raises an error. It is logged once as an exception, and the request then
  // goes on as if there were no text.
  EXPECT_EQ(logged(engine::LogType::Exception, "no text"), 1u);
  // Asked directly, without the explanation the device itself refuses.
  EXPECT_THROW(device::Gateway::current().call("com.corvane.tools.PermissionProvider", "RequestPermission",
                                               {reflect::Value(5), reflect::Value("PermissionProvider")}),
               base::Failure);
}

TEST_F(Permissions, OnlyTheLatestRequestOfACodeIsAnswered) {
  listen_from_scripts();
  // Waiting callbacks are held by code, so the second request for code 1 takes the place of the
  // first while the device is still asked both times.
  lua(R"(
    local provider = Host.PermissionProvider.Inst
    provider:RequestPermission(1, function(ok) heard[#heard + 1] = "first" end)
    provider:RequestPermission(1, function(ok) heard[#heard + 1] = "second" end)
  )");
  EXPECT_EQ(asked("RequestPermission"), 2u);
  frame();
  // The second frame would bring out an extra answer if one were still to come.
  frame();
  EXPECT_EQ(heard(), "second");  // the device answered twice; the first callback was replaced
}

TEST_F(Permissions, AnswersNameTheirCodeExactly) {
  int32_t answered = 0;
  auto provider = PermissionProvider::Inst();
  const auto wait_for = [&](Code code) {
    // The code is captured by value because the parameter is gone when the answer comes, whereas
    // answered lives as long as the test. A refused Notification gives -9.
    provider->RequestPermission(code, PermissionProvider::Callback::from([&, code](bool ok) {
                                  answered = ok ? static_cast<int32_t>(code) : -static_cast<int32_t>(code);
                                }));
  };
  listen_from_scripts();
  // No frame is run in this test, so the device's own answers do not arrive and use up the two
  // waiting callbacks before the table does.
  wait_for(Code::WriteExternalStorage);
  wait_for(Code::Notification);
  // The rows depend on their order. The first three must leave both callbacks waiting, the fourth
  // uses up code 8, and the fifth then finds nobody. Names are matched with their case and numbers
  // without trimming, so " 8" is unknown although "8" is valid.
  const struct {
    const char* method;
    const char* text;
    int32_t answered;  // the code answered, negative when refused; 0 for nobody
    const char* error;
  } cases[] = {
      {"OnGranted", "writeexternalstorage", 0, "OnGranted Unknown writeexternalstorage"},
      {"OnGranted", " 8", 0, "OnGranted Unknown  8"},
      {"OnDenied", "999", 0, "OnDenied Unknown 999"},
      {"OnGranted", "8", 8, nullptr},
      {"OnGranted", "8", 0, nullptr},  // answered already: ignored without a word
      {"OnDenied", "Notification", -9, nullptr},
      {"OnGranted", "Photo", 0, nullptr},  // nobody waits
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.text);
    // Reset for every row, so that a zero afterwards means no callback ran.
    answered = 0;
    const size_t errors = log.count(engine::LogType::Error);
    // The answer is sent to the provider's scene object by method name, so the name lookup and the
    // text argument are tested along with the handler.
    provider->object()->SendMessage(c.method, reflect::Value(c.text));
    EXPECT_EQ(answered, c.answered);
    EXPECT_EQ(log.count(engine::LogType::Error), errors + (c.error ? 1 : 0));
    if (c.error) {
      // The prefix takes up 20 characters, and the rest must match in full. The message has to be
      // the newest entry in the log.
      EXPECT_EQ(log.entries().back().text.substr(20), c.error);  // after D's time prefix
    }
  }
}

TEST_F(Permissions, ACallbackThatThrowsIsLoggedAndKeptWaiting) {
  int calls_made = 0;
  listen_from_scripts();
  PermissionProvider::Inst()->RequestPermission(Code::Microphone,
                                                PermissionProvider::Callback::from([&](bool) {
                                                  // Counted before the throw, so a call that fails is
                                                  // still seen.
                                                  ++calls_made;
                                                  throw base::Failure("boom");
                                                }));
  frame();
  EXPECT_EQ(calls_made, 1);
  EXPECT_EQ(logged(engine::LogType::Log, "!!! OnPermissionResult e.Message: boom"), 1u);
  // Delivers a second answer by hand. The callback runs again, which shows that it stayed
  // registered after its exception, unlike one that returns normally.
  PermissionProvider::Inst()->OnGranted("1");
  EXPECT_EQ(calls_made, 2);

  PermissionProviderEditor editor;  // the stand-alone resolver holds everything and asks nobody
  EXPECT_TRUE(editor.HasPermission(Code::Camera));
}

TEST_F(Permissions, ScriptsKeepConsentPerRole) {
  // A role with nothing stored reads as status 0 and version "1.0.0". The loop writes one digit
  // for each code from 1 to 10, so only the tenth digit is 1 after consent for Photo. For role-b,
  // Camera is set and then cleared with Microphone set in between.
  lua(R"(
    local consent = Host.PermissionConsentMgr.Inst
    local Code = Host.PermissionProvider.PermissionRequestCodeEnum
    fresh = {consent:GetConsentStatusRaw("role-a"), consent:GetConsentVersion("role-a")}
    consent:SetConsentStatus("role-a", Code.Photo, true)
    open = {}
    for code = 1, 10 do open[#open + 1] = consent:IsConsentOpen("role-a", code) and "1" or "0" end
    consent:SetConsentVersion("role-a", "2.1.0")
    consent:SetConsentStatus("role-b", Code.Camera, true)
    consent:SetConsentStatus("role-b", Code.Microphone, true)
    consent:SetConsentStatus("role-b", Code.Camera, false)
  )");
  EXPECT_EQ(lua("return fresh[1]")[0].as_int(), 0);
  EXPECT_EQ(lua("return fresh[2]")[0].as_text(), "1.0.0");
  EXPECT_EQ(lua("return table.concat(open)")[0].as_text(), "0000000001");
  auto& prefs = engine::Preferences::current();
  // Each code owns the bit of its own number: Photo is 10, and 1 << 10 is 1024. The keys and this
  // layout are what is kept in the preferences, so changing either would make consent already
  // saved unreadable.
  EXPECT_EQ(prefs.get_int("PermissionConsentMgr_STATUS_role-a"), 1024);
  EXPECT_EQ(prefs.get_string("PermissionConsentMgr_VERSION_role-a"), "2.1.0");
  // Clearing Camera leaves its neighbour alone: only Microphone remains, and 1 << 1 is 2.
  EXPECT_EQ(prefs.get_int("PermissionConsentMgr_STATUS_role-b"), 2);

  // The bit helpers take their offset modulo 32, bit 31 included.
  EXPECT_EQ(lua("return Host.PermissionConsentMgr.SetBit(0, 33)")[0].as_int(), 2);
  // All 32 bits are set in -1, and clearing the top one leaves the largest positive value.
  EXPECT_EQ(lua("return Host.PermissionConsentMgr.ClearBit(-1, 31)")[0].as_int(), 0x7fffffff);
  EXPECT_EQ(lua("return Host.PermissionConsentMgr.SetBit(0, 31)")[0].as_int(), INT32_MIN);
  // 42 modulo 32 is 10, the one bit set in 1024.
  EXPECT_TRUE(lua("return Host.PermissionConsentMgr.IsBitSet(1024, 42)")[0].as_bool());

  // Replaceable: a script's status reading decides what is open.
  lua(R"(bridge.hotfix(Host.PermissionConsentMgr, "GetConsentStatusRaw", function(self, role) return 4 end))");
  // The replaced reading gives 4, which has only bit 2 set. That opens GetAccount and hides the
  // stored consent for Photo.
  EXPECT_TRUE(PermissionConsentMgr::Inst()->IsConsentOpen("role-a", Code::GetAccount));
  EXPECT_FALSE(PermissionConsentMgr::Inst()->IsConsentOpen("role-a", Code::Photo));
  lua(R"(bridge.hotfix(Host.PermissionConsentMgr, "GetConsentStatusRaw", nil))");
  // With the replacement lifted the stored 1024 counts again, so the replacement changed the
  // reading and not the saved value.
  EXPECT_TRUE(PermissionConsentMgr::Inst()->IsConsentOpen("role-a", Code::Photo));
}

}  // namespace

// The device facade: neutral defaults when the device class fails, the Android API-level switch,
// address conversion, and what the scripts see of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

#include "base/failure.h"
#include "base/file.h"
#include "device/desktop/desktop.h"
#include "device/facts.h"
#include "device/gateway.h"
#include "engine/input/gui_utility.h"
#include "engine/log/log.h"
#include "host/logging/d.h"
#include "host/lua/lumo_manager.h"
#include "platform/native/android_utility.h"
#include "platform/native/native_utility.h"
#include "platform/native/platform_android_plugins.h"

namespace {

using device::Gateway;
using reflect::Value;

// Checks the device facade at both ends: what it answers when the device class fails, and what it
// answers from the desktop plugins and the loaded facts. A test puts a method table or facts in
// place, calls the static facade, and compares both the result and the number of exception entries
// logged. The entries matter as much as the values, since a default such as 0 or an empty text can
// also be a genuine answer. The gateway, the facts and the log handler are shared by the whole
// process, so the fixture restores them after each test.
constexpr const char* kUtility = "com.corvane.tools.Utility";

// Every method of the utility class, failing as a broken device would.
std::shared_ptr<device::MethodTable> failing_utility() {
  auto table = std::make_shared<device::MethodTable>(kUtility);
  for (const char* name : {"StartCopyProcess",
                           "GetCopyFilesProgress",
                           "GetCopyFilesErrorInfo",
                           "GetNetworkInfo",
                           "GetBatteryLevel",
                           "GetCarrierName",
                           "GetDetailNetworkInfo",
                           "GetPushToken",
                           "SaveUUIDToLocal",
                           "LoadUUIDFromLocal",
                           "SaveAppOpenRecord",
                           "LoadAppOpenRecord",
                           "SaveQZTokenToLocal",
                           "LoadQZTokenFromLocal",
                           "SaveFBTokenToLocal",
                           "LoadFBTokenFromLocal",
                           "GetAbosolutePath",
                           "CopyTextToClipboard",
                           "RefreshPicture",
                           "SaveLastLoginChannelToLocal",
                           "LoadLastLoginChannelFromLocal",
                           "SaveLastQZAccountNameToLocal",
                           "LoadLastQZAccountNameFromLocal",
                           "SaveLastQZAccountPwdToLocal",
                           "LoadLastQZAccountPwdFromLocal",
                           "SaveBirthdayToLocal",
                           "LoadBirthdayFromLocal",
                           "GetFreeDiskSpace",
                           "IsSureNotch",
                           "IsManufactoryNotch",
                           "GetFreeDiskSpace_Internal",
                           "SaveToPicture",
                           "SafeGetVersionCode",
                           "IsAppInstalled"})
    table->on(name, [name](const device::Arguments&) -> Value {
      // The handler has no return statement, so base::fail must leave by throwing; that exception
      // is what the facade has to turn into a default. The name is captured by value because the
      // loop variable is gone when the handler runs.
      base::fail(base::FailureKind::General, "the device broke in {}", name);
    });
  return table;
}

// Collects every log entry while a test runs, so that a failure the facade swallowed can still be
// counted.
struct NativeFacade : ::testing::Test {
  std::vector<engine::LogEntry> logged;
  // Read while the members are initialised, which is before the constructor body sets its own
  // handler; reading it later would save the fixture's handler instead of the earlier one.
  engine::Log::Handler previous = engine::Log::handler();
  NativeFacade() {
    engine::Log::set_handler([this](const engine::LogEntry& e) { logged.push_back(e); });
    D::curLevel = D::INFO;
  }
  // Undoes what tests change in shared state. The plugins are installed again because some tests
  // replace the utility table or register null for a class, and the log handler is restored
  // because the current one captures this fixture.
  ~NativeFacade() override {
    device::Facts::current().load(base::Json::object());
    // The API-level test's recorder refers to a vector local to that test, which no longer exists
    // here, so it is removed before the plugins are installed again.
    Gateway::current().set_recorder({});
    device::install_desktop_plugins();
    engine::Log::set_handler(previous);
  }
  // Counts exception entries only, so other messages do not disturb the totals. Callers either
  // compare with an earlier count or rely on a test starting at zero.
  std::size_t exceptions() const {
    return std::count_if(logged.begin(), logged.end(),
                         [](const auto& e) { return e.type == engine::LogType::Exception; });
  }
};

TEST_F(NativeFacade, EveryOperationAnswersItsDefaultAndLogsWhenTheDeviceFails) {
  Gateway::current().install(kUtility, failing_utility());
  const struct {
    const char* operation;
    // Wraps each typed result in a Value, so one table can hold numbers, texts, flags and calls
    // without a result.
    std::function<Value()> call;
    Value expected;  // nil for operations without a result
    // False only for IsAppInstalled, which answers false without logging when the device fails.
    bool logs = true;
  } cases[] = {
      {"GetCopyFilesProgress", [] { return Value(NativeUtility::GetCopyFilesProgress()); }, Value(-1.f)},
      {"GetCopyFilesErrorInfo", [] { return Value(NativeUtility::GetCopyFilesErrorInfo()); }, Value("")},
      {"GetNetworkInfo", [] { return Value(NativeUtility::GetNetworkInfo()); }, Value(0)},
      {"GetBatteryLevel", [] { return Value(NativeUtility::GetBatteryLevel()); }, Value(0.f)},
      {"GetCarrierName", [] { return Value(NativeUtility::GetCarrierName()); }, Value("")},
      {"GetDetailNetworkInfo", [] { return Value(NativeUtility::GetDetailNetworkInfo()); }, Value(0)},
      {"GetPushToken", [] { return Value(NativeUtility::GetPushToken()); }, Value("")},
      {"LoadUUIDFromLocal", [] { return Value(NativeUtility::LoadUUIDFromLocal()); }, Value("")},
      {"LoadAppOpenRecord", [] { return Value(NativeUtility::LoadAppOpenRecord()); }, Value("")},
      {"LoadQZTokenFromLocal", [] { return Value(NativeUtility::LoadQZTokenFromLocal()); }, Value("")},
      {"LoadFBTokenFromLocal", [] { return Value(NativeUtility::LoadFBTokenFromLocal()); }, Value("")},
      {"LoadLastLoginChannelFromLocal", [] { return Value(NativeUtility::LoadLastLoginChannelFromLocal()); },
       Value("")},
      {"LoadLastQZAccountNameFromLocal",
       [] { return Value(NativeUtility::LoadLastQZAccountNameFromLocal()); }, Value("")},
      {"LoadLastQZAccountPwdFromLocal", [] { return Value(NativeUtility::LoadLastQZAccountPwdFromLocal()); },
       Value("")},
      {"LoadBirthdayFromLocal", [] { return Value(NativeUtility::LoadBirthdayFromLocal()); }, Value("")},
      {"GetAbosolutePath", [] { return Value(NativeUtility::GetAbosolutePath()); }, Value("")},
      {"GetFreeDiskSpace", [] { return Value(NativeUtility::GetFreeDiskSpace()); }, Value(0)},
      {"IsAndroidSureNotch", [] { return Value(NativeUtility::IsAndroidSureNotch()); }, Value(false)},
      {"IsManufactoryNotch", [] { return Value(NativeUtility::IsManufactoryNotch("maker")); }, Value(false)},
      {"GetFreeDiskSpace_Internal", [] { return Value(AndroidUtility::GetFreeDiskSpace_Internal()); },
       Value(0)},
      {"SafeGetVersionCode", [] { return Value(AndroidUtility::SafeGetVersionCode()); }, Value(-1)},
      {"IsAppInstalled", [] { return Value(NativeUtility::IsAppInstalled("", "com.other")); }, Value(false),
       false},
      {"SaveUUIDToLocal",
       [] {
         // The argument is arbitrary, as the handler throws whatever it receives; the wrapper
         // returns nil to match the expected value.
         NativeUtility::SaveUUIDToLocal("id");
         return Value();
       },
       Value()},
      {"SaveAppOpenRecord",
       [] {
         NativeUtility::SaveAppOpenRecord("1");
         return Value();
       },
       Value()},
      {"SaveQZTokenToLocal",
       [] {
         NativeUtility::SaveQZTokenToLocal("t");
         return Value();
       },
       Value()},
      {"SaveFBTokenToLocal",
       [] {
         NativeUtility::SaveFBTokenToLocal("t");
         return Value();
       },
       Value()},
      {"SaveLastLoginChannelToLocal",
       [] {
         NativeUtility::SaveLastLoginChannelToLocal("c");
         return Value();
       },
       Value()},
      {"SaveLastQZAccountNameToLocal",
       [] {
         NativeUtility::SaveLastQZAccountNameToLocal("n");
         return Value();
       },
       Value()},
      {"SaveLastQZAccountPwdToLocal",
       [] {
         NativeUtility::SaveLastQZAccountPwdToLocal("p");
         return Value();
       },
       Value()},
      {"SaveBirthdayToLocal",
       [] {
         NativeUtility::SaveBirthdayToLocal("2000-01-01");
         return Value();
       },
       Value()},
      {"CopyTextToClipboard",
       [] {
         NativeUtility::CopyTextToClipboard("x");
         return Value();
       },
       Value()},
      {"RefreshPicture",
       [] {
         NativeUtility::RefreshPicture("/p.png");
         return Value();
       },
       Value()},
      {"SaveToPicture",
       [] {
         AndroidUtility::SaveToPicture("/p.png", "n", "d");
         return Value();
       },
       Value()},
  };
  for (const auto& c : cases) {
    // Counted afresh for each operation, so one that logs too much or too little fails under its
    // own name and does not shift the cases after it.
    const std::size_t before = exceptions();
    Value got;
    // A throw ends the whole test here, because there would be no result to compare.
    ASSERT_NO_THROW(got = c.call()) << c.operation;
    EXPECT_EQ(got, c.expected) << c.operation;
    // Exactly one entry is required: none would hide the failure, and two would mean it was
    // reported at more than one level.
    EXPECT_EQ(exceptions() - before, c.logs ? 1u : 0u) << c.operation;
  }
  // The copy asks for the version code first, and both calls fail on their own.
  const std::size_t before = exceptions();
  // The failed version query must not stop the copy call from being tried, which is why two
  // entries are expected and not one.
  EXPECT_NO_THROW(NativeUtility::StartCopyFileProcess({"a"}, {"/tmp/a"}));
  EXPECT_EQ(exceptions() - before, 2u);
}

TEST_F(NativeFacade, TheUtilityClassWithoutAnyMethodIsLoggedNotThrown) {
  // Null in place of a table makes the lookup itself fail, unlike the failing table, whose methods
  // are found and then throw. The defaults are the same in both cases: 0 for the network and -1
  // for the progress.
  Gateway::current().install(kUtility, nullptr);
  EXPECT_EQ(NativeUtility::GetNetworkInfo(), 0);
  EXPECT_EQ(NativeUtility::GetCopyFilesProgress(), -1.f);
  EXPECT_EQ(exceptions(), 2u);
}

TEST_F(NativeFacade, DetailedNetworkCodesStopAtApiLevelThirty) {
  std::vector<std::string> asked;
  // Sees the calls that go through the gateway, so the test can tell an answer of 0 given without
  // asking from one the device gave.
  Gateway::current().set_recorder([&](const Gateway::Call& c) { asked.push_back(c.method); });
  const auto asks_detail = [&] { return std::count(asked.begin(), asked.end(), "GetDetailNetworkInfo"); };

  // Both loads carry the detail code 13 and differ only in the level: at 30 the facade answers 0
  // and never asks, at 29 it asks once and returns 13.
  device::Facts::current().load(base::Json{{"sdk_int", 30}, {"detail_network_info", 13}});
  EXPECT_EQ(PlatformAndroidPlugins::Instance().GetAndroidApiLevel(), 30.f);
  EXPECT_EQ(NativeUtility::GetDetailNetworkInfo(), 0);
  EXPECT_EQ(asks_detail(), 0);

  device::Facts::current().load(base::Json{{"sdk_int", 29}, {"detail_network_info", 13}});
  EXPECT_EQ(NativeUtility::GetDetailNetworkInfo(), 13);
  EXPECT_EQ(asks_detail(), 1);

  // With the version class gone the level falls back to 0 and the failure is logged. The total of
  // one also shows that the earlier queries logged nothing.
  Gateway::current().install("android.os.Build$VERSION", nullptr);
  EXPECT_EQ(PlatformAndroidPlugins::Instance().GetAndroidApiLevel(), 0.f);
  EXPECT_EQ(exceptions(), 1u);
}

TEST(Convert2IPV6, LiteralAddressesBecomeIPv6AndNamesStay) {
  const std::pair<const char*, const char*> cases[] = {
      {"10.0.0.7", "::ffff:10.0.0.7"},
      {"127.0.0.1", "::ffff:127.0.0.1"},
      {"::1", "::1"},
      {"2001:db8::1", "2001:db8::1"},
      {"::ffff:1.2.3.4", "::ffff:1.2.3.4"},
      {"game.example.org", "game.example.org"},
      {"1.2.3", "1.2.3"},  // not a dotted quad: a name to the resolver
      {"1.2.3.256", "1.2.3.256"},
      {"", ""},
  };
  for (const auto& [ip, expected] : cases) EXPECT_EQ(NativeUtility::Convert2IPV6(ip), expected) << ip;
}

TEST_F(NativeFacade, DesktopAnswersFromTheFactsAndScriptsCanReplaceAnyOperation) {
  device::Facts::current().load(base::Json{{"network_info", 2},
                                           {"sure_notch", true},
                                           {"notch_manufacturers", {"Acme"}},
                                           {"version_code", 41},
                                           {"installed_packages", {{"com.other.app", 7}}}});
  EXPECT_EQ(NativeUtility::GetOSType(), EnumOSType::Android);
  EXPECT_EQ(NativeUtility::GetCarrierName(), "");  // no carrier answers nothing, read as empty
  EXPECT_TRUE(NativeUtility::IsAndroidSureNotch());
  // The facts list "Acme" and the query is "acme", so the comparison ignores case.
  EXPECT_TRUE(NativeUtility::IsManufactoryNotch("acme"));
  EXPECT_FALSE(NativeUtility::IsManufactoryNotch("other"));
  EXPECT_EQ(AndroidUtility::SafeGetVersionCode(), 41);
  EXPECT_TRUE(NativeUtility::IsAppInstalled("", "com.other.app"));
  EXPECT_FALSE(NativeUtility::IsAppInstalled("", "com.missing.app"));
  // A missing carrier, an unlisted maker and a package that is not installed are ordinary answers,
  // so none of them may log an exception.
  EXPECT_EQ(exceptions(), 0u);

  // What a desktop really has: free space, a battery fraction, the clipboard, the gallery folder.
  EXPECT_GT(NativeUtility::GetFreeDiskSpace(), 0);
  EXPECT_GT(AndroidUtility::GetFreeDiskSpace_Internal(), 0);
  EXPECT_GE(NativeUtility::GetBatteryLevel(), 0.f);
  EXPECT_LE(NativeUtility::GetBatteryLevel(), 1.f);
  NativeUtility::CopyTextToClipboard("room 42");
  EXPECT_EQ(engine::GUIUtility::systemCopyBuffer(), "room 42");
  // The picture is written into the facade's own folder, because the album is then expected beside
  // it, under Pictures.
  const std::filesystem::path shot = std::filesystem::path(NativeUtility::GetAbosolutePath()) / "shot.png";
  base::write_file_atomic(shot, std::string_view("picture"));
  // The arguments are the source file, the picture's name and the album: "match" and "Vyk" end up
  // as Pictures/Vyk/match.png.
  AndroidUtility::SaveToPicture(shot.string(), "match", "Vyk");
  NativeUtility::RefreshPicture(shot.string());
  EXPECT_EQ(base::read_file_text(shot.parent_path() / "Pictures/Vyk/match.png"), "picture");
  EXPECT_EQ(exceptions(), 0u);
  AndroidUtility::SaveToPicture(shot.string(), "../escape", "Vyk");  // names stay inside the album
  AndroidUtility::SaveToPicture(shot.string(), "x", "..");
  NativeUtility::RefreshPicture((shot.parent_path() / "gone.png").string());
  // From the album Pictures/Vyk, the name "../escape" would resolve to Pictures/escape.png, so
  // that is the path that must not exist.
  EXPECT_FALSE(base::path_exists(shot.parent_path() / "Pictures/escape.png"));
  // The count was zero just before, so the three come from the bad name, the bad album and the
  // refresh of a file that does not exist.
  EXPECT_EQ(exceptions(), 3u);
  logged.clear();

  using VUSK::Engine::Common::LumoManager;
  // The environment has to exist and the native functions have to be registered before a script
  // can reach Host or bridge.
  LumoManager::CreateLuaEnv();
  LumoManager::RegisterCFunction();
  const auto answers = LumoManager::DoLuaScript(R"(
    local before = Host.NativeUtility.GetNetworkInfo()
    bridge.hotfix(Host.NativeUtility, "GetNetworkInfo", function() return 1 end)
    Host.LumoManager.notifyCallback.Android_FuncIsDeviceNotch = function() return true end
    Host.NativeUtility.StartCopyFileProcess({}, {})
    return before, Host.NativeUtility.Convert2IPV6("10.1.2.3"), Host.NativeUtility.DetectDeviceWithNotch(),
           Host.NativeUtility.GetCopyFilesProgress())");
  // The script read this before installing its replacement, so it is the 2 from the facts and not
  // the replacement's 1.
  EXPECT_EQ(answers.at(0).as_int(), 2);
  EXPECT_EQ(answers.at(1).as_text(), "::ffff:10.1.2.3");
  EXPECT_TRUE(answers.at(2).as_bool());
  EXPECT_GE(answers.at(3).as_number(), 1.0);      // an empty copy is done at once
  EXPECT_EQ(NativeUtility::GetNetworkInfo(), 1);  // native callers are diverted too
  // Passing nil removes the replacement, and the facts' value 2 shows again. This happens while
  // the Lua environment still exists, since the replacement is a function living in it.
  LumoManager::DoLuaScript(R"(bridge.hotfix(Host.NativeUtility, "GetNetworkInfo", nil))");
  EXPECT_EQ(NativeUtility::GetNetworkInfo(), 2);
  LumoManager::DisposeLuaEnv();
}

}  // namespace

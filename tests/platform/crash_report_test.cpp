// Crash reporting: the version texts, start-up's calls to the device class, which host failures the
// hooks report and how, script errors with and without the bridge's host-failure marker, and the
// masked records on disk.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "../engine_core/support.h"
#include "base/failure.h"
#include "base/file.h"
#include "base/json.h"
#include "device/desktop/crash_records.h"
#include "device/desktop/desktop.h"
#include "device/gateway.h"
#include "engine/app/application.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "host/lua/lumo_manager.h"
#include "host/settings/settings.h"
#include "host/timing/client_version.h"
#include "launch/patch_mgr.h"
#include "platform/crash/crash_log_android.h"
#include "platform/crash/crash_log_crash_reporter.h"
#include "platform/crash/crash_report_sdk.h"
#include "platform/crash/sentry_sdk_reporter.h"

namespace {

namespace fs = std::filesystem;
using VUSK::Engine::Common::LumoManager;
constexpr const char* kClass = "com.belkor808.vyk.crashlog.Utils";
constexpr const char* kKey = "0123456789abcdef0123456789abcdef";

struct CrashReports : ::testing::Test {
  engine::ManualClock clock;
  engine::Time time{clock};
  engine::Current<engine::Time>::Scope time_scope{time};
  core_test::LogCapture log;
  engine::World world;
  std::vector<device::Gateway::Call> calls;
  std::string version = engine::Application::current().version;

  CrashReports() {
    device::install_desktop_plugins();
    fs::remove_all(device::CrashRecords::folder());
    Settings::current().load_text(std::string(R"({"crash": {"app_key": ")") + kKey + R"("}})");
    engine::Application::current().version = "1.0.315";
    auto& patches = VUSK::Engine::PatchMgr::Inst();
    patches.m_LocalGameVersion = 315;
    patches.m_LocalPatchVersion = 7;
    device::Gateway::current().set_recorder([this](const device::Gateway::Call& call) {
      if (call.class_name == kClass) calls.push_back(call);
    });
    LumoManager::CreateLuaEnv();
    LumoManager::RegisterCFunction();
  }
  ~CrashReports() override {
    device::Gateway::current().set_recorder({});
    device::install_desktop_plugins();
    VUSK::Engine::CClientVersion::set_development(false);
    engine::Application::current().version = version;
    Settings::current().load_text("{}");
    LumoManager::DisposeLuaEnv();
  }
  reflect::ValueList lua(const std::string& code) { return LumoManager::DoLuaScript(code); }
  /// The kinds and texts of the reports made, in order.
  std::vector<std::pair<std::string, std::string>> reports() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& c : calls)
      if (c.method == "LogException") out.emplace_back(c.args.at(0).as_text(), c.args.at(1).as_text());
    return out;
  }
  std::vector<base::Json> records() const {
    std::vector<fs::path> paths;
    if (fs::exists(device::CrashRecords::folder()))
      for (const auto& entry : fs::directory_iterator(device::CrashRecords::folder()))
        paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    std::vector<base::Json> out;
    for (const auto& path : paths) out.push_back(base::parse_json(base::read_file_text(path)));
    return out;
  }
};

TEST_F(CrashReports, VersionTexts) {
  const struct {
    const char* app_version;  // a.b.c gives the engine version b * 10000 + c
    int32_t game, patch;
    bool development;
    const char* engine;
    const char* resources;
  } cases[] = {
      {"1.0.315", 315, 7, false, "1.0.315.0", "1.0.315.7"},
      {"1.2.34", 20034, 0, false, "1.2.34.0", "1.2.34.0"},
      {"3.10.0", 109999, 12, false, "1.10.0.0", "1.10.9999.12"},
      {"1.0.315", 315, 7, true, "DevelopmentBuild", "DevelopmentBuild"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.app_version);
    engine::Application::current().version = c.app_version;
    VUSK::Engine::PatchMgr::Inst().m_LocalGameVersion = c.game;
    VUSK::Engine::PatchMgr::Inst().m_LocalPatchVersion = c.patch;
    VUSK::Engine::CClientVersion::set_development(c.development);
    EXPECT_EQ(lua("return Host.CrashLogCrashReporter.ENGINE_VERSION")[0].as_text(), c.engine);
    EXPECT_EQ(lua("return Host.CrashLogCrashReporter.RES_VERSION")[0].as_text(), c.resources);
  }
  EXPECT_EQ(lua("return Host.CrashLogCrashReporter.BRANCH")[0].as_text(),
            "production");  // this build's channel
  lua("bridge.hotfix(Host.Utilities, 'IsQmtr', function() return false end)");
  EXPECT_EQ(lua("return Host.CrashLogCrashReporter.BRANCH")[0].as_text(), "testing");
  lua("bridge.hotfix(Host.Utilities, 'IsQmtr', nil)");
}

TEST_F(CrashReports, StartUpGivesTheDeviceTheCodesAndVersions) {
  CrashLogCrashReporter::Instance()->Initialize();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].method, "Init");
  std::vector<std::string> init;
  for (const auto& a : calls[0].args) init.push_back(a.as_text());
  EXPECT_EQ(init, (std::vector<std::string>{"kj1", kKey, "1.0.315.0", "1.0.315.7", "production"}));
  EXPECT_EQ(calls[1].method, "SetRuntimeData");
  for (const auto& a : calls[1].args) EXPECT_EQ(a.as_text(), "unknown");
  EXPECT_EQ(calls[2].method, "StartHuntingCrash");

  for (const char* key :
       {"0123456789ABCDEF0123456789ABCDEF", "0123456789abcdef", "not hex at all, but 32 letters!!"}) {
    Settings::current().load_text(std::string(R"({"crash": {"app_key": ")") + key + R"("}})");
    EXPECT_THROW(CrashLogCrashReporter::APPKEY(), base::Failure) << key;
  }
  Settings::current().load_text("{}");
  EXPECT_THROW(CrashLogCrashReporter::Instance()->Initialize(), base::Failure);
}

TEST_F(CrashReports, ErrorsAssertsAndExceptionsOfTheLogAreReported) {
  CrashLogAndroid::Instance();
  using engine::LogType;
  for (LogType type : {LogType::Log, LogType::Warning, LogType::Error, LogType::Assert, LogType::Exception})
    engine::Log::write({type, std::string("said as ") + engine::Log::type_name(type), "at Frame()", {}});
  world.frame(0.016);
  using Report = std::pair<std::string, std::string>;
  EXPECT_EQ(reports(),
            (std::vector<Report>{{"V3D_ERROR", "logString: said as Error\nstackTrace: at Frame()"},
                                 {"V3D_ERROR", "logString: said as Assert\nstackTrace: at Frame()"},
                                 {"V3D_ERROR", "logString: said as Exception\nstackTrace: at Frame()"}}));

  // Unhandled failures: exactly base::Failure is reported by the hook, with the module that raised
  // it; a subclass only through its log line.
  struct Special : base::Failure {
    Special() : base::Failure("special") {}
  };
  calls.clear();
  engine::Log::unhandled(base::Failure("plain"));
  engine::Log::unhandled(Special());
  EXPECT_EQ(reports(),
            (std::vector<Report>{{"V3D_ERROR", std::string("logString: ") + program_invocation_short_name +
                                                   "\nstackTrace: "}}));
  world.frame(0.016);
  EXPECT_EQ(reports().size(), 3u);  // and then the two log lines

  // Disabled, nothing is reported.
  calls.clear();
  CrashLogAndroid::Instance()->set_enabled(false);
  engine::Log::write(LogType::Error, "while off");
  engine::Log::unhandled(base::Failure("while off"));
  world.frame(0.016);
  EXPECT_TRUE(reports().empty());
}

TEST_F(CrashReports, AFailingReportDoesNotComeBackToTheHook) {
  int reports_tried = 0;
  auto failing = std::make_shared<device::MethodTable>(kClass);
  failing->on("LogException", [&](const device::Arguments&) -> reflect::Value {
    ++reports_tried;
    engine::Log::write(engine::LogType::Error, "the report itself failed");
    throw base::Failure(base::FailureKind::IO, "no room for the record");
  });
  device::Gateway::current().install(kClass, failing);
  CrashLogAndroid::Instance();
  engine::Log::write(engine::LogType::Error, "first");
  for (int i = 0; i < 3; ++i) world.frame(0.016);
  EXPECT_EQ(reports_tried, 1);
}

TEST_F(CrashReports, ScriptErrorsAreReportedUnlessAHostFailureRaisedThem) {
  Settings::current().load_text("{}");  // reading the app key now fails in host code
  lua(R"(
    local ok, hostError = pcall(function() return Host.CrashLogCrashReporter.APPKEY end)
    local ok2, scriptError = pcall(function() error("the script's own") end)
    Host.UniCrashReporter.Instance:ReportLuaError(hostError)
    Host.CrashLogCrashReporter.Instance:ReportLuaError(scriptError)
    Host.UniCrashReporter.Instance:ReportLuaError("stack traceback: [C]: in ?")
  )");
  const auto made = reports();
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[0].first, "SCRIPT_ERROR");
  EXPECT_NE(made[0].second.find("the script's own"), std::string::npos);
  EXPECT_EQ(made[1], (std::pair<std::string, std::string>{"SCRIPT_ERROR", "stack traceback: [C]: in ?"}));

  // A report that fails is logged, never raised to the scripts.
  device::Gateway::current().install(kClass, nullptr);
  const size_t exceptions = log.count(engine::LogType::Exception);
  EXPECT_NO_THROW(lua("Host.UniCrashReporter.Instance:ReportLuaError('lost')"));
  EXPECT_EQ(log.count(engine::LogType::Exception), exceptions + 1);
}

TEST_F(CrashReports, RecordsOnDiskCarryTheContextAndNoSecrets) {
  lua(R"(
    local reporter = Host.CrashLogCrashReporter.Instance
    reporter:Initialize()
    reporter:SetRuntimeData("Ann", "north-1", "42")
    reporter:SetInfo("room=7 session=s3cr3t")
    reporter:PostUserInfo("42", "ann@example.com", "Ann", "north-1")
    reporter:ReportLuaError('bad reply {"access_token":"tok-123","gold":5} password=hunter2')
  )");
  const auto written = records();
  ASSERT_EQ(written.size(), 1u);
  const base::Json& record = written[0];
  EXPECT_EQ(record["kind"], "SCRIPT_ERROR");
  EXPECT_EQ(record["text"], R"(bad reply {"access_token":"***","gold":5} password=***)");
  EXPECT_EQ(record["project"], "kj1");
  EXPECT_EQ(record["versions"]["engine"], "1.0.315.0");
  EXPECT_EQ(record["versions"]["resource"], "1.0.315.7");
  EXPECT_EQ(record["runtime"]["server_name"], "north-1");
  EXPECT_EQ(record["info"], "room=7 session=***");
  EXPECT_EQ(record["user"]["account"], "ann@example.com");
  const std::string stored = base::dump_json(record);
  for (const char* secret : {"tok-123", "hunter2", "s3cr3t", kKey})
    EXPECT_EQ(stored.find(secret), std::string::npos);

  EXPECT_THROW(device::Gateway::current().call(kClass, "MakeJavaException", {}), base::Failure);
  try {
    device::Gateway::current().call(kClass, "MakeNativeCrash", {});
    ADD_FAILURE() << "no failure";
  } catch (const base::Failure& failure) {
    EXPECT_EQ(failure.kind(), base::FailureKind::NotSupported);
  }
}

TEST_F(CrashReports, OnlyTheNewestRecordsAreKept) {
  std::vector<fs::path> paths;
  for (size_t i = 0; i < device::CrashRecords::kKept + 3; ++i)
    paths.push_back(device::CrashRecords::write("V3D_ERROR", "again " + std::to_string(i), {}));
  EXPECT_EQ(records().size(), device::CrashRecords::kKept);
  for (size_t i = 0; i < paths.size(); ++i) EXPECT_EQ(fs::exists(paths[i]), i >= 3) << i;
}

TEST_F(CrashReports, AFatalSignalLeavesARecordOnceHuntingStarted) {
  lua(R"(
    local reporter = Host.CrashLogCrashReporter.Instance
    reporter:Initialize()
    reporter:SetRuntimeData("Ann", "north-1", "42")
    reporter:SetInfo("ticket=T-1 in hand")
  )");
  EXPECT_EXIT(raise(SIGABRT), ::testing::KilledBySignal(SIGABRT), "");
  const auto written = records();
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0]["kind"], "FATAL_SIGNAL");
  EXPECT_EQ(written[0]["signal"], SIGABRT);
  EXPECT_EQ(written[0]["runtime"]["user_name"], "Ann");
  EXPECT_EQ(written[0]["info"], "ticket=*** in hand");
}

TEST_F(CrashReports, TheSdkReporterFilesScriptErrorsUnderTheAppVersion) {
  EXPECT_TRUE(SentrySdkReporter::Instance().none());  // the launch scene carries it; nothing makes it
  auto holder = world.create_object("SentrySdkReporter");
  holder->AddComponent<CrashReportSdk>();
  holder->AddComponent<SentrySdkReporter>();
  lua(R"(Host.SentrySdkReporter.Instance:ReportLuaError("lua: ticket=T-99 went stale"))");
  const auto written = records();
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0]["kind"], "CAPTURED_MESSAGE");
  EXPECT_EQ(written[0]["text"], "lua: ticket=*** went stale");
  EXPECT_EQ(written[0]["release"], "1.0.315");
}

}  // namespace

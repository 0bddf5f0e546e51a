// The SDK manager: registration of its object, the exit view on the back and Home keys, purchases,
// and the data-report queue with its standard keys and its timing on the frames' real-time clock.
#include <nlohmann/json.hpp>

#include "base/json.h"
#include "engine/app/application.h"
#include "engine/input/input.h"
#include "host/timing/client_version.h"
#include "launch/patch_mgr.h"
#include "sdk_fixture.h"

namespace sdk_test {
namespace {

using device::Arguments;

TEST_F(Sdk, TheManagerRegistersItsObjectAndASecondOneIsReported) {
  const auto first = holder();
  EXPECT_EQ(sdk.calls.front(), "setCallbackModule(HubSdkManager)");
  EXPECT_EQ(run("return Host.HubSdkManager.Inst").at(0).as_object().get(),
            first->GetComponent<HubSdkManager>().get());
  EXPECT_EQ(logged("Multiple Instance"), 0u);
  const auto second = holder();
  EXPECT_EQ(logged("Multiple Instance"), 1u);
  EXPECT_EQ(HubSdkManager::get_Inst().get(), second->GetComponent<HubSdkManager>().get());
}

TEST_F(Sdk, ReportsCarryTheStandardKeysBeforeTheCallersOwn) {
  auto& patches = VUSK::Engine::PatchMgr::Inst();
  patches.m_LocalGameVersion = 123;
  patches.m_LocalPatchVersion = 45;
  run(R"(
    Host.HubSdkManager.QMTR("Activation")
    Host.HubSdkManager.QMTR("Update", {type = "mine", level = 3})
    Host.HubSdkManager.QMTRJsonStr("")
  )");
  ASSERT_EQ(HubSdkManager::CacheQMTRList.size(), 2u);
  EXPECT_EQ(HubSdkManager::CacheQMTRList[0],
            R"({"project":"kj1","source":"desk_channel","type":"Activation","imei":"imei-7","udid":"udid-7",)"
            R"("app_ver":"123"})");
  const base::Json update = base::parse_json(HubSdkManager::CacheQMTRList[1]);
  EXPECT_EQ(update["type"], "Update");
  EXPECT_EQ(update["level"], 3);
  EXPECT_EQ(update.size(), 7u);
  EXPECT_EQ(logged("!!! QMTRJsonStr jsonStr == null"), 1u);

  VUSK::Engine::CClientVersion::set_development(true);
  HubSdkManager::QMTR("Activation", nullptr);
  VUSK::Engine::CClientVersion::set_development(false);
  EXPECT_EQ(base::parse_json(HubSdkManager::CacheQMTRList.back())["app_ver"], "-1");
}

TEST_F(Sdk, TheFirstReportGoesAtOnceTheRestAllTogetherAfterThreeSeconds) {
  HubSdkManager::QMTRJsonStr(std::string("r1"));
  HubSdkManager::QMTRJsonStr(std::string("r2"));
  frame(1.0);  // reports made before the manager exists wait for it
  EXPECT_TRUE(sdk.reports.empty());
  const auto object = holder();
  frame(0.5);
  EXPECT_EQ(sdk.reports, std::vector<std::string>{"r1"});
  const float first = HubSdkManager::FirstQMTRTime;
  EXPECT_FLOAT_EQ(first, 1.5f);
  HubSdkManager::QMTRJsonStr(std::string("r3"));
  for (int i = 0; i < 12; ++i) frame(0.25);  // exactly three seconds: still held back
  EXPECT_EQ(sdk.reports.size(), 1u);
  frame(0.25);
  EXPECT_EQ(sdk.reports, (std::vector<std::string>{"r1", "r2", "r3"}));
  clock.advance(10);
  HubSdkManager::QMTRJsonStr(std::string("r4"));
  frame();
  EXPECT_EQ(sdk.reports.back(), "r4");
  EXPECT_EQ(HubSdkManager::FirstQMTRTime, first);
}

TEST_F(Sdk, AFailingSendNeitherLosesNorRepeatsAReport) {
  int failures = 1;
  sdk.plugin().on("QMTR", [&](const Arguments& a) {
    if (a.at(0).as_text() == "r2" && failures-- > 0) throw std::runtime_error("SDK busy");
    sdk.reports.push_back(a.at(0).as_text());
    return reflect::Value();
  });
  const auto object = holder();
  HubSdkManager::QMTRJsonStr(std::string("r2"));  // the first report fails once
  frame();
  EXPECT_TRUE(sdk.reports.empty());
  EXPECT_EQ(HubSdkManager::CacheQMTRList.size(), 1u);
  frame();
  EXPECT_EQ(sdk.reports, std::vector<std::string>{"r2"});

  failures = 1;
  for (const char* r : {"r1", "r2", "r3"}) HubSdkManager::QMTRJsonStr(std::string(r));
  frame(4.0);  // the batch stops at r2
  EXPECT_EQ(sdk.reports, (std::vector<std::string>{"r2", "r1"}));
  frame();
  EXPECT_EQ(sdk.reports, (std::vector<std::string>{"r2", "r1", "r2", "r3"}));
  EXPECT_TRUE(HubSdkManager::CacheQMTRList.empty());
  EXPECT_GE(logged("SDK busy"), 2u);
}

TEST_F(Sdk, TheBackAndHomeKeysOpenTheExitViewOnlyWhenTheSdkHasOne) {
  const auto object = holder();
  const auto press = [&](engine::KeyCode key) {
    engine::Input::inject_key(key, true);
    frame();
    engine::Input::inject_key(key, false);
    frame();
  };
  const auto count = [&](const std::string& call) {
    return std::count(sdk.calls.begin(), sdk.calls.end(), call);
  };
  frame();
  EXPECT_EQ(count("hasFeature(FEATURE_EXIT_VIEW)"), 0);  // no key, no question
  press(engine::KeyCode::Escape);
  EXPECT_EQ(count("hasFeature(FEATURE_EXIT_VIEW)"), 1);
  EXPECT_EQ(count("cvOpenExitView()"), 0);
  sdk.features = {"FEATURE_EXIT_VIEW"};
  press(engine::KeyCode::Home);
  EXPECT_EQ(count("cvOpenExitView()"), 1);

  // Asked directly, a missing exit view exits the SDK and the application.
  sdk.features.clear();
  engine::Application application;
  engine::Current<engine::Application>::Scope scope(application);
  run("Host.HubSdkManager.openExitView()");
  EXPECT_EQ(sdk.calls.back(), "exit()");
  EXPECT_TRUE(application.is_quitting());
}

TEST_F(Sdk, APurchaseStartsOnlyAfterASignIn) {
  sdk.logged_in = false;
  run(R"(Host.HubSdkManager.checkOrder("coins.10", "d", "e"))");
  EXPECT_EQ(logged("You hasn't login"), 1u);
  EXPECT_TRUE(std::none_of(sdk.calls.begin(), sdk.calls.end(),
                           [](const std::string& c) { return c.starts_with("cvCheckOrder"); }));
  sdk.logged_in = true;
  run(R"(Host.HubSdkManager.checkOrder("coins.10", "d", "e") Host.HubSdkManager.finishedOrders())");
  EXPECT_TRUE(sdk.calls.back().starts_with(R"(cvCheckOrder({"orderId":"","sdkOrderId":"","pid":"coins.10")"))
      << sdk.calls.back();
  EXPECT_EQ(logged("finishedOrders: "), 1u);
}

}  // namespace
}  // namespace sdk_test

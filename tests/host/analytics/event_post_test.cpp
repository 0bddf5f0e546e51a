// Analytics events: the standard keys, the shared body maps, the role id from the scripts.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "base/json.h"
#include "engine/log/log.h"
#include "host/analytics/event_post_manager.h"
#include "host/app/app_client.h"
#include "host/logging/d.h"
#include "host/lua/lumo_manager.h"
#include "platform/native/native_utility.h"
#include "platform/sdk/hub_sdk_manager.h"
#include "support/sdk_plugins.h"

namespace {

// Looks for the text anywhere in a line, so the message may have other words around it.
bool has(const std::vector<std::string>& lines, const std::string& text) {
  for (const auto& line : lines) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

using VUSK::Engine::Common::LumoManager;

// Collects the log texts and starts each test with an empty record list, because that list is
// static and would keep the events of earlier tests.
struct Events : ::testing::Test {
  test_support::SdkPlugins sdk;
  std::vector<std::string> logged;
  // Read during member initialisation, before the constructor body installs its own handler. That
  // handler captures `this`, so the previous one must be back before the fixture is gone.
  engine::Log::Handler previous = engine::Log::handler();
  Events() {
    engine::Log::set_handler([this](const engine::LogEntry& e) { logged.push_back(e.text); });
    LumoManager::CreateLuaEnv();
    LumoManager::RegisterCFunction();
    HubSdkManager::CacheQMTRList.clear();
    NativeUtility::SaveUUIDToLocal("device-id");
    // The identifier cached in memory is dropped, so events carry the one just saved.
    VUSK::Engine::CAppClient::_localUUIDCache.clear();
  }
  ~Events() override {
    LumoManager::DisposeLuaEnv();
    engine::Log::set_handler(previous);
  }
  // Needs at least one posted event, as it reads the end of the list.
  base::Json last_record() { return base::parse_json(HubSdkManager::CacheQMTRList.back()); }
};

TEST_F(Events, ScriptEventsCarryTheStandardKeysOverTheirOwn) {
  // The script tries to set UUID itself, but the standard value replaces it. Its own key `tab`
  // passes through, and the entry with the numeric key 1 is dropped.
  LumoManager::DoLuaScript(R"(
    Host.LumoManager.notifyCallback.GameMain_GetMainPlayerId = function() return '4242' end
    Host.EventPostManager.Inst:RequestWriteClientPlayerEventForLua('shop_open', {UUID = 'fake', tab = 3, [1] = 'x'})
  )");
  const base::Json record = last_record();
  EXPECT_EQ(record["type"], "PlayFab");
  EXPECT_EQ(record["UUID"], "device-id");
  EXPECT_EQ(record["_roleId"], "4242");
  EXPECT_EQ(record["eventName"], "shop_open");
  EXPECT_EQ(record["tab"], 3);
  EXPECT_FALSE(record.contains("1"));
  EXPECT_TRUE(record.contains("AppRunTime"));
  EXPECT_TRUE(record.contains("RequestServerTime"));
  EXPECT_TRUE(record.contains("VersionName"));
}

TEST_F(Events, NativeEventsWarnAboutAForeignMapAndStillPost) {
  // A body that did not come from GetCacheDict causes a warning but is posted all the same.
  EventPostManager::Body own;
  EventPostManager::Inst().RequestWriteClientPlayerEventForHosk("client_app_all_start_point", own);
  EXPECT_TRUE(
      has(logged,
          "RequestWriteClientPlayerEventForHosk use not cached dict eventName: client_app_all_start_point"));
  EXPECT_EQ(last_record()["eventName"], "client_app_all_start_point");
  EXPECT_EQ(last_record()["_roleId"], "");  // no slot set

  // A reference to the shared map, which is empty again after the post. The value is therefore
  // checked in the record, and the map must be filled anew for each event.
  auto& body = EventPostManager::Inst().GetCacheDict();
  body["step"] = reflect::Value(2);
  // Drops the warning of the first post, so the next check sees only the second.
  logged.clear();
  EventPostManager::Inst().RequestWriteClientPlayerEventForHosk("client_app_startlaunch_step_2", body);
  EXPECT_FALSE(has(logged, "WritePlayerEvent"));  // the production channel echoes nothing
  EXPECT_EQ(last_record()["step"], 2);
  EXPECT_TRUE(EventPostManager::Inst().GetCacheDict().empty());
}

// The script error does not reach the caller: the role id becomes empty, just as when no slot is
// set.
TEST_F(Events, AFailingRoleIdSlotGivesTheEmptyText) {
  LumoManager::DoLuaScript(
      "Host.LumoManager.notifyCallback.GameMain_GetMainPlayerId = function() error('no') end");
  EXPECT_EQ(EventPostManager::GetRoleId(), "");
  // Two calls in a row give the same identifier, so it is not made anew for each call.
  EXPECT_EQ(EventPostManager::Inst().GetMemoryTimeUUID(), EventPostManager::Inst().GetMemoryTimeUUID());
}

}  // namespace

// The application object: server time that never goes backwards, network state, the install and
// activation facts, the daily counters and the start-up preferences, from scripts where they reach.
#include "engine/render/screen.h"
#include "engine/render/shader.h"
#include "host/app/app_fixture.h"
#include "platform/native/native_utility.h"
#include "platform/network_state.h"
#include "script/state.h"

namespace {

using apptest::Client;
using VUSK::Engine::CAppClient;
using VUSK::Engine::NetworkReachability;

// The forced network state is static, so the destructor lifts it for the tests that follow.
struct AppClient : Client {
  script::ScriptState state;
  uint64_t start_ms = uint64_t(apptest::kStartSeconds) * 1000;
  ~AppClient() override { platform::NetworkState::fixed.reset(); }
};

TEST_F(AppClient, ServerTimeNeverGoesBackwardsUntilReset) {
  // Before any synchronisation the time is that of the local clock, and it is not remembered as
  // returned. Otherwise the much smaller 1000000 set below would be held back.
  EXPECT_EQ(CAppClient::get_ServerTime(), start_ms);
  EXPECT_EQ(CAppClient::m_LastReturnedServerTime, 0u);

  state.run("Host.CAppClient.ServerTime = 1000000");
  advance_utc(200);
  EXPECT_EQ(state.run("return Host.CAppClient.ServerTime")[0].as_int(), 1000200);
  CAppClient::set_ServerTime(900000);  // a synchronisation behind what was returned
  EXPECT_EQ(CAppClient::get_ServerTime(), 1000200u);
  // The clock set to 900000 has now reached 1000199, still 1 ms behind what was returned, so the
  // old value is held. The next millisecond draws level, and only the 5 after it move the result
  // on.
  advance_utc(100199);
  EXPECT_EQ(CAppClient::get_ServerTime(), 1000200u);
  advance_utc(1);
  EXPECT_EQ(CAppClient::get_ServerTime(), 1000200u);
  advance_utc(5);
  EXPECT_EQ(CAppClient::get_ServerTime(), 1000205u);

  CAppClient::set_ServerTime(10);
  EXPECT_EQ(CAppClient::get_ServerTime(), 1000205u);
  // Forgetting the last returned value is what lets the time fall, here from 1000205 to 10.
  CAppClient::ResetLastReturnedServerTime();
  EXPECT_EQ(CAppClient::get_ServerTime(), 10u);
  EXPECT_EQ(CAppClient::GetLastSyncServerTime(), 10u);
}

// Having a network is not enough: a change from local area to carrier data also counts as not
// reachable. If the remembered type is NotReachable there is nothing to compare with, and any
// present connection counts as reachable.
TEST_F(AppClient, NetworkNotReachableComparesWithTheRememberedType) {
  const struct {
    NetworkReachability remembered, now;
    bool not_reachable;
  } cases[] = {
      {NetworkReachability::ViaLocalArea, NetworkReachability::ViaCarrierData, true},
      {NetworkReachability::NotReachable, NetworkReachability::ViaLocalArea, false},
      {NetworkReachability::ViaLocalArea, NetworkReachability::ViaLocalArea, false},
      {NetworkReachability::ViaLocalArea, NetworkReachability::NotReachable, true},
  };
  for (const auto& c : cases) {
    CAppClient::m_LastAvailableNetworkType = c.remembered;
    platform::NetworkState::fixed = c.now;
    EXPECT_EQ(state.run("return Host.RegCoreClient.AppNetworkNotReachable()")[0].as_bool(), c.not_reachable);
  }
  platform::NetworkState::fixed = NetworkReachability::NotReachable;
  // The last row left ViaLocalArea as the remembered type, so 2 must still be there after this
  // call. A real connection then replaces it with 1.
  CAppClient::SetLastReachability();  // an unreachable moment is not remembered
  EXPECT_EQ(CAppClient::GetLastNetworkState(), 2);
  platform::NetworkState::fixed = NetworkReachability::ViaCarrierData;
  state.run("Host.RegCoreClient.AppSetLastReachability()");
  EXPECT_EQ(state.run("return Host.RegCoreClient.GetLastNetworkState()")[0].as_int(), 1);
}

// The first Init writes both times and raises both log flags. A later start finds the times in
// place, keeps them and lowers the flags.
TEST_F(AppClient, AFreshInstallationSetsBothTimesOnceAndClearsTheTips) {
  auto data = fresh_record();
  // Set to nonzero values so that the clearing by Init can be seen.
  data->m_BuyGoldTipNum = data->m_BuyMonthCardTipNum = data->m_BuyTicketTipNum = 5;
  CAppClient first;
  first.Init();
  const uint32_t now = uint32_t(apptest::kStartSeconds);
  EXPECT_EQ(data->get_InstallTime(), now);
  EXPECT_EQ(data->get_ActiveTime(), now);
  EXPECT_EQ(CAppClient::LoadFirstInstallTime(), now);
  EXPECT_EQ(CAppClient::LoadLaunchTime(), now);
  EXPECT_TRUE(CAppClient::LoadIsSendQmtrInstallLog());
  EXPECT_TRUE(CAppClient::LoadIsSendQmtrActiveLog());
  EXPECT_EQ(data->m_BuyGoldTipNum + data->m_BuyMonthCardTipNum + data->m_BuyTicketTipNum, 0);
  EXPECT_EQ(data->m_FunGameGuidanceNum, 3);
  EXPECT_EQ(engine::Shader::GetGlobalFloat("_OneMinusDarkness"), 1.f);
  EXPECT_EQ(engine::Screen::sleepTimeout(), -1);  // the screen never dims

  // Built while the first object still exists: the constructor logs it, and Inst stays with the
  // first.
  CAppClient second;  // the next start
  EXPECT_TRUE(logged_text("CAppClient::CAppClient Multiple times ============"));
  EXPECT_EQ(CAppClient::Inst, &first);
  // One second later, so an install time written again would differ from `now`.
  advance_utc(1000);
  second.Init();
  EXPECT_FALSE(CAppClient::LoadIsSendQmtrInstallLog());
  EXPECT_FALSE(CAppClient::LoadIsSendQmtrActiveLog());
  EXPECT_EQ(CAppClient::LoadFirstInstallTime(), now);
  CAppClient::IsRunning = false;
  VUSK::Engine::Network::NetworkMgr_NetworkThread::Inst().Join();
}

// The limits are strict: exactly 86400 s keeps the ticket count, and one second more clears it.
// 259201 s is one second over three days and resets the monthly panel, and 432001 s is one second
// over five days and clears the gold and month card counts.
TEST_F(AppClient, TipCountersResetAfterMoreThanOneThreeAndFiveDays) {
  auto data = fresh_record();
  CAppClient app;
  const struct {
    int64_t days_ago_seconds;
    int ticket, gold;
    bool monthly_panel;
  } cases[] = {
      {86400, 5, 5, true},   {86401, 0, 5, true},   {259201, 0, 5, false},
      {432000, 0, 5, false}, {432001, 0, 0, false},
  };
  for (const auto& c : cases) {
    // A tick is 100 ns, so a second has 10,000,000 of them. The negative amount moves the time
    // into the past.
    data->m_LastUpdateGuideBuyTime = engine::local_now().add_ticks(-c.days_ago_seconds * 10'000'000);
    data->m_LastUpdateFunGameGuidanceTime = engine::local_now();
    // The update may have cleared these in the previous round, so each row starts again from full
    // values.
    data->m_BuyTicketTipNum = data->m_BuyGoldTipNum = data->m_BuyMonthCardTipNum = 5;
    data->m_bHasShowMonthlyCardPanel = true;
    app.UpdateAppLocalData();
    EXPECT_EQ(data->m_BuyTicketTipNum, c.ticket) << c.days_ago_seconds;
    EXPECT_EQ(data->m_BuyGoldTipNum, c.gold) << c.days_ago_seconds;
    EXPECT_EQ(data->m_BuyMonthCardTipNum, c.gold) << c.days_ago_seconds;
    EXPECT_EQ(data->m_bHasShowMonthlyCardPanel, c.monthly_panel) << c.days_ago_seconds;
  }
  // The guidance count is refilled on a new calendar day only.
  data->m_LastUpdateFunGameGuidanceTime = engine::local_now();
  data->m_FunGameGuidanceNum = 1;
  app.UpdateAppLocalData();
  EXPECT_EQ(data->m_FunGameGuidanceNum, 1);
  // A full day back is the previous date, so the count goes from 1 to 3 again. It is the date that
  // decides here, not the limits used by the other counters.
  data->m_LastUpdateFunGameGuidanceTime = engine::local_now().add_ticks(-86400LL * 10'000'000);
  app.UpdateAppLocalData();
  EXPECT_EQ(data->m_FunGameGuidanceNum, 3);
}

TEST_F(AppClient, StartupPreferencesAreDecidedOncePerInstallation) {
  // With no stored identifier the device counts as new. The call records that decision under its
  // key and creates an identifier of 32 characters.
  NativeUtility::SaveUUIDToLocal("");
  CAppClient::SetupStartupPlayerPrefs();
  EXPECT_TRUE(CAppClient::IsNewLocalUUIDDevice());
  EXPECT_EQ(prefs.get_int("KEY_IS_NEW_LOCAL_UUID_DEVICES_REQUESTED"), 1);
  const std::string uuid = state.run("return Host.CAppClient.LoadUUIDFromLocal()")[0].as_text();
  EXPECT_EQ(uuid.size(), 32u);
  EXPECT_EQ(NativeUtility::LoadUUIDFromLocal(), uuid);
  CAppClient::SetupStartupPlayerPrefs();  // an identifier exists now, but the key was decided
  EXPECT_TRUE(CAppClient::IsNewLocalUUIDDevice());

  CAppClient::ClearLocalUUID();
  EXPECT_EQ(NativeUtility::LoadUUIDFromLocal(), "");
}

TEST_F(AppClient, SecretsAreNeverWrittenInTheClear) {
  state.run(
      "Host.CAppClient.SaveLastQZAccountPwdToLocal('hunter2') "
      "Host.CAppClient.SaveFBTokenToLocal('tok-5e1d')");
  EXPECT_EQ(CAppClient::LoadLastQZAccountPwdFromLocal(), "hunter2");  // kept, in protected storage
  EXPECT_EQ(CAppClient::LoadFBTokenFromLocal(), "tok-5e1d");
  CAppClient::SaveBirthdayToLocal("1990-01-01");  // a plain value, so the store file exists
  EXPECT_EQ(CAppClient::LoadBirthdayFromLocal(), "1990-01-01");
  const std::filesystem::path data = engine::Folders::current().persistent();
  // Finding the plain value shows that the store was written under this folder and that a text
  // search can find a value in it, which gives the searches below their meaning.
  EXPECT_NE(base::read_file_text(data / "device_utility.json").find("1990-01-01"), std::string::npos);
  // Walks the whole persistent folder and not just the known store, so a copy written to any other
  // file there would be found too.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
    if (!entry.is_regular_file()) continue;
    const std::string stored = base::read_file_text(entry.path());
    EXPECT_EQ(stored.find("hunter2"), std::string::npos) << entry.path();
    EXPECT_EQ(stored.find("tok-5e1d"), std::string::npos) << entry.path();
  }
}

TEST_F(AppClient, TimestampsOfLocalAndUtcDates) {
  // 2026-03-04 13:06:07 at UTC+8 is the start instant.
  EXPECT_EQ(CAppClient::ConvertToTimestamp(base::DateTime::from_parts(2026, 3, 4, 13, 6, 7)),
            uint32_t(apptest::kStartSeconds));
  // 05:06:07 UTC is 13:06:07 at UTC+8, the date of the check above, so both give the same second.
  // The 999 milliseconds are dropped and do not round it up.
  EXPECT_EQ(state.run("return Host.CAppClient.LoadUTCToLocalTimeStamp(2026, 3, 4, 5, 6, 7, 999)")[0].as_int(),
            apptest::kStartSeconds);
}

}  // namespace

/*
 * Runs the client: Init stamps first-run times and starts the services, and Update drives them
 * once per frame. The rest converts and synchronises time, judges network changes and resets
 * stored counters by age. The stored data is fetched in the constructor, and Init and
 * UpdateAppLocalData rely on it.
 */
#include "host/app/app_client.h"

#include <cmath>

#include "engine/render/screen.h"
#include "engine/render/shader.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "fx/quality/quality_manager.h"
#include "host/core/performance_mgr.h"
#include "host/logging/d.h"
#include "host/lua/lumo_manager.h"
#include "host/preferences/local_data.h"
#include "host/tick/tick_mgr.h"
#include "launch/patch_mgr.h"
#include "net/network/network_mgr.h"
#include "platform/network_state.h"
#include "resource/c_resource_mgr.h"

namespace VUSK::Engine {

// A second instance only logs a warning and leaves Inst on the first. The destructor matches this
// by clearing Inst only for the registered instance.
CAppClient::CAppClient() {
  if (Inst) {
    D::LogWarning(reflect::Value("CAppClient::CAppClient Multiple times ============"));
  } else {
    Inst = this;
  }
  m_LocalData = PatchMgr::Inst().GetLocalData();
}

CAppClient::~CAppClient() {
  if (Inst == this) Inst = nullptr;
}

void CAppClient::Init() {
  LocalData& data = *m_LocalData;
  m_IsSendQmtrActiveLog = false;
  // Zero means never stored. The first run writes the time and raises the flag; later runs keep
  // the stored value. The install time below follows the same pattern.
  if (data.get_ActiveTime() == 0) {
    data.set_ActiveTime(ConvertToTimestamp(engine::local_now()));
    m_IsSendQmtrActiveLog = true;
  }
  m_FirstActiveTime = data.get_ActiveTime();
  m_AppLaunchTime = ConvertToTimestamp(engine::local_now());
  engine::Shader::SetGlobalFloat("_OneMinusDarkness", 1);
  if (engine::World::current()) CurrentLevelName = engine::SceneManager::GetActiveScene()->name();
  CTickMgr::Init(33);
  CResourceMgr::StartUp();
  Network::NetworkMgr_NetworkThread::Inst().Start();
  m_IsSendQmtrInstallLog = false;
  if (data.get_InstallTime() == 0) {
    data.set_InstallTime(ConvertToTimestamp(engine::local_now()));
    m_IsSendQmtrInstallLog = true;
  }
  m_FirstInstallTime = data.get_InstallTime();
  engine::Screen::set_sleepTimeout(-1);  // the table is watched, not touched
  UpdateAppLocalData();
}

void CAppClient::Update() {
  // Seconds become whole milliseconds with the fraction cut off: 0.0167 gives 16.
  const auto delta = static_cast<uint32_t>(engine::Time::current().delta_time() * 1000.0f);
  CPerformanceMgr::Inst().OnUpdate(delta);
  DeltaTime = delta;
  CTickMgr::OnTick(delta);
  const auto& slots = Common::LumoManager::m_notifyCallback;
  if (slots && slots->NetworkStateChange) slots->NetworkStateChange(GetLastNetworkState(), GetNetworkState());
  Network::NetworkMgr_MainThread::Inst().Loop();
  QualityManager::Instance().Update();
}

uint64_t CAppClient::GetClientUTCTimeMillisecond() {
  const auto now = engine::Current<engine::UtcClock>::get().now();
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count());
}

uint64_t CAppClient::get_ServerTime() {
  if (m_LastSyncServerTime == 0) return GetClientUTCTimeMillisecond();
  // The synced server time plus the client time passed since: synced to 10000 at client time 4000,
  // a call at 4500 gives 10500.
  uint64_t t = m_LastSyncServerTime + GetClientUTCTimeMillisecond() - m_LastSyncClientTime;
  // Keeps the result from running backwards after a new sync. If 10500 was returned and the sync
  // now leads to 10300, callers get 10500 until the clock catches up.
  t = std::max(t, m_LastReturnedServerTime);
  m_LastReturnedServerTime = t;
  return t;
}

void CAppClient::set_ServerTime(uint64_t value) {
  // The two values form a pair taken at the same moment; updating just one would shift every later
  // result.
  m_LastSyncServerTime = value;
  m_LastSyncClientTime = GetClientUTCTimeMillisecond();
}

int32_t CAppClient::get_EngineTime() {
  // Time spent out of focus is left out: 12.3456 seconds with 2 unfocused gives 10345 ms.
  const float seconds = engine::Time::current().realtime_since_startup() - UnFocusTotalTime;
  return static_cast<int32_t>(std::floor(seconds * 1000.0f));
}

uint32_t CAppClient::ConvertToTimestamp(const base::DateTime& localDateTime) {
  // The value is treated as local time whatever kind it carries, then converted with the current
  // time zone.
  const base::DateTime local = localDateTime.with_kind(base::DateKind::Local);
  const int64_t ms = local.to_universal(engine::Current<engine::TimeZone>::get()).to_unix_milliseconds();
  return static_cast<uint32_t>(ms / 1000);  // dates before 1970 wrap, as callers never pass them
}

uint32_t CAppClient::LoadUTCToLocalTimeStamp(int32_t year, int32_t month, int32_t day, int32_t hour,
                                             int32_t min, int32_t sec, int32_t millisec) {
  // The parts are taken as UTC and no zone shift is applied, unlike in ConvertToTimestamp.
  // Milliseconds are cut off in the result.
  const base::DateTime utc =
      base::DateTime::from_parts(year, month, day, hour, min, sec, millisec, base::DateKind::Utc);
  return static_cast<uint32_t>(utc.to_unix_milliseconds() / 1000);
}

int32_t CAppClient::GetNetworkState() { return static_cast<int32_t>(platform::NetworkState::current()); }

void CAppClient::SetLastReachability() {
  const NetworkReachability now = platform::NetworkState::current();
  if (now != NetworkReachability::NotReachable) m_LastAvailableNetworkType = now;
}

// Also true while connected, if the type differs from the one SetLastReachability last recorded.
// After a switch it stays true until the new type is recorded; with none recorded, any connection
// counts as reachable.
bool CAppClient::NetworkNotReachable() {
  const NetworkReachability now = platform::NetworkState::current();
  if (now == NetworkReachability::NotReachable) return true;
  return m_LastAvailableNetworkType != NetworkReachability::NotReachable && now != m_LastAvailableNetworkType;
}

uint32_t CAppClient::LoadStartUpdateTime() { return PatchMgr::Inst().GetStartUpdateTime(); }
int32_t CAppClient::LoadUpdateState() { return PatchMgr::Inst().GetUpdateState(); }
uint32_t CAppClient::LoadEndUpdateTime() { return PatchMgr::Inst().GetEndUpdateTime(); }
uint32_t CAppClient::LoadUpdateUseTime() { return PatchMgr::Inst().GetUpdateUseTime(); }

void CAppClient::UpdateAppLocalData() {
  LocalData& data = *m_LocalData;
  const base::DateTime now = engine::local_now();
  // Both dates are read before anything is written, so the checks below compare against the old
  // values and not the ones just stored.
  const base::DateTime g = data.get_LastUpdateFunGameGuidanceTime();
  const base::DateTime b = data.get_LastUpdateGuideBuyTime();
  const base::DateTime never{};
  if (g == never) {
    data.set_LastUpdateFunGameGuidanceTime(now);
    data.m_FunGameGuidanceNum = 3;
  }
  if (b == never) {
    data.set_LastUpdateGuideBuyTime(now);
    D::Log(reflect::Value(now.format("yyyy-MM-dd HH:mm:ss")));
    data.set_BuyMonthCardTipNum(0);
    data.set_BuyGoldTipNum(0);
    data.set_BuyTicketTipNum(0);
  }
  // Compares calendar dates, not elapsed time: from 23:59 to 00:01 is enough for a refill.
  if (g.day() != now.day() || g.month() != now.month() || g.year() != now.year()) {
    data.set_LastUpdateFunGameGuidanceTime(now);
    data.m_FunGameGuidanceNum = 3;  // refilled once per calendar day
  }
  // A never-set date lies before 1970, where the conversion wraps; it counts as long ago.
  const uint32_t d = b == never ? UINT32_MAX : ConvertToTimestamp(now) - ConvertToTimestamp(b);
  // The difference is in seconds and each limit lies one above a full 1, 3 or 5 days, so exactly
  // 86400 resets nothing. At 300000 the ticket count and the card panel flag are reset, while the
  // month card and gold counts stay. A date never set passes all three limits.
  if (d >= 86401) data.set_BuyTicketTipNum(0);
  if (d >= 259201) data.set_HasShowMonthlyCardPanel(false);
  if (d >= 432001) {
    data.set_BuyMonthCardTipNum(0);
    data.set_BuyGoldTipNum(0);
  }
}

}  // namespace VUSK::Engine

#include "host/tick/tick_mgr.h"

#include "engine/time/clock.h"
#include "host/app/game_main.h"
#include "host/logging/d.h"
#include "reflect/builder.h"

std::array<CTickMgr::TickList, CTickMgr::TVR_SIZE> CTickMgr::s_Vec1;
std::array<CTickMgr::TickList, CTickMgr::TVN_SIZE> CTickMgr::s_Vec2, CTickMgr::s_Vec3, CTickMgr::s_Vec4,
    CTickMgr::s_Vec5;
CTickMgr::TickList CTickMgr::s_Vec_Back;
CTickMgr::TickList CTickMgr::listCache;
CTickMgr::UpdateList CTickMgr::s_UpdateTickList, CTickMgr::s_UpdateTickList2;
std::map<int32_t, reflect::Ref<reflect::Object>> CTickMgr::luatickobjs;
int32_t CTickMgr::m_luatickcount = 1;
std::map<int32_t, reflect::Ref<engine::StepHandle>> CTickMgr::s_FrameRoutines;
int32_t CTickMgr::m_frameroutinecount = 1;
int32_t CTickMgr::m_updatetickcount = 0, CTickMgr::m_rawtickcount = 0;
uint64_t CTickMgr::Now = 0;
base::DateTime CTickMgr::BaseTime;
uint32_t CTickMgr::Interval = 0;
CTickMgr::StopWatch CTickMgr::s_stopWatchBaseTime;
bool CTickMgr::s_Inited = false;
bool CTickMgr::s_GetProcessTimeStopWatch = true;
bool CTickMgr::s_InStep = false;

namespace {

constexpr const char* kNilHandle = "WARNING: trying to Unregister a nil tick handle\n";

template <class List>
void reserve_all(List& lists) {
  for (auto& l : lists) l.reserve(4);
}

}  // namespace

void CTickMgr::Init(uint32_t interval) {
  if (s_Inited) return;
  s_Inited = true;
  Now = 0;
  BaseTime = engine::local_now();
  Interval = interval;
  s_stopWatchBaseTime.start = s_stopWatchBaseTime.clock->seconds();
  reserve_all(s_Vec1);
  reserve_all(s_Vec2);
  reserve_all(s_Vec3);
  reserve_all(s_Vec4);
  reserve_all(s_Vec5);
  s_Vec_Back.reserve(4);
}

void CTickMgr::RegisterInternal(const reflect::Ref<CTick>& tick) {
  // Due now or earlier: the next step to run takes it (inside a step, the slot being fired is past).
  const uint64_t earliest = s_InStep ? Now + 1 : Now;
  const uint64_t due = tick->NextTickTime > earliest ? tick->NextTickTime : earliest;
  const uint32_t d = static_cast<uint32_t>(due) - static_cast<uint32_t>(Now);
  if (d <= 0xFFF) {
    s_Vec1[due & TVR_MASK].push_back(tick);
  } else if (d <= 0x1FFFF) {
    s_Vec2[(due >> 12) & TVN_MASK].push_back(tick);
  } else if (d <= 0x3FFFFF) {
    s_Vec3[(due >> 17) & TVN_MASK].push_back(tick);
  } else if (d <= 0x7FFFFFF) {
    s_Vec4[(due >> 22) & TVN_MASK].push_back(tick);
  } else {
    s_Vec5[(due >> 27) & TVN_MASK].push_back(tick);
  }
}

void CTickMgr::Cascade(TickList& slot) {
  listCache.swap(slot);
  for (auto& tick : listCache) {
    if (tick->Valid) RegisterInternal(tick);
  }
  listCache.clear();
}

void CTickMgr::TickStep() {
  const uint64_t i = Now & TVR_MASK;
  if (i == 0) {
    const uint64_t i2 = (Now >> 12) & TVN_MASK;
    Cascade(s_Vec2[i2]);
    if (i2 == 0) {
      const uint64_t i3 = (Now >> 17) & TVN_MASK;
      Cascade(s_Vec3[i3]);
      if (i3 == 0) {
        const uint64_t i4 = (Now >> 22) & TVN_MASK;
        Cascade(s_Vec4[i4]);
        if (i4 == 0) Cascade(s_Vec5[(Now >> 27) & TVN_MASK]);
      }
    }
  }
  TickList fired;
  fired.swap(s_Vec1[i]);
  s_Vec1[i].swap(s_Vec_Back);
  s_InStep = true;
  const size_t n = fired.size();
  for (size_t k = 0; k < n; ++k) {
    const reflect::Ref<CTick> tick = fired[k];
    if (!tick->Valid) continue;
    ++m_rawtickcount;
    tick->OnTick();
    if (tick->Valid) RegisterInternal(tick);
  }
  s_InStep = false;
  fired.clear();
  s_Vec_Back.swap(fired);
}

void CTickMgr::OnTick(uint32_t deltaTime) {
  m_updatetickcount = 0;
  UpdateList taken;
  taken.swap(s_UpdateTickList);
  s_UpdateTickList.swap(s_UpdateTickList2);
  const size_t n = taken.size();
  for (size_t k = 0; k < n; ++k) {
    const reflect::Ref<UpdateTick> entry = taken[k];
    if (!entry->Valid) continue;
    ++m_updatetickcount;
    entry->OnTick(deltaTime);
    if (entry->Valid) s_UpdateTickList.push_back(entry);
  }
  taken.clear();
  s_UpdateTickList2.swap(taken);

  m_rawtickcount = 0;
  for (uint32_t k = 0; k < deltaTime; ++k) {
    TickStep();
    ++Now;
  }
}

reflect::Delegate<void()> CTickMgr::Register(reflect::Delegate<void()> callback, uint32_t interval,
                                             ETickType type) {
  auto tick = reflect::make<CTick>();
  tick->m_Action = std::move(callback);
  tick->Interval = interval;
  tick->NextTickTime = Now + interval;
  tick->Type = type;
  RegisterInternal(tick);
  return reflect::Delegate<void()>::from([tick] { tick->Valid = false; });
}

reflect::Delegate<void()> CTickMgr::Register(reflect::Delegate<void()> callback, ETickType type) {
  return Register(std::move(callback), Interval, type);
}

reflect::Delegate<void()> CTickMgr::RegisterUpdate(reflect::Delegate<void(uint32_t)> callback,
                                                   ETickType type) {
  auto entry = reflect::make<UpdateTick>();
  entry->m_Action = std::move(callback);
  entry->m_Type = type;
  s_UpdateTickList.push_back(entry);
  return reflect::Delegate<void()>::from([entry] { entry->Valid = false; });
}

double CTickMgr::GetProcessTime() {
  if (s_GetProcessTimeStopWatch) return s_stopWatchBaseTime.elapsed_ms();
  return static_cast<double>(engine::local_now().ticks() - BaseTime.ticks()) / 10000.0;
}

int32_t CTickMgr::RegisterTick_lua(reflect::Delegate<void()> function, uint32_t interval) {
  const int32_t handle = ++m_luatickcount;
  auto tick = reflect::make<CLuaTick>();
  tick->Interval = interval;
  tick->NextTickTime = Now + interval;
  tick->Type = ETickType::Loop;
  tick->tickFunc = std::move(function);
  RegisterInternal(tick);
  tick->tickindex = static_cast<uint32_t>(handle);
  luatickobjs[handle] = tick;
  return handle;
}

int32_t CTickMgr::RegisterUpdateTick_lua(reflect::Delegate<void()> function, int32_t type) {
  const int32_t handle = ++m_luatickcount;
  auto entry = reflect::make<CLuaUpdateTick>();
  entry->m_Type = static_cast<ETickType>(type);
  entry->tickFunc = std::move(function);
  entry->tickindex = static_cast<uint32_t>(handle);
  s_UpdateTickList.push_back(entry);
  luatickobjs[handle] = entry;
  return handle;
}

namespace {

template <class Kind>
Kind* script_entry(int32_t handle, const char* expected) {
  auto it = CTickMgr::luatickobjs.find(handle);
  if (it == CTickMgr::luatickobjs.end()) return nullptr;
  auto* entry = dynamic_cast<Kind*>(it->second.get());
  if (!entry) base::fail(base::FailureKind::InvalidOperation, "tick handle {} is not a {}", handle, expected);
  return entry;
}

}  // namespace

bool CTickMgr::UnRegisterTick_lua(int32_t handle) {
  if (handle == 0) {
    D::Log(reflect::Value(kNilHandle));
    return false;
  }
  auto* tick = script_entry<CLuaTick>(handle, "timer");
  if (!tick) return false;
  tick->tickFunc = nullptr;
  tick->Valid = false;
  luatickobjs.erase(handle);
  return true;
}

bool CTickMgr::UnRegisterUpdateTick_lua(int32_t handle) {
  if (handle == 0) {
    D::LogError(reflect::Value(kNilHandle));
    return false;
  }
  auto* entry = script_entry<CLuaUpdateTick>(handle, "per-frame callback");
  if (!entry) return false;
  entry->tickFunc = nullptr;
  entry->Valid = false;
  luatickobjs.erase(handle);
  return true;
}

int32_t CTickMgr::Vello_LogLuaUpdateTickCount_lua() {
  D::LogError(reflect::Value("Lua update tick count:" + std::to_string(m_updatetickcount)));
  return 0;
}

int32_t CTickMgr::Vello_LogLuaTickCount_lua() {
  D::LogError(reflect::Value("Lua raw tick count:" + std::to_string(m_rawtickcount)));
  return 0;
}

namespace {

using Function = reflect::Delegate<void()>;

// A failing script function ends its routine; the handle stays until unregistered.
bool call_guarded(const Function& function) {
  try {
    function();
    return true;
  } catch (const std::exception& e) {
    D::LogException(e);
    return false;
  }
}

engine::Step end_of_frame(int32_t handle, Function function, int32_t) {
  co_await engine::EndOfFrame{};
  if (call_guarded(function)) CTickMgr::s_FrameRoutines.erase(handle);
}

engine::Step delay_frames(int32_t handle, Function function, int32_t frames) {
  for (int32_t k = 0; k < frames; ++k) co_await engine::NextFrame{};
  if (call_guarded(function)) CTickMgr::s_FrameRoutines.erase(handle);
}

engine::Step on_frames(int32_t handle, Function function, int32_t frames) {
  for (int32_t k = 0; k < frames; ++k) {
    co_await engine::NextFrame{};
    if (!call_guarded(function)) co_return;
  }
  CTickMgr::s_FrameRoutines.erase(handle);
}

}  // namespace

int32_t CTickMgr::StartFrameRoutine(engine::Step (*routine)(int32_t, Function, int32_t), Function function,
                                    int32_t frames) {
  auto* host = VUSK::Game::GameMain::Inst;
  if (!host) base::fail(base::FailureKind::InvalidOperation, "frame routines need the running client");
  const int32_t handle = ++m_frameroutinecount;
  auto running = host->StartCoroutine(routine(handle, std::move(function), frames));
  // A routine that ended inside the start (a delay of no frames) keeps its handle until unregistered.
  s_FrameRoutines[handle] = std::move(running);
  return handle;
}

int32_t CTickMgr::RegisterExcuteOnEndOfFrame(Function function) {
  return StartFrameRoutine(&end_of_frame, std::move(function), 0);
}

int32_t CTickMgr::RegisterExcuteDelayFrame(Function function, int32_t frames) {
  return StartFrameRoutine(&delay_frames, std::move(function), frames);
}

int32_t CTickMgr::RegisterExcuteOnFrame(Function function, int32_t frames) {
  return StartFrameRoutine(&on_frames, std::move(function), frames);
}

bool CTickMgr::UnRegisterFrameRoutine(int32_t handle) {
  if (handle == 0) {
    D::Log(reflect::Value(kNilHandle));
    return false;
  }
  auto it = s_FrameRoutines.find(handle);
  if (it == s_FrameRoutines.end()) return false;
  auto running = std::move(it->second);
  s_FrameRoutines.erase(it);
  if (running && !running->done()) running->stop();
  return true;
}

bool CTickMgr::UnRegisterExcuteOnEndOfFrame(int32_t handle) { return UnRegisterFrameRoutine(handle); }
bool CTickMgr::UnRegisterExcuteDelayFrame(int32_t handle) { return UnRegisterFrameRoutine(handle); }

VUSK_CLASS(CTickMgr, void) {
  type.method("Init", &Self::Init);
  type.method("OnTick", &Self::OnTick);
  type.method("Register",
              static_cast<reflect::Delegate<void()> (*)(Function, uint32_t, ETickType)>(&Self::Register));
  type.method("Register", static_cast<reflect::Delegate<void()> (*)(Function, ETickType)>(&Self::Register));
  type.method("RegisterUpdate", &Self::RegisterUpdate);
  type.method("GetProcessTime", &Self::GetProcessTime);
  type.method("RegisterTick_lua", &Self::RegisterTick_lua);
  type.method("UnRegisterTick_lua", &Self::UnRegisterTick_lua);
  type.method("RegisterUpdateTick_lua", &Self::RegisterUpdateTick_lua);
  type.method("UnRegisterUpdateTick_lua", &Self::UnRegisterUpdateTick_lua);
  type.method("RegisterExcuteOnEndOfFrame", &Self::RegisterExcuteOnEndOfFrame);
  type.method("RegisterExcuteDelayFrame", &Self::RegisterExcuteDelayFrame);
  type.method("RegisterExcuteOnFrame", &Self::RegisterExcuteOnFrame);
  type.method("UnRegisterExcuteOnEndOfFrame", &Self::UnRegisterExcuteOnEndOfFrame);
  type.method("UnRegisterExcuteDelayFrame", &Self::UnRegisterExcuteDelayFrame);
  type.method("GetProcessTime_lua", &Self::GetProcessTime_lua);
  type.method("GetProcessTime_ms", &Self::GetProcessTime_ms);
  type.method("GetFrameTime_lua", &Self::GetFrameTime_lua);
  type.method("Vello_LogLuaUpdateTickCount_lua", &Self::Vello_LogLuaUpdateTickCount_lua);
  type.method("Vello_LogLuaTickCount_lua", &Self::Vello_LogLuaTickCount_lua);
  type.static_property("Now", &Self::get_Now);
  type.static_property("Interval", &Self::get_Interval);
  type.static_property(
      "BaseTime", +[] { return CTickMgr::BaseTime.format("yyyy-MM-dd HH:mm:ss.fff"); });
  type.static_field("luatickobjs", &Self::luatickobjs);
  type.static_field("s_FrameRoutines", &Self::s_FrameRoutines);
  type.static_field("s_GetProcessTimeStopWatch", &Self::s_GetProcessTimeStopWatch);
}

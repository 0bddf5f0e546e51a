#pragma once
// The timer wheel: five levels (4096 one-millisecond slots, then four levels of 32) over a
// millisecond count that moves only when the frame loop passes it elapsed time, plus the per-frame
// callbacks. Main thread only; OnTick must not be called from inside one of its own callbacks.
#include <array>
#include <map>
#include <vector>

#include "base/date_time.h"
#include "engine/step/step_handle.h"
#include "engine/time/clock.h"
#include "host/tick/tick.h"

class CTickMgr {
 public:
  static constexpr int TVR_BITS = 12, TVR_SIZE = 1 << TVR_BITS, TVR_MASK = TVR_SIZE - 1;
  static constexpr int TVN_BITS = 5, TVN_SIZE = 1 << TVN_BITS, TVN_MASK = TVN_SIZE - 1;
  using TickList = std::vector<reflect::Ref<CTick>>;
  using UpdateList = std::vector<reflect::Ref<UpdateTick>>;

  /// Once per process; later calls do nothing. Nothing may be registered before it.
  static void Init(uint32_t interval);
  /// One frame: the per-frame callbacks with `deltaTime`, then one wheel step per millisecond.
  static void OnTick(uint32_t deltaTime);

  /// Due at Now + interval (a Loop timer then every interval). The result invalidates the timer.
  /// A timer due at or before the millisecond being processed fires at the next step.
  static reflect::Delegate<void()> Register(reflect::Delegate<void()> callback, uint32_t interval,
                                            ETickType type);
  static reflect::Delegate<void()> Register(reflect::Delegate<void()> callback, ETickType type);
  /// Runs in every per-frame pass from the next one (Once: only in the next).
  static reflect::Delegate<void()> RegisterUpdate(reflect::Delegate<void(uint32_t)> callback, ETickType type);

  /// Milliseconds since Init.
  static double GetProcessTime();

  // For scripts, which hold integer handles.
  static int32_t RegisterTick_lua(reflect::Delegate<void()> function, uint32_t interval);
  static bool UnRegisterTick_lua(int32_t handle);
  static int32_t RegisterUpdateTick_lua(reflect::Delegate<void()> function, int32_t type);
  static bool UnRegisterUpdateTick_lua(int32_t handle);
  static int32_t RegisterExcuteOnEndOfFrame(reflect::Delegate<void()> function);
  static int32_t RegisterExcuteDelayFrame(reflect::Delegate<void()> function, int32_t frames);
  static int32_t RegisterExcuteOnFrame(reflect::Delegate<void()> function, int32_t frames);
  static bool UnRegisterExcuteOnEndOfFrame(int32_t handle);
  static bool UnRegisterExcuteDelayFrame(int32_t handle);
  static double GetProcessTime_lua() { return GetProcessTime() * 0.001; }
  static double GetProcessTime_ms() { return GetProcessTime(); }
  static uint64_t GetFrameTime_lua() { return Now; }
  static int32_t Vello_LogLuaUpdateTickCount_lua();
  static int32_t Vello_LogLuaTickCount_lua();

  static uint64_t get_Now() { return Now; }
  static const base::DateTime& get_BaseTime() { return BaseTime; }
  static uint32_t get_Interval() { return Interval; }

  /// The monotonic clock behind GetProcessTime, and its reading at Init.
  struct StopWatch {
    const engine::Clock* clock = &engine::SystemClock::instance();
    double start = 0;
    double elapsed_ms() const { return (clock->seconds() - start) * 1000.0; }
  };

  static std::array<TickList, TVR_SIZE> s_Vec1;
  static std::array<TickList, TVN_SIZE> s_Vec2, s_Vec3, s_Vec4, s_Vec5;
  static TickList s_Vec_Back;
  static TickList listCache;
  static UpdateList s_UpdateTickList, s_UpdateTickList2;
  static std::map<int32_t, reflect::Ref<reflect::Object>> luatickobjs;
  static int32_t m_luatickcount;
  static std::map<int32_t, reflect::Ref<engine::StepHandle>> s_FrameRoutines;
  static int32_t m_frameroutinecount;
  static int32_t m_updatetickcount, m_rawtickcount;
  static uint64_t Now;
  static base::DateTime BaseTime;
  static uint32_t Interval;
  static StopWatch s_stopWatchBaseTime;
  static bool s_Inited;
  static bool s_GetProcessTimeStopWatch;

 private:
  static void RegisterInternal(const reflect::Ref<CTick>& tick);
  static void TickStep();
  static void Cascade(TickList& slot);
  static int32_t StartFrameRoutine(engine::Step (*routine)(int32_t, reflect::Delegate<void()>, int32_t),
                                   reflect::Delegate<void()> function, int32_t frames);
  static bool UnRegisterFrameRoutine(int32_t handle);
  static bool s_InStep;  // a step is firing the slot of Now
};

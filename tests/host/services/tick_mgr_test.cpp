// The timer wheel driven frame by frame with whole milliseconds, as the application object drives
// it; script handles and frame routines from Lua.
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "host/app/game_main.h"
#include "host/tick/tick_mgr.h"
#include "script/state.h"

namespace {

using Fn = reflect::Delegate<void()>;

// CTickMgr is static and its clock runs on from one test to the next, so the tests measure from
// the Now they find. Every timer's stop function is meant to land in `stops`, since the actions
// refer to the fixture and must not remain on the wheel after it.
struct TimerWheel : ::testing::Test {
  std::vector<uint64_t> fired;  // Now at each firing: the step's millisecond
  std::vector<Fn> stops;
  std::vector<engine::LogEntry> logged;
  engine::Log::Handler previous = engine::Log::handler();

  TimerWheel() {
    CTickMgr::Init(33);
    engine::Log::set_handler([this](const engine::LogEntry& e) { logged.push_back(e); });
  }
  ~TimerWheel() override {
    // Some of these timers have already fired or been stopped, so a stop has to bear being called
    // late.
    for (auto& stop : stops) stop();
    engine::Log::set_handler(previous);
  }
  Fn record() {
    return Fn::from([this] { fired.push_back(CTickMgr::Now); });
  }
  // An empty action means recording the firing time, which most tests here want.
  void add(uint32_t interval, ETickType type, Fn action = {}) {
    stops.push_back(CTickMgr::Register(action ? action : record(), interval, type));
  }
  /// Moves the wheel to the start of a first-level round, so that cascades come at known times.
  uint64_t align() {
    // With Now at 5000, 5000 % 4096 is 904, so the wheel moves 3192 steps to 8192. If Now is
    // already a multiple, it moves a whole round of 4096.
    CTickMgr::OnTick(static_cast<uint32_t>(4096 - CTickMgr::Now % 4096));
    return CTickMgr::Now;
  }
};

TEST_F(TimerWheel, OnceAndLoopTimersFireAtTheirMillisecondsWhateverTheFrames) {
  const uint64_t start = CTickMgr::Now;
  add(10, ETickType::Once);
  CTickMgr::OnTick(16);
  EXPECT_EQ(fired, std::vector<uint64_t>{start + 10});
  fired.clear();
  const uint64_t loop_start = CTickMgr::Now;
  add(33, ETickType::Loop);
  // A frame of 100 handles the milliseconds from loop_start to loop_start + 99, which still
  // includes the third firing at 99.
  CTickMgr::OnTick(100);  // one long frame fires it three times
  EXPECT_EQ(fired, (std::vector<uint64_t>{loop_start + 33, loop_start + 66, loop_start + 99}));
  // The count covers the latest OnTick alone; the once timer from the earlier frame is not in it.
  EXPECT_EQ(CTickMgr::m_rawtickcount, 3);
  CTickMgr::OnTick(0);  // no step
  EXPECT_EQ(fired.size(), 3u);
}

TEST_F(TimerWheel, EachLevelBoundaryFiresAtItsExactMillisecond) {
  // The limits show the shape of the wheel: 4096 slots of one millisecond on the first level, then
  // each further level reaches 32 times as far, 4096 * 32 = 131072 and 131072 * 32 = 4194304. The
  // intervals sit on both sides of the first two limits and exactly on the next two.
  const struct {
    uint32_t interval;
    int level;
  } cases[] = {{4095, 1}, {4096, 2}, {131071, 2}, {131072, 3}, {4194304, 4}, {134217728, 5}};
  const uint64_t start = align();
  for (const auto& c : cases) add(c.interval, ETickType::Once);
  for (const auto& c : cases) {
    bool found = false;
    // Generic because the five levels are separate containers that may differ in type. Comparing
    // the due time with start + interval tells this test's timers from others on the wheel.
    auto look = [&](const auto& slots, int level) {
      for (const auto& slot : slots)
        for (const auto& t : slot)
          if (t->Valid && t->NextTickTime == start + c.interval) {
            EXPECT_EQ(level, c.level) << c.interval;
            found = true;
          }
    };
    look(CTickMgr::s_Vec1, 1), look(CTickMgr::s_Vec2, 2), look(CTickMgr::s_Vec3, 3);
    look(CTickMgr::s_Vec4, 4), look(CTickMgr::s_Vec5, 5);
    EXPECT_TRUE(found) << c.interval;
  }
  // One step more than the largest interval wanted, because the step for start + 131072 is number
  // 131073. The two longest timers stay pending and are stopped by the fixture.
  CTickMgr::OnTick(131073);
  EXPECT_EQ(fired, (std::vector<uint64_t>{start + 4095, start + 4096, start + 131071, start + 131072}));
}

TEST_F(TimerWheel, ACascadedTimerFiresAfterOnePlacedDirectlyForTheSameMillisecond) {
  align();
  std::vector<std::string> order;
  // Counted from the aligned start, 5000 lies beyond the first level's 4095, so this one waits on
  // the second. After 1000 steps the other timer needs 4000, fits the first level directly, and is
  // due at the same millisecond.
  add(5000, ETickType::Once, Fn::from([&] { order.push_back("second level"); }));
  CTickMgr::OnTick(1000);
  add(4000, ETickType::Once, Fn::from([&] { order.push_back("first level"); }));
  // The 4001 steps run from 1000 up to and including 5000. The round change at 4096 moves the
  // waiting timer down, behind the one already in the slot.
  CTickMgr::OnTick(4001);
  EXPECT_EQ(order, (std::vector<std::string>{"first level", "second level"}));
}

TEST_F(TimerWheel, TimersDueNowFireAtTheNextStep) {
  const uint64_t start = CTickMgr::Now;
  // From a per-frame callback, which runs before the steps: the same frame's first step.
  stops.push_back(CTickMgr::RegisterUpdate(reflect::Delegate<void(uint32_t)>::from([this](uint32_t) {
                                             if (fired.empty()) add(0, ETickType::Once);
                                           }),
                                           ETickType::Once));
  // From inside a timer: the step after, not a round later.
  add(2, ETickType::Once, Fn::from([this] {
        fired.push_back(CTickMgr::Now);
        // The slot for this millisecond is being worked through. Were the new timer put there, it
        // could be missed until the wheel comes round again, so it goes to the following step.
        add(0, ETickType::Once);
      }));
  CTickMgr::OnTick(4);
  // The per-frame callback's timer fires at the very first step, the second timer at +2, and the
  // one it adds at +3, the last of the four steps.
  EXPECT_EQ(fired, (std::vector<uint64_t>{start, start + 2, start + 3}));
  // A loop of interval 0 fires at every step.
  fired.clear();
  add(0, ETickType::Loop);
  CTickMgr::OnTick(3);
  EXPECT_EQ(fired.size(), 3u);
}

TEST_F(TimerWheel, StoppingAndFailingTimers) {
  // Declared ahead of the registration because the callback calls it, and the value is known only
  // once Register returns.
  Fn stop;
  int calls = 0;
  stop = CTickMgr::Register(Fn::from([&] {
                              ++calls;
                              stop();
                            }),
                            5, ETickType::Loop);
  add(5, ETickType::Loop, Fn::from([] { throw base::Failure("tick broke"); }));
  // Twenty steps cover offsets 0 to 19, so a loop of 5 comes due at 5, 10 and 15, but not at 20.
  CTickMgr::OnTick(20);
  EXPECT_EQ(calls, 1);
  ASSERT_EQ(logged.size(), 3u);  // the failing loop goes on: at 5, 10 and 15
  EXPECT_EQ(logged[0].text, "tick broke");
  EXPECT_EQ(logged[0].type, engine::LogType::Exception);
}

TEST_F(TimerWheel, PerFrameCallbacksJoinAtTheNextPassAndLeaveAtOnce) {
  std::vector<std::string> order;
  using Update = reflect::Delegate<void(uint32_t)>;
  auto note = [&](std::string name) {
    return Update::from([&, name](uint32_t ms) { order.push_back(name + std::to_string(ms)); });
  };
  // The first callback needs y's stop function, which is assigned only after y is registered
  // below, so it is captured by reference.
  Fn stop_y;
  stops.push_back(CTickMgr::RegisterUpdate(Update::from([&](uint32_t) {
                                             order.push_back("x");
                                             stop_y();
                                             stops.push_back(
                                                 CTickMgr::RegisterUpdate(note("late"), ETickType::Once));
                                           }),
                                           ETickType::Once));
  stop_y = CTickMgr::RegisterUpdate(note("y"), ETickType::Loop);
  stops.push_back(stop_y);
  CTickMgr::OnTick(16);
  // y was registered before the pass and is stopped by x ahead of its turn, so it does not run.
  // "late" joins too late for this pass.
  EXPECT_EQ(order, std::vector<std::string>{"x"});
  EXPECT_EQ(CTickMgr::m_updatetickcount, 1);
  // A frame of zero milliseconds moves no wheel steps but still makes a per-frame pass. The first
  // runs "late" with 0, and the second finds it gone because it was a once callback.
  CTickMgr::OnTick(0);
  CTickMgr::OnTick(0);
  EXPECT_EQ(order, (std::vector<std::string>{"x", "late0"}));
}

// Adds a Lua state and a world holding a GameMain to the wheel fixture. Timers are driven through
// OnTick directly, frame routines through frame(). `host` is created in `world`, so it must be
// declared after it.
struct ScriptTimers : TimerWheel {
  script::ScriptState state;
  engine::World world;
  reflect::Ref<VUSK::Game::GameMain> host =
      world.create_object("GameMain")->AddComponent<VUSK::Game::GameMain>();
  ScriptTimers() { state.run("T = Host.CTickMgr"); }
  reflect::ValueList run(const std::string& code) { return state.run(code); }
  void frame() { world.frame(1.0 / 30); }
};

TEST_F(ScriptTimers, HandlesStartStopAndRefuseTheWrongKind) {
  // The last argument of RegisterUpdateTick_lua chooses the kind: 1 keeps running and 2 runs once.
  // Two OnTick calls therefore give 1 + 1 + 100 = 102 updates. The script callback gets no
  // milliseconds, which the assert checks.
  run(R"(
    hits, updates = 0, 0
    timer = T.RegisterTick_lua(function() hits = hits + 1 end, 10)
    update = T.RegisterUpdateTick_lua(function(ms) updates = updates + 1 assert(ms == nil) end, 1)
    once = T.RegisterUpdateTick_lua(function() updates = updates + 100 end, 2)
  )");
  CTickMgr::OnTick(25);
  CTickMgr::OnTick(5);
  // Timers and per-frame callbacks draw handles from one sequence, so a handle can be of the wrong
  // kind. That raises an error, caught by pcall, and leaves the handle usable for the proper call
  // later in the same line.
  auto r = run(R"(
    local wrong = pcall(T.UnRegisterTick_lua, update)
    return hits, updates, timer + 1 == update, wrong, T.UnRegisterTick_lua(timer), T.UnRegisterTick_lua(timer),
           T.UnRegisterUpdateTick_lua(once), T.UnRegisterUpdateTick_lua(update), T.GetFrameTime_lua() == T.Now
  )");
  EXPECT_EQ(r[0].as_int(), 2);    // at 10 and 20 of the 30 steps
  EXPECT_EQ(r[1].as_int(), 102);  // the once callback ran a single time and kept its handle
  EXPECT_TRUE(r[2].as_bool());
  EXPECT_FALSE(r[3].as_bool());
  EXPECT_TRUE(r[4].as_bool());
  EXPECT_FALSE(r[5].as_bool());
  EXPECT_TRUE(r[6].as_bool());
  EXPECT_TRUE(r[7].as_bool());
  EXPECT_TRUE(r[8].as_bool());
  CTickMgr::OnTick(40);
  EXPECT_EQ(run("return hits")[0].as_int(), 2);

  logged.clear();
  // Handle 0 stands for no handle: both calls answer without raising. The first logs its warning
  // as a plain message, the second as an error, and the count is the third entry.
  r = run("return T.UnRegisterTick_lua(0), T.UnRegisterUpdateTick_lua(0), T.Vello_LogLuaTickCount_lua()");
  EXPECT_FALSE(r[0].as_bool());
  ASSERT_EQ(logged.size(), 3u);
  EXPECT_EQ(logged[0].type, engine::LogType::Log);
  EXPECT_NE(logged[0].text.find("WARNING: trying to Unregister a nil tick handle\n"), std::string::npos);
  EXPECT_EQ(logged[1].type, engine::LogType::Error);
  EXPECT_NE(logged[2].text.find("Lua raw tick count:0"), std::string::npos);
}

TEST_F(ScriptTimers, FrameRoutinesCountFramesFromTheNextOne) {
  // A count of 0 runs nothing with RegisterExcuteOnFrame but runs at once with
  // RegisterExcuteDelayFrame. The last value returned shows that the handle of a stopped timer is
  // not given out again.
  auto r = run(R"(
    log = {}
    local function note(s) return function() log[#log + 1] = s end end
    on = T.RegisterExcuteOnFrame(note("on"), 3)
    T.RegisterExcuteOnFrame(note("never"), 0)
    now = T.RegisterExcuteDelayFrame(note("now"), 0)
    T.RegisterExcuteDelayFrame(note("delay2"), 2)
    T.RegisterExcuteOnEndOfFrame(note("end"))
    stopped = T.RegisterExcuteDelayFrame(note("stopped"), 1)
    local tick = T.RegisterTick_lua(function() end, 1)
    T.UnRegisterTick_lua(tick)
    return #log, T.UnRegisterExcuteDelayFrame(stopped), T.RegisterTick_lua(function() end, 1) == tick + 1
  )");
  EXPECT_EQ(r[0].as_int(), 1);  // "now", inside the call
  EXPECT_TRUE(r[1].as_bool());
  EXPECT_TRUE(r[2].as_bool());
  for (int i = 0; i < 4; ++i) frame();
  // "now" ran during registration. Frame one adds "on" and "end", frame two "on" and "delay2",
  // frame three the last "on", and frame four nothing.
  EXPECT_EQ(run("return table.concat(log, ' ')")[0].as_text(), "now on end on delay2 on");
  r = run("return T.UnRegisterExcuteOnEndOfFrame(on), T.UnRegisterExcuteOnEndOfFrame(now)");
  EXPECT_FALSE(r[0].as_bool());  // finished routines leave the map
  EXPECT_TRUE(r[1].as_bool());   // a routine that ended before its handle was stored keeps it
}

TEST_F(ScriptTimers, ProcessTimeReadsTheStopwatch) {
  engine::ManualClock clock;
  const auto saved = CTickMgr::s_stopWatchBaseTime;
  // The stopwatch reads the manual clock with a base of zero, so 1.5 on the clock is 1.5 seconds
  // or 1500 milliseconds.
  CTickMgr::s_stopWatchBaseTime = {&clock, 0};
  clock.set(1.5);
  auto r = run("return T.GetProcessTime_lua(), T.GetProcessTime_ms()");
  // Put back before the checks, because the static would otherwise keep a pointer to a local
  // clock.
  CTickMgr::s_stopWatchBaseTime = saved;
  EXPECT_DOUBLE_EQ(r[0].as_number(), 1.5);
  EXPECT_DOUBLE_EQ(r[1].as_number(), 1500);
}

}  // namespace

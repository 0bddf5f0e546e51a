// The frame budget and level, the cooperative scheduler, the LRU cache, singletons and scratch
// containers.
#include <gtest/gtest.h>

#include <thread>

#include "engine/app/application.h"
#include "engine/log/log.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "host/caching/lru_cache.h"
#include "host/core/c_pos.h"
#include "host/core/performance_mgr.h"
#include "host/coroutine/coroutine_mgr.h"
#include "host/coroutine/coroutine_starter.h"
#include "host/events/event_manager.h"
#include "host/pools/scratch.h"
#include "host/pools/singleton.h"
#include "host/pools/singleton_behaviour.h"
#include "reflect/builder.h"

namespace {

// The performance manager is one shared object, so its fields are put back to a known start for
// each test. The members depend on their order: `time` uses `clock`, and `scope` makes `time` the
// current one until the fixture is destroyed.
struct Budget : ::testing::Test {
  engine::ManualClock clock;
  engine::Time time{clock};
  engine::Current<engine::Time>::Scope scope{time};
  CPerformanceMgr& perf = CPerformanceMgr::Inst();
  Budget() {
    perf.Enable = true;
    perf.FPSLevel = EnumFPSLevel::NORMAL;
    perf.m_FPS = 0;
    perf.m_FPSStartTime = 0;
    // An update starts a new frame and drops whatever an earlier test had consumed.
    perf.OnUpdate(0);
  }
  /// Frames at `fps` until a measuring window closes.
  void run(int fps) {
    // m_FPS is zero both before the first frame and when a window closes, so the test has to come
    // after the body; a plain while loop would not run at all. The time moves first because
    // OnUpdate reads it.
    do {
      time.begin_frame(1.0 / fps);
      perf.OnUpdate(0);
    } while (perf.m_FPS != 0);
  }
};

TEST_F(Budget, TheBudgetFillsAt640AndIsOffWhileASceneLoads) {
  // 639 stays one below the limit, and the next single unit reaches 640, which already counts as
  // busy.
  perf.Consume(639);
  EXPECT_FALSE(perf.IsBusy());
  perf.Consume(1);
  EXPECT_TRUE(perf.IsBusy());
  EventManager::Broadcast<std::string>(EnumEventType::StartLoadScene, "Main");
  perf.Consume(10000);
  EXPECT_FALSE(perf.IsBusy());
  EventManager::Broadcast(EnumEventType::LoadingSceneFinished);
  // Loading suspends the check but does not wipe what was spent, so the manager is busy again as
  // soon as the scene is finished. The next OnUpdate clears it.
  EXPECT_TRUE(perf.IsBusy());
  perf.OnUpdate(16);
  EXPECT_FALSE(perf.IsBusy());
}

TEST_F(Budget, TheLevelMovesWithHysteresis) {
  int changes = 0;
  auto on_change = reflect::Delegate<void()>::from([&] { ++changes; });
  // The delegate is kept in a variable because removal needs the same one. It refers to the local
  // `changes`, so it must leave the bus before the test returns.
  EventManager::AddListener(EnumEventType::FPSLevelChanged, on_change);
  const struct {
    int fps;
    EnumFPSLevel after;
  } steps[] = {{20, EnumFPSLevel::NORMAL}, {14, EnumFPSLevel::LOW},     {20, EnumFPSLevel::LOW},
               {26, EnumFPSLevel::NORMAL}, {4, EnumFPSLevel::VERY_LOW}, {12, EnumFPSLevel::LOW}};
  // The same 20 frames per second keep NORMAL when coming from NORMAL and keep LOW when coming
  // from LOW; 26 is enough to climb back. The drop to 4 goes straight to VERY_LOW, past LOW. The
  // level therefore changes four times in six steps.
  for (const auto& s : steps) {
    run(s.fps);
    EXPECT_EQ(perf.FPSLevel, s.after) << s.fps;
  }
  EXPECT_EQ(changes, 4);
  EventManager::RemoveListener(EnumEventType::FPSLevelChanged, on_change);
}

TEST_F(Budget, RoutinesStopForTheFrameWhenTheBudgetIsSpent) {
  auto& mgr = CCoroutineMgr::Inst();
  std::vector<int> steps;
  // The coroutine reaches `steps` through the closure object, so `routine` has to outlive the
  // routines started from it. The parameter `id` is copied into the coroutine's own frame.
  auto routine = [&](int id) -> CCoroutineMgr::Routine {
    steps.push_back(id);
    CPerformanceMgr::Inst().Consume(640);
    co_yield nullptr;
    steps.push_back(id + 1);
  };
  auto first = mgr.StartCoroutine(routine(10));  // runs one step, then the frame is busy
  // The frame is already spent by the first routine, so this one is queued without running its
  // first step.
  auto second = mgr.StartCoroutine(routine(20));
  EXPECT_EQ(steps, std::vector<int>{10});
  perf.OnUpdate(0);
  mgr.OnUpdate();
  EXPECT_EQ(steps, (std::vector<int>{10, 11, 20}));  // the second's first step spends the new frame
  EXPECT_TRUE(first->IsReady());
  EXPECT_FALSE(second->IsReady());
  // Without a perf.OnUpdate in between this is still the same spent frame, and nothing moves.
  mgr.OnUpdate();
  EXPECT_EQ(steps.size(), 3u);
  perf.OnUpdate(0);
  mgr.OnUpdate();
  EXPECT_EQ(steps, (std::vector<int>{10, 11, 20, 21}));

  auto quick = mgr.StartCoroutine([]() -> CCoroutineMgr::Routine { co_return; }());
  EXPECT_TRUE(quick->IsReady());
  // The routine ended inside StartCoroutine, and cancelling a finished routine leaves its flag
  // untouched.
  mgr.CancelCoroutine(quick);
  EXPECT_FALSE(quick->Cancelled);

  auto gate = std::make_shared<CommonWait>();
  // The lambda is a temporary that is gone after this statement, so the wait is passed as a
  // parameter, which the coroutine frame copies. A capture would dangle once the routine resumes.
  auto waiting = mgr.StartCoroutine([](Waitable w) -> CCoroutineMgr::Routine { co_yield w; }(gate));
  mgr.CancelCoroutine(waiting);
  // A cancelled routine reports ready at once although its gate never opened. The list drops it at
  // the following update.
  EXPECT_TRUE(waiting->Cancelled && waiting->IsReady());
  mgr.OnUpdate();
  EXPECT_TRUE(mgr.m_CoroutineList.empty());
}

TEST(Waitables, AndOrAskTheSecondOnlyWhenNeeded) {
  struct Counted : IWaitable {
    bool ready;
    int asked = 0;
    explicit Counted(bool r) : ready(r) {}
    bool IsReady() override { return ++asked, ready; }
  };
  auto no = std::make_shared<Counted>(false), yes = std::make_shared<Counted>(true),
       b = std::make_shared<Counted>(true);
  // `*` means both and `+` means either. A false first operand settles the one and a true first
  // operand the other, so `b` is not asked.
  EXPECT_FALSE((Waitable(no) * Waitable(b))->IsReady());
  EXPECT_TRUE((Waitable(yes) + Waitable(b))->IsReady());
  EXPECT_EQ(b->asked, 0);
  WaitForNextUpdate next;
  // Asking is what moves this wait on: the first question answers no, the second yes, and Reset
  // starts that over.
  EXPECT_FALSE(next.IsReady());
  EXPECT_TRUE(next.IsReady());
  next.Reset();
  EXPECT_FALSE(next.IsReady());
  EXPECT_FLOAT_EQ(CPos(3, 4).Magnitude(), 5);
  EXPECT_EQ(CPos::InValidPos.ToString(), "-1000000,-1000000");
}

TEST(LRU, EvictsTheLeastRecentlyUsedAndReportsIt) {
  for (bool refresh : {true, false}) {
    std::vector<std::string> removed;
    Caching::LRUCache<std::string, std::string> cache(
        2, [&](const std::string& k, const std::string& v) { removed.push_back(k + "=" + v); }, 0, 0, 0,
        refresh);
    cache.Add("A", "1");
    cache.Add("B", "2");
    std::string value;
    EXPECT_TRUE(cache.TryGetValue("A", value));
    cache.Add("C", "3");
    // With refresh on, the lookup makes A the most recent and B has to go; with it off, the order
    // of insertion stands and A goes.
    EXPECT_EQ(removed, std::vector<std::string>{refresh ? "B=2" : "A=1"});
    cache.Add("C", "4");  // a replacement tells nobody
    EXPECT_EQ(cache.Count(), 2);
    EXPECT_EQ(removed.size(), 1u);
    EXPECT_FALSE(cache.TryGetValue(refresh ? "B" : "A", value));
    EXPECT_TRUE(cache.Clear());
    // Clear reports the two entries still held, on top of the one evicted before. Clearing an
    // empty cache also returns true.
    EXPECT_EQ(removed.size(), 3u);
    EXPECT_TRUE(cache.Clear());
  }
}

TEST(LRU, NullValuesLeaveSilentlyAndExpiredEntriesArePurged) {
  auto& utc = engine::Current<engine::UtcClock>::get();
  // The clock is set to a fixed time so that the ages below are exact.
  utc.set(engine::UtcClock::TimePoint(std::chrono::seconds(1000)));
  int removed = 0;
  Caching::LRUCache<int, std::shared_ptr<int>> cache(
      1, [&](const int&, const std::shared_ptr<int>&) { ++removed; }, 0, 0, 10);
  cache.Add(1, nullptr);
  // The capacity is one, so this pushes out the null entry. The callback is not told about it.
  cache.Add(2, std::make_shared<int>(2));
  EXPECT_EQ(removed, 0);
  utc.advance(std::chrono::seconds(10));
  cache.Purge();
  // At exactly 10 seconds the entry is still held; it goes at 11, so the lifetime has to be
  // exceeded and not just reached.
  EXPECT_EQ(cache.Count(), 1);
  utc.advance(std::chrono::seconds(1));
  cache.Purge();
  EXPECT_EQ(cache.Count(), 0);
  EXPECT_EQ(removed, 1);
  // The clock is shared with other tests and must follow the system again.
  utc.use_system();
}

struct Made {
  // Atomic, because constructors running on several threads at once would otherwise lose counts
  // and hide a double construction.
  static inline std::atomic<int> count{0};
  Made() { ++count; }
};

TEST(Pools, OneSingletonAcrossThreadsAndSharedScratch) {
  std::vector<std::thread> threads;
  std::vector<Made*> seen(8);
  // Each thread writes its own element of a vector that is already at full size, so no lock is
  // needed. The joins make the results visible before they are read.
  for (int i = 0; i < 8; ++i) threads.emplace_back([&, i] { seen[i] = &Singleton<Made>::Instance(); });
  for (auto& t : threads) t.join();
  EXPECT_EQ(Made::count, 1);
  for (auto* p : seen) EXPECT_EQ(p, seen[0]);

  auto& array = ObjectArrayPool::Instance().GetObjectArray(3);
  array[1] = reflect::Value(int64_t{5});
  // A second request for the same length returns the same array with its elements cleared: the 5
  // stored above reads as nil. A caller must be done with the array before the next request.
  auto& again = ObjectArrayPool::Instance().GetObjectArray(3);
  EXPECT_EQ(&array, &again);
  EXPECT_TRUE(again[1].is_nil());
  EXPECT_TRUE(ObjectArrayPool::Instance().GetObjectArray(0).empty());
  auto& list = ComponentListCache::Instance().Get<engine::Component>();
  list.emplace_back();
  // The list follows the same rule: the same object comes back, emptied.
  EXPECT_EQ(&ComponentListCache::Instance().Get<engine::Component>(), &list);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(BufferRentManager::Instance().Rent().size(), size_t(BufferRentManager::MAX_SIZE));
}

class Keeper : public SingletonBehaviour<Keeper> {};

}  // namespace

VUSK_CLASS(Keeper, engine::Component) {}

namespace {

TEST(Pools, TheSingletonComponentIsMadeOnceAndNotDuringShutdown) {
  {
    engine::World world;
    Keeper* first = Keeper::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Keeper::Instance(), first);
    EXPECT_EQ(world.persistent_scene().GetRootGameObjects().size(), 1u);
    // After quitting and destroying the object, Instance must answer null. Making a new one would
    // leave an object behind in a world that is closing, which the root count of zero rules out.
    world.application_quit();
    engine::DestroyImmediate(reflect::Ref<reflect::Object>(first->gameObject().get()));
    EXPECT_EQ(Keeper::Instance(), nullptr);
    EXPECT_EQ(world.persistent_scene().GetRootGameObjects().size(), 0u);
  }
  // The flag is static and outlives this world, so it is lowered for whatever uses the component
  // next.
  Keeper::isShuttingDown = false;
}

TEST(Pools, CoroutineStarterIsSearchedForOnce) {
  engine::World world;
  EXPECT_FALSE(CoroutineStarter::IsExist());
  EXPECT_EQ(CoroutineStarter::Instance(), nullptr);
  world.create_object("Starter")->AddComponent<CoroutineStarter>();
  // The failed search above is remembered, so a starter added later is not found through Instance.
  EXPECT_EQ(CoroutineStarter::Instance(), nullptr);
}

}  // namespace

// The instance pool on a running client: hand-outs and give-backs by template path with per-path
// limits, batches, the frame budget, and the throttled unused-asset sweep on the tick clock.
#include <gtest/gtest.h>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/text_asset.h"
#include "engine/scene/instantiate.h"
#include "host/app/app_fixture.h"
#include "host/app/game_main.h"
#include "host/core/performance_mgr.h"
#include "host/coroutine/coroutine_starter.h"
#include "host/coroutine/waitable.h"
#include "host/lua/lumo_manager.h"
#include "host/tick/tick_mgr.h"
#include "resource/c_resource_mgr.h"
#include "support/held_resources.h"
#include "support/package.h"

namespace {

using VUSK::Engine::CResourceMgr;
using VUSK::Engine::Common::LumoManager;
using VUSK::Game::GameMain;

struct FinishedLoad : WaitForResourceLoad {
  FinishedLoad(std::string path, reflect::Ref<reflect::Object> resource)
      : WaitForResourceLoad(std::move(path)) {
    Resource = std::move(resource);
  }
  bool IsReady() override { return true; }
};

struct InstancePool : apptest::Client {
  test_support::HeldResources leftovers;  // the start-up's gets and bundle mode, given back
  reflect::Ref<engine::SceneObject> main_object;
  CResourceMgr& pool = CResourceMgr::Inst();
  const int32_t batch_count = pool.m_MaxBatchCount;
  reflect::Ref<engine::SceneObject> chair = reflect::make<engine::SceneObject>("Chair");  // an inert template
  FinishedLoad load{"assets/res/model/chair.prefab", chair};

  InstancePool() {
    fresh_record();
    chair->transform().set_position(glm::vec3(5, 6, 7));
    auto leg = reflect::make<engine::SceneObject>("Leg");
    leg->transform().SetParent(&chair->transform());
  }
  ~InstancePool() override {
    if (main_object.alive()) engine::DestroyImmediate(reflect::Ref<reflect::Object>(main_object));
    VUSK::Engine::Network::NetworkMgr_NetworkThread::Inst().Join();
    LumoManager::DisposeLuaEnv();
    CResourceMgr::s_MaxPoolSize.clear();
    // The pool lives for the process; the next test starts it anew in its own world.
    pool.m_ActivedPool.clear();
    pool.m_DeactivedPool.clear();
    pool.m_Root = {};
    pool.m_MaxBatchCount = batch_count;
    pool.m_LastUnloadTime = 0;
    pool.m_UnloadCoroutine = {};
  }
  /// The client's main object: the application object starts, and with it the pool.
  void start() {
    main_object = world.create_object("GameMain");
    main_object->AddComponent<GameMain>();
  }
  /// One frame without elapsed time, so that only the tick calls move the tick clock.
  void step() { world.frame(0); }
  int32_t spent() const { return CPerformanceMgr::Inst().m_Consume; }
  reflect::ValueList run(const std::string& code) { return LumoManager::DoLuaScript(code); }
};

TEST_F(InstancePool, WithoutLimitsAReleasedObjectIsDestroyedAndTheNextIsNew) {
  start();
  ASSERT_TRUE(pool.m_Root);
  EXPECT_EQ(pool.m_Root->name(), "ResourcePool");
  EXPECT_EQ(pool.m_Root->transform().position(), glm::vec3(10000, 10000, 10000));
  EXPECT_EQ(pool.m_Root->scene(), &world.persistent_scene());

  int32_t before = spent();
  auto first = pool.Instantiate(load, true, 1);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->name(), "Chair(Clone)");
  EXPECT_EQ(first->transform().local_position(), glm::vec3(0));
  EXPECT_EQ(first->transform().children().size(), 1u);
  EXPECT_EQ(spent() - before, CResourceMgr::kInstantiateCost + CResourceMgr::kActivateCost);
  EXPECT_EQ(pool.m_ActivedPool.at(first), load.Path);

  pool.Destroy(first);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_EQ(first->transform().parent_object(), pool.m_Root.get());
  EXPECT_TRUE(pool.m_ActivedPool.empty());
  step();
  EXPECT_TRUE(first.destroyed());

  before = spent();
  auto second = pool.Instantiate(load, false, 1);
  EXPECT_NE(second, first);
  EXPECT_EQ(spent() - before, CResourceMgr::kInstantiateCost);

  // An object the pool never handed out goes at once; none and missing templates give nothing.
  auto stranger = world.create_object("Stranger");
  pool.Destroy(stranger);
  step();
  EXPECT_TRUE(stranger.destroyed());
  EXPECT_FALSE(pool.Instantiate(FinishedLoad("assets/res/none.prefab", {}), true, 4));
  pool.Destroy({});
}

TEST_F(InstancePool, ALimitKeepsIdleObjectsThatBatchesPrepare) {
  start();
  CResourceMgr::s_MaxPoolSize[load.Path] = 2;
  int32_t before = spent();
  auto first = pool.Instantiate(load, true, 5);
  EXPECT_EQ(spent() - before,
            CResourceMgr::kInstantiateCost + CResourceMgr::kActivateCost);  // copies are free
  const auto& idle = pool.m_DeactivedPool.at(load.Path).list;
  ASSERT_EQ(idle.size(), 2u);
  for (const auto& copy : idle) {
    EXPECT_EQ(copy->name(), "Chair(Clone)");
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->transform().parent_object(), pool.m_Root.get());
  }
  const auto kept = idle.back();
  EXPECT_EQ(pool.m_ActivedPool.size(), 1u);  // the two copies beyond the limit were destroyed
  step();
  EXPECT_EQ(pool.m_Root->transform().children().size(), 2u);

  // The last released comes back first, where it hangs, and a reused object prepares no batch.
  kept->transform().set_local_position(glm::vec3(3, 3, 3));
  before = spent();
  auto again = pool.Instantiate(load, true, 5);
  EXPECT_EQ(again, kept);
  EXPECT_TRUE(again->activeSelf());
  EXPECT_EQ(again->transform().parent_object(), pool.m_Root.get());
  EXPECT_EQ(again->transform().local_position(), glm::vec3(0));
  EXPECT_EQ(spent() - before, CResourceMgr::kActivateCost);
  EXPECT_EQ(pool.m_DeactivedPool.at(load.Path).list.size(), 1u);

  // Given back, it is parked again while there is room; beyond the limit objects are destroyed.
  pool.Destroy(first);
  pool.Destroy(again);
  EXPECT_EQ(pool.m_DeactivedPool.at(load.Path).list.size(), 2u);
  step();
  EXPECT_TRUE(first.alive());
  EXPECT_TRUE(again.destroyed());
}

TEST_F(InstancePool, BatchesAreCappedAndSmallOnesPrepareNothing) {
  start();
  CResourceMgr::s_MaxPoolSize[load.Path] = 1000;
  const struct {
    int32_t batch;
    size_t idle;
  } cases[] = {{0, 0}, {1, 0}, {2, 1}, {100, 31}};
  for (const auto& c : cases) {
    pool.m_DeactivedPool.clear();
    pool.Instantiate(load, false, c.batch);
    EXPECT_EQ(pool.m_DeactivedPool.at(load.Path).list.size(), c.idle) << c.batch;
  }
}

TEST_F(InstancePool, GiveBacksBeforeStartUpOrAfterTheClientStoppedAreIgnored) {
  auto early = engine::Instantiate(*chair);
  VUSK::Engine::CAppClient::set_IsRunning(true);
  pool.Destroy(early);  // no pool root yet
  start();
  auto late = pool.Instantiate(load, true, 1);
  VUSK::Engine::CAppClient::set_IsRunning(false);
  pool.Destroy(late);
  pool.Destroy(early);
  step();
  EXPECT_TRUE(early.alive());
  EXPECT_TRUE(late.alive());
  EXPECT_TRUE(late->activeSelf());
  EXPECT_EQ(pool.m_ActivedPool.size(), 1u);
}

TEST_F(InstancePool, AnIdleObjectDestroyedElsewhereIsNotHandedOut) {
  start();
  CResourceMgr::s_MaxPoolSize[load.Path] = 1;
  auto first = pool.Instantiate(load, true, 2);
  auto idle = pool.m_DeactivedPool.at(load.Path).list.back();
  engine::Destroy(idle);
  step();
  auto next = pool.Instantiate(load, true, 1);
  EXPECT_TRUE(next);
  EXPECT_NE(next, idle);
  // Destroyed while handed out: its record goes, nothing is parked.
  engine::Destroy(next);
  step();
  pool.Destroy(next);
  EXPECT_EQ(pool.m_ActivedPool.size(), 1u);
  EXPECT_TRUE(pool.m_DeactivedPool.at(load.Path).list.empty());
}

// The sweep reaches the engine: an asset that only its bundle held is loaded anew after it.
struct Sweeps : InstancePool {
  reflect::Ref<engine::AssetBundle> bundle;
  Sweeps() {
    test_support::PackagedContent content;
    content.put("assets/Res/UI/Note.txt", "note");
    const auto package = content.install();
    bundle = engine::AssetBundle::LoadFromFile((package / "assetbundles/assets/res/ui.assetbundle").string());
  }
  ~Sweeps() override {
    if (bundle) bundle->Unload(true);
  }
  uint64_t note_id() const {
    return bundle->LoadAsset<engine::TextAsset>("assets/res/ui/note.txt")->instance_id();
  }
  bool swept(uint64_t& id) {
    const uint64_t now = note_id();
    const bool changed = now != id;
    id = now;
    return changed;
  }
};

TEST_F(Sweeps, TheThrottledSweepRunsAtMostOnceIn30SecondsOfTheTickClock) {
  start();
  ASSERT_TRUE(bundle);
  uint64_t id = note_id();
  pool.UnloadUnusedResource(false);  // the clock has not passed 29999 ms since start
  EXPECT_FALSE(pool.m_UnloadCoroutine);
  for (int i = 0; i < 10; ++i) step();
  EXPECT_FALSE(swept(id));
  CTickMgr::OnTick(30000);
  pool.UnloadUnusedResource(false);
  ASSERT_TRUE(pool.m_UnloadCoroutine);
  EXPECT_EQ(pool.m_LastUnloadTime, 30000u);
  const auto first = pool.m_UnloadCoroutine;
  CTickMgr::OnTick(40000);
  pool.UnloadUnusedResource(false);  // one is running
  EXPECT_EQ(pool.m_UnloadCoroutine, first);
  for (int i = 0; i < 10 && pool.m_UnloadCoroutine; ++i) step();
  EXPECT_FALSE(pool.m_UnloadCoroutine);
  EXPECT_TRUE(first->done());
  EXPECT_TRUE(swept(id));

  // From scripts: a forced sweep starts at once and replaces one that runs.
  run("Host.VUSK.Engine.CResourceMgr.Inst:UnloadUnusedResource(true)");
  const auto forced = pool.m_UnloadCoroutine;
  ASSERT_TRUE(forced);
  EXPECT_EQ(pool.m_LastUnloadTime, 70000u);
  run("Host.VUSK.Engine.CResourceMgr.m_Inst:UnloadUnusedResource(true)");
  EXPECT_TRUE(forced->done());
  EXPECT_NE(pool.m_UnloadCoroutine, forced);
  for (int i = 0; i < 10 && pool.m_UnloadCoroutine; ++i) step();
  EXPECT_FALSE(pool.m_UnloadCoroutine);

  CTickMgr::OnTick(29999);
  pool.UnloadUnusedResource(false);
  EXPECT_FALSE(pool.m_UnloadCoroutine);
  CTickMgr::OnTick(1);
  pool.UnloadUnusedResource(false);
  EXPECT_TRUE(pool.m_UnloadCoroutine);
  EXPECT_EQ(pool.m_LastUnloadTime, 100000u);
}

TEST_F(Sweeps, TheUnthrottledSweepRunsOnTheSharedStepHost) {
  start();
  ASSERT_TRUE(bundle);
  world.create_object("Starter")->AddComponent<CoroutineStarter>();
  uint64_t id = note_id();
  CTickMgr::OnTick(1000);
  pool.UnloadUnusedResource(true);
  pool.UnloadUnusedAssets();  // neither throttled nor throttling
  EXPECT_EQ(pool.m_LastUnloadTime, 1000u);
  for (int i = 0; i < 10; ++i) step();
  EXPECT_TRUE(swept(id));
  pool.UnloadUnusedAssets();
  for (int i = 0; i < 10; ++i) step();
  EXPECT_TRUE(swept(id));
}

TEST_F(InstancePool, ScriptsReachOnePoolUnderBothNamesAndSetItsLimits) {
  start();
  auto r = run(R"(
    local C = Host.VUSK.Engine.CResourceMgr
    C.s_MaxPoolSize = {["assets/res/model/chair.prefab"] = 1}
    return C.Inst == C.m_Inst, C.Inst.m_MaxBatchCount, C.DEFAULT_MAX_POOL_SIZE, C.Inst.m_Root.name
  )");
  EXPECT_TRUE(r[0].as_bool());
  EXPECT_EQ(r[1].as_int(), 32);
  EXPECT_EQ(r[2].as_int(), 0);
  EXPECT_EQ(r[3].as_text(), "ResourcePool");
  EXPECT_EQ(CResourceMgr::s_MaxPoolSize.at(load.Path), 1);
  auto object = pool.Instantiate(load, true, 1);
  LumoManager::m_LuaEnv->state().set_global("object", reflect::Value(object));
  run("Host.VUSK.Engine.CResourceMgr.m_Inst:Destroy(object)");
  step();
  EXPECT_TRUE(object.alive());
  EXPECT_EQ(pool.Instantiate(load, true, 1), object);
}

}  // namespace

// The effect pool over bundles the real packer builds: the pooled paths the main script lists,
// parking and reuse, the memory of the ten instances touched last, and the template references that
// instances hold.
#include <gtest/gtest.h>

#include "base/zip.h"
#include "engine/assets/async_operation.h"
#include "engine/canvas/canvas.h"
#include "engine/log/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "fx/c_effect_mgr.h"
#include "host/logging/d.h"
#include "host/lua/lumo_manager.h"
#include "resource/effect_pool_manager.h"
#include "resource/resource_manager.h"
#include "script/runtime.h"
#include "support/held_resources.h"
#include "support/package.h"

namespace {

using RoviraDezeri::Engine::ResourceManager;
using RoviraDezeri::Engine::ResourceOwner;
using VUSK::Engine::CEffectMgr;
using VUSK::Engine::Common::LumoManager;
using Instance = reflect::Ref<engine::SceneObject>;

constexpr const char* kSpark = "fx/ui/prefab/spark.prefab";
constexpr const char* kGlow = "fx/ui/prefab/glow.prefab";
constexpr const char* kSmoke = "fx/ui/prefab/smoke.prefab";
constexpr const char* kSpin = "fx/ui/prefab/taizhongyangxuanzhuan_you_hong.prefab";  // never pooled
constexpr const char* kCountdown = "fx/ui/prefab/daojishi.prefab";                   // never listed
constexpr const char* kBundle = "assets/res/fx/ui/prefab.assetbundle";

// The main script as the archive serves it.
base::ZipReader archive_with_main(const std::string& text) {
  auto writer = base::ZipWriter::to_memory();
  base::Bytes stored(text.begin(), text.end());
  script::tolua_scramble(stored.data(), stored.size());
  writer.add("assets/scripts/game/lua/mainframe/dazmain.bytes", stored);
  return base::ZipReader::open_memory(writer.finish());
}

struct EffectPool : ::testing::Test {
  engine::ManualClock clock;
  engine::Time time{clock};
  engine::Current<engine::Time>::Scope use_time{time};
  engine::World world;
  test_support::HeldResources leftovers;  // given back before the world goes
  std::vector<engine::LogEntry> logged;
  engine::Log::Handler previous = engine::Log::handler();
  EffectPoolManager& pool = EffectPoolManager::Instance();
  ResourceManager& resources = ResourceManager::Instance();

  EffectPool() {
    engine::Log::set_handler([this](const engine::LogEntry& e) { logged.push_back(e); });
    engine::set_background_runner([](std::function<void()> job) { job(); });
    test_support::PackagedContent content;
    for (const char* name : {"Spark", "Glow", "Smoke", "taizhongyangxuanzhuan_you_hong", "daojishi"})
      content.put(
          std::string("assets/Res/Fx/UI/Prefab/") + name + ".prefab",
          std::string(R"({"name": ")") + name +
              R"(", "children": [{"name": "Core", "rect": {}, "components": [{"type": "Canvas"}]}]})");
    content.install();
    auto root = world.create_object("Effect");
    engine::DontDestroyOnLoad(root.get());
    CEffectMgr::Inst().m_Root = root;
    LumoManager::CreateLuaEnv();
    LumoManager::RegisterCFunction();  // the Host tree
  }
  // The pool lives for the process: what a test parks or lists is let go when it ends.
  const std::unordered_set<std::string> pooled = pool._poolSets;
  const std::unordered_set<std::string> never_lru = pool._lruBlackList;
  const bool caching = pool.Enable_CACHE;
  ~EffectPool() override {
    pool.ClearPoolEffect();
    pool._instancePathDict.clear();
    pool._instanceAssetDict.clear();
    pool._assetInstanceCacheDict.clear();
    pool._instanceOwnerDict.clear();
    pool._lruCache.reset();
    pool._poolSets = pooled;
    pool._lruBlackList = never_lru;
    pool.Enable_CACHE = caching;
    LumoManager::DisposeLuaEnv();
    LumoManager::set_LuaZipArchive(std::nullopt);
    engine::set_background_runner({});
    engine::Log::set_handler(previous);
  }

  /// The main script runs, as start-up runs it; the pool then reads the pooled paths.
  void run_main(const std::string& text) {
    LumoManager::set_LuaZipArchive(archive_with_main(text));
    LumoManager::RunLuaScript_DoFile();
  }
  reflect::ValueList run(const std::string& code) { return LumoManager::DoLuaScript(code); }
  void pool_paths(std::initializer_list<const char*> paths) {
    std::string table = "GameSetting_ResPreLoad = {";
    for (const char* path : paths) table += std::string("{Fxpath = '") + path + "'},";
    run_main(table + "}");
  }
  void frame() {
    clock.advance(0.02);
    world.frame(0.02);
  }
  EffectPoolManager::SpawnPromise request(const char* path, const ResourceOwner& owner) {
    auto promise = pool.New_SpawnEffect(path, owner);
    for (int i = 0; i < 20 && promise->State() == PromiseState::Pending; ++i) frame();
    return promise;
  }
  Instance spawn(const char* path, const ResourceOwner& owner) {
    auto promise = request(path, owner);
    EXPECT_EQ(promise->State(), PromiseState::Resolved) << path;
    return promise->ResolveValue();
  }
  /// The template references the owner holds.
  size_t held(const ResourceOwner& owner) const {
    const auto* data = resources.FindOwner(owner);
    return data ? data->list.size() : 0;
  }
  bool parked(const Instance& instance) const {
    return !instance->activeSelf() &&
           instance->transform().parent_object() == CEffectMgr::Inst().m_Root.get();
  }
  size_t errors() const {
    return std::count_if(logged.begin(), logged.end(),
                         [](const auto& e) { return e.type == engine::LogType::Error; });
  }
};

TEST_F(EffectPool, TheMainScriptListsThePooledPathsAndScriptsEditTheLists) {
  EXPECT_FALSE(pool.IsPoolable(kSpark));  // nothing is pooled before the scripts ran
  run_main(R"(
    GameSetting_ResPreLoad = {
      {Fxpath = "fx/ui/prefab/spark.prefab"}, {Fxpath = "fx/ui/prefab/daojishi.prefab"}, {Fxpath = ""},
      "not a record", {Other = 1}, {Fxpath = 7}, {Fxpath = "fx/ui/prefab/taizhongyangxuanzhuan_you_hong.prefab"},
    }
  )");
  EXPECT_EQ(pool._poolSets, (std::unordered_set<std::string>{kSpark, kSpin}));
  ASSERT_TRUE(pool._lruCache);
  EXPECT_EQ(pool._lruCache->Capacity(), 10);
  EXPECT_TRUE(pool.IsPoolable(kSpark));
  EXPECT_FALSE(pool.IsPoolable(kSpin));
  EXPECT_FALSE(pool.IsPoolable(kCountdown));

  run(R"(
    local p = Host.EffectPoolManager.Instance
    p:AddPoolSet("fx/ui/prefab/daojishi.prefab")
    p:AddPoolSet("fx/ui/prefab/glow.prefab")
    p:RemovePoolSet("fx/ui/prefab/glow.prefab")
    p:RemoveLruBlackList("fx/ui/prefab/taizhongyangxuanzhuan_you_hong.prefab")
  )");
  EXPECT_TRUE(pool.IsPoolable(kCountdown));  // the scripts may add what the table may not
  EXPECT_TRUE(pool.IsPoolable(kSpin));
  EXPECT_FALSE(pool.IsPoolable(kGlow));

  // A new black list: the texts under numeric keys, once each.
  run(R"(
    local p = Host.EffectPoolManager.Instance
    p:InitializeLRUBlackList({"fx/ui/prefab/spark.prefab", "fx/ui/prefab/spark.prefab", [9] = "x", named = "y", 5})
    p:AddLruBlackList("fx/ui/prefab/daojishi.prefab")
  )");
  EXPECT_EQ(pool._lruBlackList, (std::unordered_set<std::string>{kSpark, "x", kCountdown}));
  EXPECT_TRUE(pool.IsPoolable(kSpin));
  run("Host.EffectPoolManager.Instance.Enable_CACHE = false");
  EXPECT_FALSE(pool.IsPoolable(kSpin));
  run("Host.EffectPoolManager.Instance.Enable_CACHE = true");

  // Another start re-reads the table; a missing table pools nothing.
  run("GameSetting_ResPreLoad = nil");
  pool.InitializePoolData();
  EXPECT_TRUE(pool._poolSets.empty());
}

TEST_F(EffectPool, PooledInstancesAreParkedAndHandedOutLastParkedFirst) {
  pool_paths({kSpark});
  const ResourceOwner owner(CEffectMgr::CEffectMgr_OWNER);
  const Instance a = spawn(kSpark, owner), b = spawn(kSpark, owner);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  const auto canvas = a->GetComponentInChildren<engine::Canvas>(true);
  ASSERT_TRUE(canvas);
  canvas->set_enabled(false);  // hidden as the UI hides a window
  EXPECT_EQ(a->name(), "Spark(Clone)");
  EXPECT_TRUE(a->activeSelf());
  EXPECT_EQ(a->transform().parent(), nullptr);
  EXPECT_EQ(held(owner), 2u);

  pool.New_DespawnEffect(a, owner);
  pool.New_DespawnEffect(b, owner);
  pool.New_DespawnEffect(b, owner);  // given back twice: parked once
  frame();
  EXPECT_TRUE(parked(a) && parked(b));
  EXPECT_TRUE(a.alive() && b.alive());
  EXPECT_TRUE(canvas->enabled());  // parked with its canvases on, ready for its next use
  EXPECT_EQ(held(owner), 2u);

  // The template is loaded now: the request settles inside the call.
  auto promise = pool.New_SpawnEffect(kSpark, owner);
  ASSERT_EQ(promise->State(), PromiseState::Resolved);
  EXPECT_EQ(promise->ResolveValue(), b);
  EXPECT_TRUE(b->activeSelf());
  EXPECT_EQ(spawn(kSpark, owner), a);
  const Instance c = spawn(kSpark, owner);
  EXPECT_NE(c, a);
  EXPECT_NE(c, b);
  // A reuse swaps references instead of piling them up: one per instance.
  EXPECT_EQ(held(owner), 3u);
  EXPECT_EQ(errors(), 0u);
}

TEST_F(EffectPool, AReusedInstanceHoldsTheReferenceOfItsLastOwner) {
  pool_paths({kSpark});
  const Instance a = spawn(kSpark, "first");
  pool.New_DespawnEffect(a, "first");
  EXPECT_EQ(spawn(kSpark, "second"), a);
  EXPECT_EQ(held("first"), 0u);
  EXPECT_EQ(held("second"), 1u);
  pool.New_DespawnEffect(a, "second");
  pool.ClearPoolEffect();  // the parked instance is let go with the reference it holds
  frame();
  EXPECT_TRUE(a.destroyed());
  EXPECT_EQ(held("second"), 0u);
  EXPECT_EQ(ResourceManagerAssetBundle::Instance().Find(kBundle), nullptr);
  EXPECT_EQ(errors(), 0u);
}

TEST_F(EffectPool, OtherPathsAreCreatedAndDestroyedEachTime) {
  pool_paths({kSpark, kSpin});  // listed, but on the black list of the memory
  for (const char* path : {kSmoke, kSpin}) {
    const Instance first = spawn(path, "caller");
    EXPECT_EQ(held("caller"), 1u) << path;
    pool.New_DespawnEffect(first, "caller");
    EXPECT_EQ(held("caller"), 0u) << path;
    frame();
    EXPECT_TRUE(first.destroyed()) << path;
    EXPECT_EQ(ResourceManagerAssetBundle::Instance().Find(kBundle), nullptr) << path;
    const Instance second = spawn(path, "caller");
    EXPECT_NE(second, first);
    pool.New_DespawnEffect(second, "caller");
  }
  EXPECT_EQ(pool._lruCache->Count(), 0);
  EXPECT_TRUE(pool._instancePathDict.empty());
  EXPECT_EQ(errors(), 0u);
}

TEST_F(EffectPool, TheEleventhInstanceEvictsTheParkedOneTouchedLongestAgo) {
  pool_paths({kSpark, kGlow});
  std::vector<Instance> sparks;
  for (int i = 0; i < 10; ++i) sparks.push_back(spawn(kSpark, "owner" + std::to_string(i)));
  for (int i = 0; i < 10; ++i) pool.New_DespawnEffect(sparks[i], "owner" + std::to_string(i));
  const Instance glow = spawn(kGlow, "owner10");
  frame();
  EXPECT_TRUE(sparks[0].destroyed());
  EXPECT_EQ(held("owner0"), 0u);
  for (int i = 1; i < 10; ++i) {
    EXPECT_TRUE(sparks[i].alive()) << i;
    EXPECT_EQ(held("owner" + std::to_string(i)), 1u) << i;
  }
  EXPECT_EQ(pool._assetInstanceCacheDict.begin()->second.size(), 9u);
  // The oldest parked spark left; the next reuse is the last one parked.
  EXPECT_EQ(spawn(kSpark, "owner11"), sparks[9]);
  EXPECT_EQ(errors(), 0u);
}

TEST_F(EffectPool, AnInstanceEvictedWhileInUseStaysParkedUntilReused) {
  pool_paths({kSpark, kGlow});
  const Instance spark = spawn(kSpark, "keeper");
  std::vector<Instance> glows;
  for (int i = 0; i < 10; ++i) glows.push_back(spawn(kGlow, "glow"));  // the spark leaves the memory
  frame();
  EXPECT_TRUE(spark.alive());
  EXPECT_EQ(held("keeper"), 1u);

  pool.New_DespawnEffect(spark, "keeper");
  run("Host.EffectPoolManager.Instance:ClearPoolEffect()");  // the glows are in use: nothing goes
  frame();
  EXPECT_TRUE(parked(spark));
  for (const auto& glow : glows) EXPECT_TRUE(glow->activeSelf());
  EXPECT_EQ(held("glow"), 10u);
  EXPECT_EQ(spawn(kSpark, "keeper"), spark);
  EXPECT_EQ(errors(), 0u);
}

TEST_F(EffectPool, RefusedGiveBacksLeaveTheInstanceAlone) {
  pool_paths({kSpark});
  const Instance spark = spawn(kSpark, "caller");
  auto component = world.create_object("Caller")->AddComponent<engine::Component>();
  const ResourceOwner gone(component);
  engine::Destroy(component);
  frame();
  pool.New_DespawnEffect(spark, {});
  pool.New_DespawnEffect(spark, gone);
  pool.New_DespawnEffect({}, "caller");
  EXPECT_TRUE(spark->activeSelf());
  EXPECT_FALSE(parked(spark));
  EXPECT_EQ(held("caller"), 1u);

  // An object the pool did not make is reported and left as it is.
  auto stranger = world.create_object("Stranger");
  pool.New_DespawnEffect(stranger, "caller");
  frame();
  EXPECT_TRUE(stranger.alive());
  EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [](const auto& e) {
    return e.text.find("New_DespawnEffect not found fxPath, instance: Stranger (SceneObject)") !=
           std::string::npos;
  }));
}

TEST_F(EffectPool, DestroyedInstancesAreNeverHandedOutAndGiveTheirReferenceBack) {
  pool_paths({kSpark});
  const Instance a = spawn(kSpark, "a"), b = spawn(kSpark, "b");
  pool.New_DespawnEffect(a, "a");
  pool.New_DespawnEffect(b, "b");
  engine::Destroy(b);  // parked last, destroyed by someone else
  frame();
  EXPECT_EQ(spawn(kSpark, "c"), a);
  EXPECT_EQ(held("b"), 0u);
  EXPECT_EQ(held("a"), 0u);
  EXPECT_EQ(held("c"), 1u);

  // Destroyed while in use, then given back: nothing is parked, the reference goes.
  engine::Destroy(a);
  frame();
  pool.New_DespawnEffect(a, "c");
  EXPECT_EQ(held("c"), 0u);
  EXPECT_TRUE(pool._instancePathDict.empty());
  pool.ClearPoolEffect();  // both still sit in the memory: leaving it is silent
  EXPECT_EQ(errors(), 0u);
  EXPECT_EQ(ResourceManagerAssetBundle::Instance().Find(kBundle), nullptr);
}

TEST_F(EffectPool, AFailedLoadRejectsTheRequest) {
  pool_paths({kSpark});
  for (const char* path : {"fx/ui/prefab/missing.prefab", "fx/other/none.prefab"}) {
    auto promise = request(path, "caller");
    EXPECT_EQ(promise->State(), PromiseState::Rejected) << path;
  }
  EXPECT_TRUE(pool._instancePathDict.empty());
  // A refused request (no owner) rejects too, and holds nothing.
  EXPECT_EQ(request(kSpark, {})->State(), PromiseState::Rejected);
  EXPECT_TRUE(pool._instancePathDict.empty());
}

}  // namespace

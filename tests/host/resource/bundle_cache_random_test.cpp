// Seeded random gets, cancels and releases by several owners, with handlers that release and get
// again while the cache settles: every request settles once, and nothing stays loaded.
#include <random>

#include "cache_fixture.h"

namespace cache_test {
namespace {

// Fires random gets, releases and frames for four owners at the shared resource manager, and
// counts in one Outcome per get how it settled. Handlers may get or release again while the cache
// is still settling. The test then alternates frames and full releases until no owner holds
// anything, and checks that every request settled once and the bundles are gone. Handlers capture
// this object, so it must outlive its pending requests.
struct RandomRun {
  Cache& cache;
  std::mt19937 random;
  // A deque, because handlers keep references to their Outcome and emplace_back must not move the
  // earlier ones as a vector could.
  std::deque<Outcome> outcomes;
  const std::vector<std::string> paths = {"A/a1.bytes", "A/a2.bytes", "B/b1.bytes", "C/c2.bytes",
                                          "D/d1.bytes", "X/x1.bytes", "X/x2.bytes", "Y/y1.bytes"};
  std::vector<ResourceOwner> owners;
  // Counts handlers running inside handlers, which happens when a get is served at once from a
  // loaded asset.
  int depth = 0;

  RandomRun(Cache& c, unsigned seed, const reflect::Ref<reflect::Object>& object) : cache(c), random(seed) {
    owners = {ResourceOwner("o1"), ResourceOwner("o2"), ResourceOwner("o3"), ResourceOwner(object)};
  }

  int pick(size_t n) { return std::uniform_int_distribution<int>(0, static_cast<int>(n) - 1)(random); }
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; }

  void get(const ResourceOwner& owner) {
    const std::string& path = paths[pick(paths.size())];
    Outcome& outcome = outcomes.emplace_back();
    auto& resources = ResourceManager::Instance();
    // The owner is captured by value because the handler may run long after get() has returned.
    const auto react = [this, owner] {
      if (depth > 3) return;  // handlers inside handlers, but not without end
      ++depth;
      if (chance(0.3)) get(owner);
      if (chance(0.3)) release(owner);
      --depth;
    };
    const auto count = [&outcome](PromiseFailure failure) {
      ++(RoviraDezeri::Engine::IsResourceCancel(failure) ? outcome.cancelled : outcome.rejected);
    };
    if (chance(0.1)) {  // a kind the asset is not: rejected
      resources.GetAsset<engine::Texture2D>(path, owner)
          ->OnPromiseEvent(
              [&outcome, react](const reflect::Ref<engine::Texture2D>&) { ++outcome.resolved, react(); },
              [count, react](PromiseFailure f) { count(f), react(); });
    } else {
      resources.GetAsset<engine::TextAsset>(path, owner)
          ->OnPromiseEvent(
              [&outcome, react](const reflect::Ref<engine::TextAsset>&) { ++outcome.resolved, react(); },
              [count, react](PromiseFailure f) { count(f), react(); });
    }
  }

  void release(const ResourceOwner& owner) {
    const auto* held = ResourceManager::Instance().FindOwner(owner);
    if (!held) return;
    // The path is copied, since the release may change the list it came from.
    const std::string path = held->list[pick(held->list.size())].first;
    ResourceManager::Instance().DestroyOrCancelAsset(path, owner);
  }

  // Of ten equally likely draws, 0 to 3 get, 4 to 6 release one path, 7 releases all of an
  // owner's, and 8 and 9 run a frame.
  void step() {
    const ResourceOwner& owner = owners[pick(owners.size())];
    const int what = pick(10);
    if (what < 4) {
      get(owner);
    } else if (what < 7) {
      release(owner);
    } else if (what < 8) {
      ResourceManager::Instance().DestroyOrCancelAllAsset(owner);
    } else {
      cache.frame();
    }
  }
};

TEST_F(Cache, RandomGetsCancelsAndReleasesSettleEveryRequestOnceAndUnloadEverything) {
  const auto object = reflect::make<engine::TextAsset>(base::Bytes{});
  for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    RandomRun run(*this, seed, object);
    for (int i = 0; i < 400; ++i) run.step();
    // Let go of everything, again while handlers still ask for more.
    const auto holding = [&] {
      return std::any_of(run.owners.begin(), run.owners.end(),
                         [](const auto& o) { return ResourceManager::Instance().FindOwner(o) != nullptr; });
    };
    // Frames come first so that loads can finish. Their handlers may ask again, so releasing
    // repeats while an owner still holds something, up to 50 rounds.
    for (int round = 0; round < 50 && (round == 0 || holding()); ++round) {
      frames(12);
      for (const auto& owner : run.owners) ResourceManager::Instance().DestroyOrCancelAllAsset(owner);
    }
    // A bundle released while loading is unloaded only after its load ends, which takes more
    // frames.
    frames(12);
    ASSERT_FALSE(holding());

    for (size_t i = 0; i < run.outcomes.size(); ++i)
      ASSERT_EQ(run.outcomes[i].settled(), 1) << "seed " << seed << ", request " << i;
    EXPECT_EQ(ResourceManagerAssetBundle::Instance().EntryCount(), 0u) << "seed " << seed;
    for (const auto& b : engine::AssetBundle::GetAllLoadedAssetBundles())
      EXPECT_TRUE(b->name() == "assetbundles" || b->name().find("assetbundleroutedata") != std::string::npos)
          << "seed " << seed << " left " << b->name();
    // About 160 of 400 steps are gets, so a count of 100 or less would mean the run hardly tested
    // anything.
    EXPECT_GT(run.outcomes.size(), 100u);
  }
}

}  // namespace
}  // namespace cache_test

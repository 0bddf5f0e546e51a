// The bundle cache through the resource manager: references per owner and dependency, gets that
// wait and gets that share, releases that cancel, and unloading of whatever became free.
#include "cache_fixture.h"

namespace cache_test {
namespace {

TEST_F(Cache, AGetHoldsItsDependenciesAndTheLastReleaseUnloadsThemAll) {
  auto& resources = ResourceManager::Instance();
  Outcome first, second;
  watch(resources.GetAsset<engine::TextAsset>("A/a1.bytes", "one"), first);
  watch(resources.GetAsset<engine::TextAsset>("a/A1.bytes", "two"), second);
  EXPECT_EQ(first.settled(), 0);  // never inside the call
  frames(10);
  EXPECT_EQ(first.text, "a1");
  EXPECT_EQ(second.text, "a1");
  for (const char* folder : {"a", "b", "c"}) EXPECT_EQ(references(folder), 2u) << folder;
  EXPECT_TRUE(entry("b")->_childSet.contains(entry("a")));
  EXPECT_TRUE(entry("c")->_childSet.contains(entry("a")));

  // Ids are distinct across the bundle and its dependencies.
  std::set<int32_t> ids;
  for (const auto& [name, refs] : ResourceManagerAssetBundle::Instance().GetReferenceDict())
    for (const auto& r : refs) ids.insert(r.id);
  EXPECT_EQ(ids.size(), 6u);

  resources.DestroyOrCancelAsset("Assets/Res/A/a1.bytes", "one");
  for (const char* folder : {"a", "b", "c"}) EXPECT_EQ(references(folder), 1u) << folder;
  resources.DestroyOrCancelAsset("A/a1.bytes", "two");
  for (const char* folder : {"a", "b", "c"}) EXPECT_EQ(entry(folder), nullptr) << folder;
  EXPECT_FALSE(engine::AssetBundle::FindLoaded(bundle("a")));
  EXPECT_EQ(resources.FindOwner("one"), nullptr);
}

TEST_F(Cache, ALoadedAssetIsServedAtOnceFromOneSharedPromise) {
  auto& resources = ResourceManager::Instance();
  Outcome loaded;
  watch(resources.GetAsset<engine::TextAsset>("A/a1.bytes", "one"), loaded);
  frames(10);
  auto again = resources.GetAsset<engine::TextAsset>("A/a1.bytes", "two");
  EXPECT_EQ(again, resources.GetAsset<engine::TextAsset>("A/a1.bytes", "two"));
  Outcome at_once;
  watch(again, at_once);
  EXPECT_EQ(at_once.text, "a1");
  EXPECT_EQ(references("a"), 3u);
  EXPECT_EQ(references("b"), 3u);
  resources.DestroyOrCancelAllAsset("two");  // releases both of its gets
  EXPECT_EQ(references("a"), 1u);
  // A second release logs on both levels and changes nothing.
  resources.DestroyOrCancelAsset("A/a1.bytes", "two");
  EXPECT_TRUE(logged("RemoveReference unloaded asset, please check path: assets/res/a/a1.bytes, owner: two"));
  EXPECT_TRUE(logged("Destroy NO refs assetBundle: assets/res/a.assetbundle, owner: two"));
  EXPECT_EQ(references("a"), 1u);
}

TEST_F(Cache, AReleaseWhileLoadingCancelsThatPathsOwnRequest) {
  auto& resources = ResourceManager::Instance();
  Outcome x, y, again;
  watch(resources.GetAsset<engine::TextAsset>("A/a1.bytes", "one"), x);
  watch(resources.GetAsset<engine::TextAsset>("A/a2.bytes", "one"), y);
  watch(resources.GetAsset<engine::TextAsset>("A/a2.bytes", "one"), again);
  resources.DestroyOrCancelAsset("A/a2.bytes", "one");
  frames(10);
  EXPECT_EQ(x.text, "a1");  // another asset's request of the same bundle is not touched
  EXPECT_EQ(y.cancelled, 1);
  EXPECT_NE(y.failure.find(
                "Load AssetBundle done but all refs destroyed assetBundleName: assets/res/a.assetbundle"),
            std::string::npos);
  EXPECT_EQ(again.text, "a2");  // the path's older request was the one cancelled
  EXPECT_EQ(references("a"), 2u);
}

TEST_F(Cache, AnOnlyGetReleasedWhileLoadingUnloadsEverythingOnceTheLoadEnds) {
  auto& resources = ResourceManager::Instance();
  Outcome outcome;
  watch(resources.GetAsset<engine::TextAsset>("A/a1.bytes", "one"), outcome);
  // The callback form calls nothing for a cancellation.
  int calls = 0;
  resources.GetAsset<engine::TextAsset>("A/a2.bytes", "two",
                                        [&](const reflect::Ref<engine::TextAsset>&) { ++calls; });
  resources.DestroyOrCancelAsset("A/a1.bytes", "one");
  resources.DestroyOrCancelAsset("A/a2.bytes", "two");
  EXPECT_NE(entry("a"), nullptr);  // still loading
  EXPECT_NE(entry("b"), nullptr);  // a loading bundle's dependency stays
  frames(10);
  EXPECT_EQ(outcome.cancelled, 1);
  EXPECT_EQ(calls, 0);
  for (const char* folder : {"a", "b", "c"}) EXPECT_EQ(entry(folder), nullptr) << folder;
  EXPECT_EQ(log.count(engine::LogType::Exception), 0u);
}

TEST_F(Cache, AMissingDependencyFailsItsOwnGetsOnly) {
  auto& resources = ResourceManager::Instance();
  auto& cache = ResourceManagerAssetBundle::Instance();
  Outcome d, gone, later;
  watch(resources.GetAsset<engine::TextAsset>("D/d1.bytes", "one"), d);
  watch(cache.GetAssetBundle("assets/res/gone.assetbundle", "one"), gone);
  frames(10);
  EXPECT_EQ(d.text, "d1");
  EXPECT_EQ(gone.rejected, 1);
  EXPECT_NE(gone.failure.find("Failed to load AssetBundle, assetBundleName: assets/res/gone.assetbundle"),
            std::string::npos);
  watch(cache.GetAssetBundle("assets/res/gone.assetbundle", "one"), later);
  EXPECT_EQ(later.failure, "assetBundle == null, assetBundleName: assets/res/gone.assetbundle");
  // The failed entry keeps its references until they are released.
  EXPECT_EQ(references("gone"), 3u);
  resources.DestroyOrCancelAsset("D/d1.bytes", "one");
  cache.DestroyAssetBundle("assets/res/gone", "one", false);  // an asset path: unlisted, its own bundle
  cache.DestroyAssetBundle("assets/res/gone", "one", false);  // an asset path: unlisted, its own bundle
  EXPECT_EQ(cache.EntryCount(), 0u);
}

TEST_F(Cache, CyclicDependenciesUnloadWhenTheLastHolderLetsGo) {
  auto& resources = ResourceManager::Instance();
  Outcome x, y;
  watch(resources.GetAsset<engine::TextAsset>("X/x1.bytes", "one"), x);
  frames(10);
  watch(resources.GetAsset<engine::TextAsset>("Y/y1.bytes", "two"), y);
  frames(10);
  EXPECT_EQ(x.text, "x1");
  EXPECT_EQ(y.text, "y1");
  resources.DestroyOrCancelAsset("X/x1.bytes", "one");
  EXPECT_NE(entry("x"), nullptr);
  resources.DestroyOrCancelAsset("Y/y1.bytes", "two");
  EXPECT_EQ(entry("x"), nullptr);
  EXPECT_EQ(entry("y"), nullptr);
}

TEST_F(Cache, ReleasesOfWhatIsNotHeldAreLoggedAndChangeNothing) {
  auto& cache = ResourceManagerAssetBundle::Instance();
  cache.DestroyAssetBundle("assets/res/a/a1.bytes", "one", false);
  cache.DestroyAssetBundle("assets/res/a/a1.bytes", "one", true);
  const auto entries = log.entries();
  const std::string text =
      "Destroy Not Loaded AssetBundle assetBundleName: assets/res/a.assetbundle owner: one";
  ASSERT_GE(entries.size(), 2u);
  EXPECT_EQ(entries[entries.size() - 2].type, engine::LogType::Error);
  EXPECT_EQ(entries.back().type, engine::LogType::Warning);
  EXPECT_NE(entries.back().text.find(text), std::string::npos);
  EXPECT_EQ(cache.EntryCount(), 0u);
}

TEST_F(Cache, SynchronousGetsLoadAtOnceAndRefuseWhileLoading) {
  auto& resources = ResourceManager::Instance();
  auto sync = resources.GetAssetSync<engine::TextAsset>("A/a1.bytes", "one");
  ASSERT_TRUE(sync);
  EXPECT_EQ(std::string(sync->bytes.begin(), sync->bytes.end()), "a1");
  EXPECT_EQ(references("b"), 1u);
  EXPECT_TRUE(entry("b")->_childSet.contains(entry("a")));
  Outcome cached;
  watch(resources.GetAsset<engine::TextAsset>("A/a1.bytes", "two"), cached);
  EXPECT_EQ(cached.text, "a1");  // served from the record, inside the call

  // An asset of the loaded bundle that nothing loaded yet loads too.
  EXPECT_TRUE(resources.GetAssetSync<engine::TextAsset>("A/a2.bytes", "one"));

  // While an asynchronous load of the asset, or of the bundle, runs, a synchronous get fails.
  Outcome pending;
  watch(resources.GetAsset<engine::TextAsset>("X/x1.bytes", "one"), pending);
  EXPECT_THROW(resources.GetAssetSync<engine::TextAsset>("X/x2.bytes", "one"), base::Failure);
  EXPECT_THROW(resources.GetAssetSync<engine::TextAsset>("Y/y1.bytes", "one"), base::Failure);
  frames(10);
  EXPECT_EQ(pending.text, "x1");
  resources.DestroyOrCancelAllAsset("one");
  resources.DestroyOrCancelAllAsset("two");
  EXPECT_EQ(ResourceManagerAssetBundle::Instance().EntryCount(), 0u);
}

TEST_F(Cache, AnAssetNotInItsBundleRejectsAndStaysRecordedAsMissing) {
  auto& resources = ResourceManager::Instance();
  Outcome first, later, as_text;
  // A text asked as a texture is no asset of that kind.
  watch(resources.GetAsset<engine::Texture2D>("A/a1.bytes", "one"), first);
  frames(10);
  EXPECT_EQ(first.rejected, 1);
  EXPECT_EQ(first.failure.rfind("Fail to LoadBundleAsset asestBundle: ", 0), 0u) << first.failure;
  watch(resources.GetAsset<engine::Texture2D>("A/a1.bytes", "one"), later);
  EXPECT_EQ(later.failure, "asset == null");
  // The same name asked as its own kind is another record, loaded and not left pending.
  watch(resources.GetAsset<engine::TextAsset>("A/a1.bytes", "one"), as_text);
  frames(10);
  EXPECT_EQ(as_text.text, "a1");
}

}  // namespace
}  // namespace cache_test

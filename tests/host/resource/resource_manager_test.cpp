// The resource manager's own rules (paths, redirects, refusals, the logger), damaged bundles, the
// promise pools, and the script interface.
#include "base/file.h"
#include "cache_fixture.h"
#include "host/utilities/utilities.h"
#include "script/state.h"

namespace cache_test {
namespace {

// The cases show the rule: a path that already starts with "assets/" is only lower-cased, so
// "Assets/Other/B.png" gains no "res", while "UI/A.png" gets "assets/res/" put in front. An absent
// path stays absent.
TEST(ResourcePaths, NormaliseToLowerCaseUnderAssetsRes) {
  const struct {
    const char* path;
    const char* normal;
  } cases[] = {{"Assets/Res/UI/A.png", "assets/res/ui/a.png"},
               {"assets/res/ui/a.png", "assets/res/ui/a.png"},
               {"UI/A.png", "assets/res/ui/a.png"},
               {"Assets/Other/B.png", "assets/other/b.png"},
               {"Assets/checksum.asset", "assets/checksum.asset"}};
  auto& resources = ResourceManager::Instance();
  for (const auto& c : cases) EXPECT_EQ(resources.UniformPath(std::string(c.path)), c.normal) << c.path;
  EXPECT_EQ(resources.UniformPath(std::nullopt), std::nullopt);
}

TEST_F(Cache, ARedirectedPathLoadsAndReleasesUnderItsTarget) {
  auto& resources = ResourceManager::Instance();
  resources.RegisterSABRoutePath("assets/res/a/a1.bytes", "assets/res/a/a2.bytes");
  Outcome outcome;
  // The path is normalised before the redirect is looked up: "A/A1.bytes" becomes
  // "assets/res/a/a1.bytes", the form in which the route was registered.
  watch(resources.GetAsset<engine::TextAsset>("A/A1.bytes", "one"), outcome);
  frames(10);
  EXPECT_EQ(outcome.text, "a2");
  ASSERT_NE(resources.FindOwner("one"), nullptr);
  // The owner's list records the target, not the path that was asked for, so the release below has
  // to name a2.
  EXPECT_EQ(resources.FindOwner("one")->list.at(0).first, "assets/res/a/a2.bytes");
  resources.DestroyOrCancelAsset("assets/res/a/a2.bytes", "one");
  // With its last asset gone the owner's record disappears, and the bundle's entry with it.
  EXPECT_EQ(resources.FindOwner("one"), nullptr);
  EXPECT_EQ(entry("a"), nullptr);
}

TEST_F(Cache, MissingPathsAndOwnersAreRefusedAndOutsideBundleModeEverythingFails) {
  auto& resources = ResourceManager::Instance();
  // The two assertion messages checked below are looked for with this switch on.
  Utilities::EnableNullCheck = true;
  Outcome empty, nobody;
  watch(resources.GetAsset<engine::TextAsset>("", "one"), empty);
  watch(resources.GetAsset<engine::TextAsset>("A/a1.bytes", ResourceOwner()), nobody);
  // A refused request is resolved rather than rejected, so its caller is not left waiting, and it
  // takes no reference.
  EXPECT_EQ(empty.resolved, 1);
  EXPECT_EQ(nobody.resolved, 1);
  EXPECT_TRUE(logged("Assert str IsNull failed"));
  EXPECT_TRUE(logged("Assert obj IsNull failed"));
  EXPECT_EQ(resources.GetReferenceDict().size(), 0u);

  resources.Initialize(false);
  Outcome editor;
  watch(resources.GetAsset<engine::TextAsset>("A/a1.bytes", "one"), editor);
  EXPECT_EQ(editor.failure, "None Editor can't load Asset");
  EXPECT_NE(resources.FindOwner("one"), nullptr);  // recorded all the same
  // The owner was recorded although nothing was loaded, so the release finds no asset to give back
  // and throws.
  EXPECT_THROW(resources.DestroyOrCancelAsset("A/a1.bytes", "one"), base::Failure);
  // The manager is one shared instance, so bundle mode is put back for whatever runs next.
  resources.Initialize(true);
}

TEST_F(Cache, TheLoggerDropsCancellationsAndReportsEverythingElse) {
  // This exception stands for a request whose owner let go before the load ended, which is
  // ordinary and must not fill the log.
  ResourceManager::LogException(std::make_exception_ptr(
      RoviraDezeri::Engine::AssetBundleNoRefException("assets/res/a.assetbundle", "one", 3)));
  EXPECT_EQ(log.count(engine::LogType::Exception), 0u);
  ResourceManager::LogException(std::make_exception_ptr(base::Failure("the disk is on fire")));
  EXPECT_TRUE(logged("the disk is on fire"));
}

TEST_F(Cache, DamagedBundlesRejectTheirGetsAndTheClientGoesOn) {
  const auto file = [&](const char* folder) { return package + "/assetbundles/" + bundle(folder); };
  // The whole file is read before anything is written, so that its first half can be put back as a
  // bundle that breaks off in the middle.
  const base::Bytes whole = base::read_file_bytes(file("b"));
  base::write_file_atomic(file("b"), base::ByteView(whole.data(), whole.size() / 2));  // cut
  base::write_file_atomic(file("c"), std::string_view("PK\3\4 not a bundle at all"));  // garbled
  auto& resources = ResourceManager::Instance();
  Outcome cut, garbled, depends;
  watch(resources.GetAsset<engine::TextAsset>("B/b1.bytes", "one"), cut);
  watch(resources.GetAsset<engine::TextAsset>("C/c1.bytes", "one"), garbled);
  // Bundle a depends on b, which has just been cut, so this request meets a failed dependency
  // while its own file is whole.
  watch(resources.GetAsset<engine::TextAsset>("A/a1.bytes", "one"), depends);
  frames(10);
  EXPECT_EQ(cut.rejected, 1);
  EXPECT_EQ(garbled.rejected, 1);
  // Searching backwards from position 0 can only match at the start, so this checks that the
  // message begins with the text.
  EXPECT_EQ(cut.failure.rfind("Failed to load AssetBundle, assetBundleName: assets/res/b.assetbundle", 0),
            0u);
  EXPECT_EQ(depends.text, "a1");  // a bundle whose dependencies failed still loads
  // The two failed requests are still held by "one"; after this call their entries must be gone
  // along with the good one.
  resources.DestroyOrCancelAllAsset("one");
  EXPECT_EQ(ResourceManagerAssetBundle::Instance().EntryCount(), 0u);
}

TEST_F(Cache, ScriptsReleaseByOwnerAndListTheReferences) {
  auto& resources = ResourceManager::Instance();
  // Any object can be an owner. Only its identity matters here, so an empty text asset will do.
  const auto holder = reflect::make<engine::TextAsset>(base::Bytes{});
  Outcome by_name, by_object;
  watch(resources.GetAsset<engine::TextAsset>("A/a1.bytes", "lobby"), by_name);
  watch(resources.GetAsset<engine::TextAsset>("B/b1.bytes", holder), by_object);
  frames(10);
  script::ScriptState state;
  // The script receives the same object that made the request, so it can compare it with a listed
  // owner and release in its name.
  state.set_global("holder", reflect::Value(reflect::Ref<reflect::Object>(holder)));
  // The references are fetched before the two releases, but the id of bundle a is read after them,
  // in the return line. That it is still there shows the script holds a snapshot, not a live view.
  const auto r = state.run(R"(
    local rm = Host.ResourceManager.Instance
    local refs = rm:GetReferenceDict()
    local owners = {}
    for _, ref in ipairs(refs["assets/res/b.assetbundle"]) do owners[#owners + 1] = ref.owner end
    rm:DestroyOrCancelAllAsset("lobby")
    rm:DestroyOrCancelAsset("B/b1.bytes", holder)
    return rm:IsUseBundle(), #owners, owners[1], owners[2] == holder, refs["assets/res/a.assetbundle"][1].id > 0
  )");
  EXPECT_TRUE(r[0].as_bool());
  EXPECT_EQ(r[1].as_int(), 2);  // "lobby" holds b through a, the holder holds it itself
  EXPECT_EQ(r[2].as_text(), "lobby");
  EXPECT_TRUE(r[3].as_bool());
  EXPECT_TRUE(r[4].as_bool());
  // Bundle b needed both releases: "lobby" held it by way of a, and the holder held it directly.
  EXPECT_EQ(ResourceManagerAssetBundle::Instance().EntryCount(), 0u);

  // The manager's methods are replaceable, for native callers too.
  state.run(R"(bridge.hotfix(Host.ResourceManager, "IsUseBundle", function() return false end))");
  EXPECT_FALSE(resources.IsUseBundle());
  state.run(R"(bridge.hotfix(Host.ResourceManager, "IsUseBundle", nil))");  // it would outlive the state
}

// Its base class has a pool, but the lookup goes by the exact type, so this one is refused.
struct Ornament : engine::Sprite {};

TEST(PromisePools, ReuseGivenBackPromisesOfExactlyTheirKind) {
  auto& pools = PromiseCacheManager::Instance();
  auto first = pools.Get<engine::Texture2D>();
  // The id is copied now because first and again turn out to be the same object, whose id changes
  // when it is handed out anew.
  const int32_t id = first->Id();
  // Only a settled promise can be given back, hence the empty result before the return.
  first->Resolve({});
  pools.Return<engine::Texture2D>(first);
  auto again = pools.Get<engine::Texture2D>();
  EXPECT_EQ(again.get(), first.get());
  EXPECT_EQ(again->State(), PromiseState::Pending);
  // A fresh id for each use tells the new request from the earlier one on the same object.
  EXPECT_GT(again->Id(), id);

  // A pending promise is refused and not kept; a type derived from a pooled kind has no pool.
  EXPECT_THROW(pools.Return<engine::Texture2D>(again), base::Failure);
  // Had the refused promise been kept, this call would hand it to a second user while the first
  // still waits on it.
  EXPECT_NE(pools.Get<engine::Texture2D>().get(), again.get());
  try {
    pools.Get<Ornament>();
    // Reached only if the call above did not throw.
    ADD_FAILURE();
  } catch (const base::Failure& failure) {
    // The message is checked in two pieces, because how a type's full name is spelled depends on
    // the compiler.
    EXPECT_NE(std::string(failure.what()).find("UnSupport type: "), std::string::npos);
    EXPECT_NE(std::string(failure.what()).find("Ornament"), std::string::npos);
  }
  // An empty wrapper names no kind of promise, so there is no pool to return it to.
  EXPECT_THROW(pools.TryReturnPromise(AnyAssetPromise()), base::Failure);

  // Given back without its static type, it reaches its own pool.
  auto sprite = pools.Get<engine::Sprite>();
  // Rejection settles a promise just as a result does, so it may go back to its pool.
  sprite->Reject(std::make_exception_ptr(base::Failure("x")));
  pools.TryReturnPromise(AnyAssetPromise::of<engine::Sprite>(sprite));
  EXPECT_EQ(pools.Get<engine::Sprite>().get(), sprite.get());
}

}  // namespace
}  // namespace cache_test

// The loader-backed asset cache: one load per path, waiting and shared requests, cancellations of
// released requests, and destruction by the loader once nobody holds the asset.
#include <gtest/gtest.h>

#include <vector>

#include "../../engine_core/support.h"
#include "engine/assets/texture.h"
#include "resource/resource_manager.h"
#include "resource/resource_manager_asset.h"
#include "support/held_resources.h"

namespace {

using reflect::Ref;
using RoviraDezeri::Engine::EditorAssetNoRefException;
using RoviraDezeri::Engine::ResourceOwner;
using Texture = engine::Texture2D;

/// Loads that end when the test says so.
class HandLoader final : public IResourceLoader {
 public:
  // Nothing is loaded here. The call is noted and the caller kept, so a test can release or add
  // requests before it ends the load with finish or fail.
  void BrandNewLoadAsset(const std::string& path, const reflect::Value& param,
                         IResourceLoadFinish& caller) override {
    starts.push_back(path);
    params.push_back(param);
    caller_ = &caller;
  }
  // Shares the starts list with the asynchronous road but returns its texture at once, without
  // reporting to any caller.
  Ref<reflect::Object> BrandNewLoadAssetSync(const std::string& path, const reflect::Value&) override {
    starts.push_back(path);
    return reflect::make<Texture>(1, 1);
  }
  // The list keeps a reference, so a test can still compare the object after the cache has let it
  // go.
  void DestroyAsset(const Ref<reflect::Object>& asset) override { destroyed.push_back(asset); }

  // An asynchronous load must have started first, since caller_ is null until then. Waiting
  // handlers run inside the report, before the texture is returned. Each call makes a new texture,
  // so finding the same object later proves that no second load took place.
  Ref<Texture> finish(const std::string& path) {
    auto texture = reflect::make<Texture>(2, 2);
    caller_->OnResourceLoadFinish(path, texture, nullptr);
    return texture;
  }
  // A failure is reported as an empty asset together with the exception.
  void fail(const std::string& path, const std::string& why) {
    caller_->OnResourceLoadFinish(path, {},
                                  std::make_exception_ptr(RoviraDezeri::Engine::WWWAssetException(why)));
  }

  std::vector<std::string> starts;
  std::vector<reflect::Value> params;
  std::vector<Ref<reflect::Object>> destroyed;

 private:
  // Not owned, and overwritten by each asynchronous start. One pointer is enough because every
  // load in these tests comes from the same cache.
  IResourceLoadFinish* caller_ = nullptr;
};

/// What one request heard.
struct Outcome {
  // While settled is false neither handler has run. The flag cancelled separates a released
  // request from a load that failed.
  Ref<Texture> texture;
  std::string failure;
  bool cancelled = false;
  bool settled = false;
};

// Members are destroyed in reverse order, so leftovers goes before loader. The cache is one shared
// instance that outlives the fixture, and each test keeps to paths of its own.
struct LoaderAssets : ::testing::Test {
  core_test::LogCapture log;
  HandLoader loader;
  test_support::HeldResources leftovers;  // given back while the loader that made them lives
  ResourceManagerAsset& cache = ResourceManagerAsset::Instance();
  std::vector<std::shared_ptr<Outcome>> outcomes;

  // The handlers hold the outcome by shared pointer, as they may run long after this returns. On a
  // promise already settled they run before it returns.
  std::shared_ptr<Outcome> get(const std::string& path, const ResourceOwner& owner,
                               IResourceLoader* by = nullptr) {
    auto outcome = std::make_shared<Outcome>();
    cache.GetAsset<Texture>(by ? *by : loader, path, owner, reflect::Value("event"))
        ->OnPromiseEvent(
            [outcome](const Ref<Texture>& t) {
              outcome->settled = true;
              outcome->texture = t;
            },
            [outcome](PromiseFailure f) {
              outcome->settled = true;
              try {
                // Rethrowing is the way to learn the type inside an exception pointer. The
                // cancellation type is tried before the general one, so that the flag gets set.
                std::rethrow_exception(f);
              } catch (const EditorAssetNoRefException& e) {
                outcome->cancelled = true;
                outcome->failure = e.what();
              } catch (const std::exception& e) {
                outcome->failure = e.what();
              }
            });
    outcomes.push_back(outcome);
    return outcome;
  }
  bool logged(const std::string& text) {
    for (const auto& e : log.entries())
      if (e.text.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(LoaderAssets, OneLoadServesEveryOwnerAndLivesUntilTheLastRelease) {
  auto a = get("http://x/a.png", "A");
  auto b = get("http://x/a.png", "B");
  // The second request joined the load already under way.
  EXPECT_EQ(loader.starts.size(), 1u);
  EXPECT_EQ(loader.params[0].as_text(), "event");
  EXPECT_FALSE(a->settled);
  auto texture = loader.finish("http://x/a.png");
  EXPECT_EQ(a->texture, texture);
  EXPECT_EQ(b->texture, texture);
  auto later = get("http://x/a.png", "C");  // the shared, settled promise
  EXPECT_EQ(later->texture, texture);
  // Each get adds one reference: A, B and C make three.
  EXPECT_EQ(cache.GetReferenceDict()["http://x/a.png"].size(), 3u);
  cache.DestroyAsset("http://x/a.png", "A", false);
  cache.DestroyAsset("http://x/a.png", "C", false);
  EXPECT_TRUE(loader.destroyed.empty());
  // The releases take the count from 3 to 2, 1 and 0, in another order than the requests came;
  // only the last one reaches the loader.
  cache.DestroyAsset("http://x/a.png", "B", false);
  ASSERT_EQ(loader.destroyed.size(), 1u);
  EXPECT_EQ(loader.destroyed[0], Ref<reflect::Object>(texture));
  EXPECT_FALSE(cache.Find("http://x/a.png"));
  EXPECT_FALSE(cache.GetReferenceDict().contains("http://x/a.png"));
}

TEST_F(LoaderAssets, ReleasedRequestsAreCancelledOldestFirst) {
  auto first = get("http://x/b.png", "A");
  auto second = get("http://x/b.png", "A");
  cache.DestroyAsset("http://x/b.png", "A", false);  // the older id goes
  auto texture = loader.finish("http://x/b.png");
  EXPECT_TRUE(first->cancelled);
  EXPECT_NE(first->failure.find("Load Assets done but ALL refs destroyed path: http://x/b.png, owner: A"),
            std::string::npos);
  // Two requests by one owner are two references, and a release takes away just one, so the second
  // request still gets its texture.
  EXPECT_EQ(second->texture, texture);

  auto alone = get("http://x/c.png", "A");
  cache.DestroyAsset("http://x/c.png", "A", false);
  EXPECT_TRUE(cache.Find("http://x/c.png"));  // stays until the loader reports
  auto dropped = loader.finish("http://x/c.png");
  EXPECT_TRUE(alone->cancelled);
  // The count is 1 because the texture of b.png is still held by its second request; only the one
  // of c.png was handed back.
  ASSERT_EQ(loader.destroyed.size(), 1u);  // handed back at once
  EXPECT_EQ(loader.destroyed[0], Ref<reflect::Object>(dropped));
  EXPECT_FALSE(cache.Find("http://x/c.png"));
}

TEST_F(LoaderAssets, AFailedPathFailsItsHoldersAndLoadsAfreshOnceReleased) {
  auto a = get("http://x/d.png", "A");
  loader.fail("http://x/d.png", "404");
  // A holder that was waiting hears the loader's own reason.
  EXPECT_EQ(a->failure, "404");
  auto b = get("http://x/d.png", "B");
  // The failed entry stays in the cache, so a later request is refused at once, with a general
  // message instead of "404" and without a new attempt.
  EXPECT_EQ(b->failure, "asset == null");
  EXPECT_EQ(loader.starts.size(), 1u);
  // Failed requests hold references too: both A and B must release before the path is forgotten
  // and can be loaded again.
  cache.DestroyAsset("http://x/d.png", "A", false);
  cache.DestroyAsset("http://x/d.png", "B", false);
  EXPECT_FALSE(cache.Find("http://x/d.png"));
  get("http://x/d.png", "A");
  EXPECT_EQ(loader.starts.size(), 2u);
}

TEST_F(LoaderAssets, HandlersMayReleaseAndGetThePathBeingSettled) {
  auto& c = cache;
  std::shared_ptr<Outcome> again;
  // The first holder lets go inside its handler, and asks again; the second holder's request was
  // released by the first one's handler before its turn.
  cache.GetAsset<Texture>(loader, "http://x/e.png", "A", {})
      ->OnPromiseEvent(
          [&](const Ref<Texture>&) {
            // Inside this handler the path goes from two holders to none and then back to one, all
            // while the cache is still settling its promises.
            c.DestroyAsset("http://x/e.png", "A", false);
            c.DestroyAsset("http://x/e.png", "B", false);
            again = get("http://x/e.png", "A");
          },
          [](PromiseFailure) { FAIL(); });
  auto b = get("http://x/e.png", "B");
  auto texture = loader.finish("http://x/e.png");
  // B is judged when its turn comes, not when the load ended, so a release made by an earlier
  // handler still counts.
  EXPECT_TRUE(b->cancelled);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->texture, texture);
  // The count touched zero during settling, but the new request took hold before the handler
  // returned, so the asset was kept.
  EXPECT_TRUE(loader.destroyed.empty());
  cache.DestroyAsset("http://x/e.png", "A", false);
  EXPECT_EQ(loader.destroyed.size(), 1u);
}

TEST_F(LoaderAssets, ComplaintsAndOtherRoads) {
  cache.OnResourceLoadFinish("http://x/unknown.png", reflect::make<Texture>(1, 1), nullptr);
  EXPECT_TRUE(logged("OnBrandNewLoadAsset not found: http://x/unknown.png"));
  // The last argument decides what an unknown path does: false throws, true lets the call pass.
  EXPECT_THROW(cache.DestroyAsset("http://x/unknown.png", "A", false), base::Failure);
  EXPECT_NO_THROW(cache.DestroyAsset("http://x/unknown.png", "A", true));
  EXPECT_EQ(log.count(engine::LogType::Warning), 1u);

  get("http://x/f.png", "A");
  HandLoader other;
  get("http://x/f.png", "B", &other);  // the first loader serves the path
  EXPECT_TRUE(other.starts.empty());
  // A synchronous request cannot join a load that is still under way and is refused with an
  // exception.
  EXPECT_THROW(cache.GetAssetSync<Texture>(loader, "http://x/f.png", "C", {}), base::Failure);
  // A release by an owner without a reference is logged, not thrown.
  cache.DestroyAsset("http://x/f.png", "Nobody", false);
  EXPECT_TRUE(logged("Destroy NO refs assetBundle: http://x/f.png, owner: Nobody"));
  loader.finish("http://x/f.png");

  auto sync = cache.GetAssetSync<Texture>(loader, "http://x/g.png", "A", {});
  ASSERT_TRUE(sync);
  auto after = get("http://x/g.png", "B");
  // The synchronous load filled the same cache entry, so an asynchronous request shares its
  // texture.
  EXPECT_EQ(after->texture, sync);
  EXPECT_EQ(loader.starts.back(), "http://x/g.png");

  // Outside bundle mode the facade lists these references.
  EXPECT_EQ(RoviraDezeri::Engine::ResourceManager::Instance().GetReferenceDict()["http://x/g.png"].size(),
            2u);
}

}  // namespace

#pragma once
// Bundles packed by the real packer, a hand-written manifest for the dependency shapes a test needs,
// and frames with the background work run by hand between them.
#include <gtest/gtest.h>

#include <string>

#include "../../engine_core/support.h"
#include "engine/assets/asset_bundle.h"
#include "engine/assets/text_asset.h"
#include "engine/assets/texture.h"
#include "engine/scene/world.h"
#include "resource/asset_bundle_cache.h"
#include "resource/resource_manager.h"
#include "support/frame_driver.h"
#include "support/held_resources.h"
#include "support/package.h"

namespace cache_test {

using RoviraDezeri::Engine::ResourceManager;
using RoviraDezeri::Engine::ResourceOwner;

inline std::string bundle(const std::string& folder) { return "assets/res/" + folder + ".assetbundle"; }
inline std::string asset(const std::string& folder, const std::string& name) {
  return "assets/res/" + folder + "/" + name + ".bytes";
}

/// Folders a to d, x and y, each one bundle holding "<folder>1.bytes" and "<folder>2.bytes". a
/// needs b and c; x and y need each other; d needs "gone", which has no file.
struct Cache : ::testing::Test {
  core_test::LogCapture log;
  engine::World world;
  test_support::HeldResources leftovers;  // given back before the world goes
  std::string package;
  test_support::FrameDriver driver{world, nullptr};

  Cache() {
    test_support::PackagedContent content;
    for (const char* folder : {"a", "b", "c", "d", "x", "y"})
      for (const char* n : {"1", "2"})
        content.put(std::string("assets/Res/") + folder + "/" + folder + n + ".bytes",
                    std::string(folder) + n);
    package = content.install().string();
    auto& cache = ResourceManagerAssetBundle::Instance();
    cache.Initialize(engine::AssetBundleManifest::parse(R"({"bundles": [
        {"name": "assets/res/b.assetbundle", "dependencies": []},
        {"name": "assets/res/c.assetbundle", "dependencies": []},
        {"name": "assets/res/a.assetbundle", "dependencies": ["assets/res/b.assetbundle", "assets/res/c.assetbundle"]},
        {"name": "assets/res/x.assetbundle", "dependencies": ["assets/res/y.assetbundle"]},
        {"name": "assets/res/y.assetbundle", "dependencies": ["assets/res/x.assetbundle"]},
        {"name": "assets/res/d.assetbundle", "dependencies": ["assets/res/gone.assetbundle"]}]})"),
                     reflect::Ref<RoviraDezeri::Engine::IAssetBundleRoute>(cache.RouteData()));
  }
  void frame() { driver.frame(); }
  void frames(int n) { driver.frames(n); }
  static AssetBundleWrapper* entry(const std::string& folder) {
    return ResourceManagerAssetBundle::Instance().Find(bundle(folder));
  }
  static size_t references(const std::string& folder) {
    size_t n = 0;
    if (auto* e = entry(folder))
      for (const auto& r : e->GetReferenceList()) n += r->internalRefList.size();
    return n;
  }
  bool logged(const std::string& text) {
    for (const auto& e : log.entries())
      if (e.text.find(text) != std::string::npos) return true;
    return false;
  }
};

/// What became of one get.
struct Outcome {
  int resolved = 0;
  int rejected = 0;
  int cancelled = 0;
  std::string text;
  std::string failure;
  int settled() const { return resolved + rejected + cancelled; }
};

template <class T>
void watch(const AssetPromise<T>& promise, Outcome& outcome) {
  promise->OnPromiseEvent(
      [&outcome](const reflect::Ref<T>& asset) {
        ++outcome.resolved;
        if constexpr (std::is_same_v<T, engine::TextAsset>) {
          if (asset) outcome.text = std::string(asset->bytes.begin(), asset->bytes.end());
        }
      },
      [&outcome](PromiseFailure failure) {
        if (RoviraDezeri::Engine::IsResourceCancel(failure)) {
          ++outcome.cancelled;
        } else {
          ++outcome.rejected;
        }
        try {
          std::rethrow_exception(failure);
        } catch (const std::exception& e) {
          outcome.failure = e.what();
        }
      });
}

}  // namespace cache_test

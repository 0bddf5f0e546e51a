#pragma once
// The resource caches and the open bundles live for the process. A fixture that loads through them
// holds one of these, so that what its test still holds is given back when the test ends and the
// next test starts with no references left and no bundle of this one open.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/asset_bundle.h"
#include "resource/asset_bundle_cache.h"
#include "resource/resource_manager.h"
#include "resource/resource_manager_asset.h"

namespace test_support {

class HeldResources {
 public:
  HeldResources() {
    before_ = engine::AssetBundle::GetAllLoadedAssetBundles();  // held, so no new one takes their place
  }
  HeldResources(const HeldResources&) = delete;
  HeldResources& operator=(const HeldResources&) = delete;

  ~HeldResources() {
    auto& resources = RoviraDezeri::Engine::ResourceManager::Instance();
    std::vector<RoviraDezeri::Engine::ResourceOwner> owners;
    for (const auto& [name, refs] : ResourceManagerAssetBundle::Instance().GetReferenceDict())
      for (const auto& r : refs) owners.push_back(r.owner);
    for (const auto& owner : owners) {
      try {
        resources.DestroyOrCancelAllAsset(owner);
      } catch (...) {  // a complaint about what is gone already; the rest is still given back
      }
    }
    for (const auto& [path, refs] : ResourceManagerAsset::Instance().GetReferenceDict())
      for (const auto& r : refs) {
        try {
          ResourceManagerAsset::Instance().DestroyAsset(path, r.owner, true);
        } catch (...) {
        }
      }
    for (const auto& bundle : engine::AssetBundle::GetAllLoadedAssetBundles())
      if (std::find(before_.begin(), before_.end(), bundle) == before_.end()) bundle->Unload(true);
  }

 private:
  std::vector<reflect::Ref<engine::AssetBundle>> before_;
};

}  // namespace test_support

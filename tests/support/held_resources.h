#pragma once
// The resource caches, the managers that hold what they loaded and the open bundles live for the
// process. A fixture that loads through them holds one of these, so that what its test still holds
// is given back when the test ends and the next test starts with no references left, no bundle of
// this one open, bundle mode as it found it and the managers empty.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/asset_bundle.h"
#include "resource/asset_bundle_cache.h"
#include "resource/atlas_cache_manager.h"
#include "resource/new_card_resource_manager.h"
#include "resource/resource_manager.h"
#include "resource/resource_manager_asset.h"
#include "resource/sprite_atlas_late_binding.h"

namespace test_support {

class HeldResources {
 public:
  HeldResources() : bundle_mode_(RoviraDezeri::Engine::ResourceManager::Instance().IsUseBundle()) {
    before_ = engine::AssetBundle::GetAllLoadedAssetBundles();  // held, so no new one takes their place
  }
  HeldResources(const HeldResources&) = delete;
  HeldResources& operator=(const HeldResources&) = delete;

  ~HeldResources() {
    auto& resources = RoviraDezeri::Engine::ResourceManager::Instance();
    resources.Initialize(true);  // releases fail outside bundle mode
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
    // The managers that keep what they loaded for the run start over, as in a new process (their
    // handlers registered with the engine stay).
    NewCardResourceManager::Instance() = NewCardResourceManager();
    AtlasCacheManager::Instance() = AtlasCacheManager();
    auto& binding = SpriteAtlasLateBindingManager::Instance();
    binding._dict.clear();
    binding._promiseDict.clear();
    resources.Initialize(bundle_mode_);
  }

 private:
  bool bundle_mode_;
  std::vector<reflect::Ref<engine::AssetBundle>> before_;
};

}  // namespace test_support

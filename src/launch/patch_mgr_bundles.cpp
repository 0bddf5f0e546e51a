#include "engine/storage/folders.h"
#include "host/helpers/asset_records.h"
#include "host/logging/d.h"
#include "launch/patch_mgr.h"
#include "resource/asset_bundle_cache.h"
#include "resource/resource_manager.h"

namespace VUSK::Engine {

namespace {

constexpr const char* kManifestAsset = "assetbundlemanifest";
constexpr const char* kRouteAsset = "assets/res/core/assetbundleroutedata.asset";

reflect::Ref<::engine::AssetBundle> open_bundle(const std::string& path) {
  auto bundle = ::engine::AssetBundle::LoadFromFile(path);
  if (!bundle) D::LogError("Bootstrap Fatal Error not found assetBundle: " + path);
  return bundle;
}

}  // namespace

void PatchMgr::InitializeResourceManager() {
  RoviraDezeri::Engine::ResourceManager::Instance().Initialize(true);
  InitializeAssetBundleManager();
}

void PatchMgr::InitializeAssetBundleManager() {
  // Started again on another package: the names are opened anew.
  for (auto* held : {&manifestBundle, &routeAssetBundle}) {
    if (*held) (*held)->Unload(true);
    *held = {};
  }
  const std::string packaged = ::engine::Folders::current().packaged();
  manifestBundle = open_bundle(packaged + "/assetbundles/assetbundles");
  if (!manifestBundle) return;
  auto manifest = manifestBundle->LoadAsset<::engine::AssetBundleManifest>(kManifestAsset);
  if (!manifest) {
    D::LogError(std::string("Bootstrap Fatal Error not Load manifest: ") + kManifestAsset);
    return;
  }
  routeAssetBundle = open_bundle(packaged + "/assetbundles/" + kRouteAsset + ".assetbundle");
  if (!routeAssetBundle) return;
  auto routeData = routeAssetBundle->LoadAsset<AssetBundleRouteData>(kRouteAsset);
  if (!routeData) {
    D::LogError(std::string("Bootstrap Fatal Error not Load routeData: ") + kRouteAsset);
    return;
  }
  ResourceManagerAssetBundle::Instance().Initialize(
      manifest, reflect::make<RoviraDezeri::Engine::AssetBundleRoute>(routeData));
}

}  // namespace VUSK::Engine

/*
 * Answers two questions in turn: which bundle holds an asset, and which file holds that bundle.
 * The constructor fills the asset map from the route data, and a path missing there gets a name
 * derived from itself. File lookups try the patch map first and then build a path in the packaged
 * folder, kept per name.
 */
#include "resource/asset_bundle_route.h"

#include "base/failure.h"
#include "engine/storage/folders.h"
#include "reflect/builder.h"

namespace RoviraDezeri::Engine {

namespace {

// Such a name would reach outside the bundle folders, so it is treated as a missing bundle.
bool climbs(const std::string& path) {
  // Compares whole segments between slashes: "a/../b" yields "a" and then "..", which matches,
  // while "a..b/c" has no such segment and passes.
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (path.compare(start, end - start, "..") == 0) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

AssetBundleRoute::AssetBundleRoute(
    const reflect::Ref<VUSK::Engine::AssetBundleRouteData>& assetBundleRouteData)
    : _ignoreCheckset{"assets/res/core", "assets/res/syncload"} {
  _pathDict.reserve(128);
  _patchRouteDict.reserve(16);
  InitalizePath2AssetBundle(*assetBundleRouteData);
}

void AssetBundleRoute::InitializeDictionary(const VUSK::Engine::AssetBundleRouteData& data) {
  size_t total = 0;
  // Counts the paths first so the map is sized once and does not rehash while it is filled.
  for (const auto& ref : data.list) total += ref.assetList.size();
  _assetBundleNameDict.reserve(total);
}

void AssetBundleRoute::InitalizePath2AssetBundle(const VUSK::Engine::AssetBundleRouteData& data) {
  InitializeDictionary(data);
  for (const auto& ref : data.list) {
    const std::string bundle = ref.assetBundlePath.value_or("");
    // emplace leaves an existing entry alone and reports false, so a path listed twice is caught
    // even when both listings name the same bundle.
    for (const std::string& path : ref.assetList)
      if (!_assetBundleNameDict.emplace(path, bundle).second)
        base::fail(base::FailureKind::Argument, "route data lists '{}' twice", path);
  }
}

std::string AssetBundleRoute::LookupAssetBundleName(const std::string& assetPathLower) {
  if (auto found = _assetBundleNameDict.find(assetPathLower); found != _assetBundleNameDict.end())
    return found->second;
  // An unlisted "ui/a.png" becomes "ui/a.png.assetbundle", and the next lookup finds it in the
  // map.
  std::string name = assetPathLower + ".assetbundle";
  if (!climbs(assetPathLower)) _assetBundleNameDict.emplace(assetPathLower, name);
  return name;
}

std::string AssetBundleRoute::LookupAssetBundlePath(const std::string& assetBundleLower, uint64_t& offset) {
  offset = 0;
  // Tested before the patch map, so such a name gets no file even when the map lists it.
  if (climbs(assetBundleLower)) return "";
  // Patched paths are not copied into _pathDict, so a new patch map takes effect on the next
  // lookup.
  if (auto found = _patchRouteDict.find(assetBundleLower); found != _patchRouteDict.end())
    return found->second;
  return GetFromStreamingAssets(assetBundleLower);
}

std::string AssetBundleRoute::GetFromStreamingAssets(const std::string& assetBundleLower) {
  auto found = _pathDict.find(assetBundleLower);
  if (found == _pathDict.end())
    found = _pathDict
                .emplace(assetBundleLower,
                         ::engine::Folders::current().packaged() + "/assetbundles/" + assetBundleLower)
                .first;
  return found->second;
}

}  // namespace RoviraDezeri::Engine

VUSK_CLASS(RoviraDezeri::Engine::IAssetBundleRoute, reflect::Object) {
  type.method("LookupAssetBundleName", &Self::LookupAssetBundleName);
  type.method("LookupAssetBundlePath", &Self::LookupAssetBundlePath);
}

VUSK_CLASS(RoviraDezeri::Engine::AssetBundleRoute, RoviraDezeri::Engine::IAssetBundleRoute) {
  type.constructor<const reflect::Ref<VUSK::Engine::AssetBundleRouteData>&>();
  type.static_field("AAB_INSTALL_TIME_PACKET_NAME", &Self::AAB_INSTALL_TIME_PACKET_NAME);
  type.field("_pathDict", &Self::_pathDict);
  type.field("_assetBundleNameDict", &Self::_assetBundleNameDict);
  type.field("_patchRouteDict", &Self::_patchRouteDict);
  type.field("_ignoreCheckset", &Self::_ignoreCheckset);
  type.method("SetPatchRouteMap", &Self::SetPatchRouteMap);
  type.method("TrySetupODR", &Self::TrySetupODR);
  type.method("GetAABInstallTimeAssetBundleApkPath", &Self::GetAABInstallTimeAssetBundleApkPath);
}

/*
 * Answers dependency queries from a memo and asks the manifest only on the first query for a name.
 */
#include "resource/asset_bundle_manifest_cache.h"

#include "reflect/builder.h"

namespace RoviraDezeri::Engine {

AssetBundleManifestCache::AssetBundleManifestCache(reflect::Ref<::engine::AssetBundleManifest> manifest)
    : _manifest(std::move(manifest)) {
  _depDict.reserve(128);
}

const std::vector<std::string>& AssetBundleManifestCache::GetAllDependencies(
    const std::string& assetBundleName) {
  auto found = _depDict.find(assetBundleName);
  if (found == _depDict.end())
    found = _depDict.emplace(assetBundleName, _manifest->GetAllDependencies(assetBundleName)).first;
  // References into an unordered_map survive later inserts and rehashes, so the returned list
  // stays valid as long as the cache lives and its entry is not erased.
  return found->second;
}

}  // namespace RoviraDezeri::Engine

VUSK_CLASS(RoviraDezeri::Engine::AssetBundleManifestCache, reflect::Object) {
  type.constructor<reflect::Ref<engine::AssetBundleManifest>>();
  type.field("_manifest", &Self::_manifest);
  type.field("_depDict", &Self::_depDict);
  type.method("GetAllDependencies", &Self::GetAllDependencies);
}

#pragma once
// The dependency lists of bundles, asked of the manifest once per name.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/asset_bundle_manifest.h"

namespace RoviraDezeri::Engine {

/// Lives until the next manifest replaces it, so a new manifest starts with an empty memo. Main
/// thread only.
class AssetBundleManifestCache : public reflect::Object {
 public:
  explicit AssetBundleManifestCache(reflect::Ref<::engine::AssetBundleManifest> manifest);

  /// Direct and indirect dependencies in the manifest's order; none for a name it does not know.
  const std::vector<std::string>& GetAllDependencies(const std::string& assetBundleName);

  reflect::Ref<::engine::AssetBundleManifest> _manifest;
  std::unordered_map<std::string, std::vector<std::string>> _depDict;
};

}  // namespace RoviraDezeri::Engine

#pragma once
// Where assets and bundles are: asset path -> bundle name, bundle name -> file.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/helpers/asset_records.h"
#include "reflect/object.h"

namespace RoviraDezeri::Engine {

class IAssetBundleRoute : public reflect::Object {
 public:
  virtual std::string LookupAssetBundleName(const std::string& assetPathLower) = 0;
  virtual std::string LookupAssetBundlePath(const std::string& assetBundleLower, uint64_t& offset) = 0;
};

/// Built from the route data of one package state (packaged, or after a patch); its memos only
/// grow. Main thread only.
class AssetBundleRoute : public IAssetBundleRoute {
 public:
  static inline const std::string AAB_INSTALL_TIME_PACKET_NAME = "install_time_asset_pack";

  /// Throws base::Failure (Argument) when an asset path is listed twice.
  explicit AssetBundleRoute(const reflect::Ref<VUSK::Engine::AssetBundleRouteData>& assetBundleRouteData);

  /// `assetPathLower` must already be normalised; an unlisted path lives in its own bundle, named
  /// after it. A path with a ".." segment gets that name too, but is never memoised.
  std::string LookupAssetBundleName(const std::string& assetPathLower) override;
  /// The patched file when the patch map has the name, else the packaged one; the offset is 0.
  /// A name with a ".." segment gets "", which no load opens.
  std::string LookupAssetBundlePath(const std::string& assetBundleLower, uint64_t& offset) override;

  /// Replaces the patch map (no merge).
  void SetPatchRouteMap(std::unordered_map<std::string, std::string> dict) {
    _patchRouteDict = std::move(dict);
  }
  /// On-demand content needs nothing from the route here.
  void TrySetupODR(const std::string& odr) { (void)odr; }
  /// No install-time pack exists on this system.
  std::optional<std::string> GetAABInstallTimeAssetBundleApkPath() const { return std::nullopt; }

  std::unordered_map<std::string, std::string> _pathDict;
  std::unordered_map<std::string, std::string> _assetBundleNameDict;
  std::unordered_map<std::string, std::string> _patchRouteDict;
  std::vector<std::string> _ignoreCheckset;

 private:
  void InitalizePath2AssetBundle(const VUSK::Engine::AssetBundleRouteData& data);
  void InitializeDictionary(const VUSK::Engine::AssetBundleRouteData& data);
  std::string GetFromStreamingAssets(const std::string& assetBundleLower);
};

}  // namespace RoviraDezeri::Engine

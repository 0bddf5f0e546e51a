#pragma once
// Small records: the load counter of a UI root, the asset-to-bundle route data, the editor's
// edition text.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/scene/component.h"

/// The UI facade sets how many asynchronous loads must finish before the root may show; each finished
/// load lowers it, and the one that reaches 0 activates the root.
class CAsyncLoadTag final : public engine::Component {
 public:
  int32_t get_ReadyLoadCount() const { return _readyLoadCount; }
  void set_ReadyLoadCount(int32_t value) { _readyLoadCount = value; }

 private:
  int32_t _readyLoadCount = 2;
};

namespace VUSK::Engine {

/// A value, as the route data holds its elements inline.
class AssetBundleRef final {
 public:
  using IsReflectedValue = void;
  std::vector<std::string> assetList;
  std::optional<std::string> assetBundlePath;
  /// One asset whose bundle is its own path plus ".assetbundle".
  bool IsSimpleAppendSuffix() const;
};

/// Written by the packer into its own bundle; each asset path occurs in at most one element.
class AssetBundleRouteData final : public ::engine::DataAsset {
 public:
  std::vector<AssetBundleRef> list;
  /// The packer's digest of all the package's content: any change of content changes this asset.
  std::string contentDigest;
};

}  // namespace VUSK::Engine

namespace VUSK::EditorPlugin {

class Utils {
 public:
  static inline std::string m_VersionStr;
  static bool IsOverseaVer() { return m_VersionStr == "Global"; }
};

}  // namespace VUSK::EditorPlugin

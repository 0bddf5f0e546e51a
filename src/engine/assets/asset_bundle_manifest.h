#pragma once
// Which bundles each bundle needs, as the packer found them from the references between assets.
#include <map>
#include <string>
#include <vector>

#include "reflect/object.h"

namespace engine {

class AssetBundleManifest : public reflect::Object {
 public:
  /// Text as docs/content.md gives it; throws base::Failure (Parse) on anything else.
  static reflect::Ref<AssetBundleManifest> parse(std::string_view json);

  std::vector<std::string> GetAllAssetBundles() const;
  /// Direct dependencies as listed; empty for an unknown name.
  std::vector<std::string> GetDirectDependencies(const std::string& name) const;
  /// Every bundle reached through dependencies, in manifest order, without `name` itself (even
  /// through a cycle); empty for an unknown name.
  std::vector<std::string> GetAllDependencies(const std::string& name) const;

 private:
  struct Bundle {
    std::string name;
    std::vector<std::string> dependencies;
  };
  std::vector<Bundle> bundles_;
  std::map<std::string, size_t> index_;
};

}  // namespace engine

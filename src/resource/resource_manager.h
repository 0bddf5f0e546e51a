#pragma once
// The door through which assets are loaded and released by path, on behalf of an owner.
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/text_asset.h"
#include "reflect/object.h"

namespace RoviraDezeri::Engine {

/// Every get by an owner is matched by one release by the same owner and path. Main thread only.
/// Until the bundle cache exists, bundle mode reads each asset from the packaged folder under its
/// normalised path ("assets/res/syncload/data2.bytes").
class ResourceManager : public reflect::Object {
 public:
  static ResourceManager& Instance();

  /// True switches to bundle mode; outside it gets and releases fail.
  void Initialize(bool useBundle) { m_UseBundle = useBundle; }
  bool IsUseBundle() const { return m_UseBundle; }

  /// The asset at once, or none (logged). A missing path or owner gives none and records nothing.
  reflect::Ref<engine::TextAsset> GetAssetSync(const std::string& path, const std::string& owner);
  /// Releases one earlier get of `path` by `owner`.
  void DestroyOrCancelAsset(const std::string& path, const std::string& owner);

  /// Lower-cased; "assets/res/" is put in front of a path that does not begin with "assets/".
  static std::string FixFullPathAndLowerInternal(const std::string& path);

 private:
  void RemoveReference(const std::string& path, const std::string& owner);

  bool m_UseBundle = false;
  std::unordered_map<std::string, std::vector<std::string>> _ownerAssetPathDict;
};

}  // namespace RoviraDezeri::Engine

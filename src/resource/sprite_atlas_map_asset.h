#pragma once
// The sprite-name map: every UI sprite's own asset path by its name. vusk-pack writes it from the
// content's atlases and sprite folders (docs/content.md).
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/data_asset.h"

class SpriteAtlasMapAsset final : public engine::DataAsset {
 public:
  struct PathName {
    using IsReflectedValue = void;
    std::string name;  ///< the sprite's name
    std::string path;  ///< the asset path of its picture
    bool operator==(const PathName&) const = default;
  };
  using Dictionary = std::unordered_map<std::string, std::string>;

  /// In authored order.
  std::vector<PathName> map;

  /// Built from `map` at the first read and kept (shared, so that it outlives the asset); a name
  /// given twice keeps its first path, and the duplicate is logged.
  const std::shared_ptr<const Dictionary>& Path2NameMap() const;
  Dictionary get_Path2NameMap() const { return *Path2NameMap(); }
  /// Replaces `map` with one record per entry, in name order; for authoring tools.
  void set_Path2NameMap(const Dictionary& dictionary);

 private:
  mutable std::shared_ptr<const Dictionary> m_path2NameMap;
};

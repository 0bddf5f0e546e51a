/*
 * Keeps one sprite map in two forms: the authored record list and a dictionary built from it at
 * the first read. Scripts read a copy of the dictionary; writing the property replaces list and
 * dictionary together, so that both agree afterwards.
 */
#include "resource/sprite_atlas_map_asset.h"

#include <algorithm>

#include "host/logging/d.h"
#include "reflect/builder.h"

const std::shared_ptr<const SpriteAtlasMapAsset::Dictionary>& SpriteAtlasMapAsset::Path2NameMap() const {
  if (m_path2NameMap) return m_path2NameMap;
  auto dictionary = std::make_shared<Dictionary>(map.size());
  for (const PathName& record : map) {
    // emplace leaves an existing key alone: the records (a, p1) and (a, p2) give a with p1.
    if (!dictionary->emplace(record.name, record.path).second)
      D::LogError("!!! SpriteAtlasMapAsset duplicate key: " + record.name);
  }
  m_path2NameMap = std::move(dictionary);
  return m_path2NameMap;
}

void SpriteAtlasMapAsset::set_Path2NameMap(const Dictionary& dictionary) {
  map.clear();
  map.reserve(dictionary.size());
  for (const auto& [name, path] : dictionary) map.push_back({name, path});
  // An unordered_map iterates in no fixed order; sorting gives equal dictionaries the same record
  // list.
  std::sort(map.begin(), map.end(), [](const PathName& a, const PathName& b) { return a.name < b.name; });
  // A read after the write sees the new map, not the one built before.
  m_path2NameMap = std::make_shared<const Dictionary>(dictionary);
}

VUSK_CLASS(SpriteAtlasMapAsset::PathName, void) {
  type.constructor<>();
  type.field("name", &Self::name);
  type.field("path", &Self::path);
}

VUSK_CLASS(SpriteAtlasMapAsset, engine::DataAsset) {
  type.constructor<>();
  type.field("map", &Self::map);
  type.property("Path2NameMap", &Self::get_Path2NameMap, &Self::set_Path2NameMap);
}

#pragma once
// Which asset holds the sprite of a name: the UI facade loads sprites by name through it.
#include <memory>
#include <string>

#include "host/promise/promise.h"
#include "reflect/object.h"
#include "resource/sprite_atlas_map_asset.h"

class AtlasCacheManager final : public reflect::Object {
 public:
  static inline const std::string SPRITE_MAP_ASSET_NAME =
      "Assets/Res/UI/UIAtlas_CN/SpriteAtlasMapAsset.asset";

  static AtlasCacheManager& Instance();

  /// Loads the map and gives its reference back; the map stays in use after the release. Rejects
  /// with the load's failure.
  std::shared_ptr<Promise<>> LoadSpritePathMapNew();
  /// The sprite's asset path, or "" for a name the map does not hold (every name, until the map is
  /// loaded); `isShowError` logs the unknown name.
  std::string GetSpritePath(const std::string& spriteName, bool isShowError) const;
  /// Whether the map has been loaded: until then sprites are named by their paths.
  bool HasSpriteMap() const { return _sprite2PathDict != nullptr; }

 private:
  std::shared_ptr<const SpriteAtlasMapAsset::Dictionary> _sprite2PathDict;
};

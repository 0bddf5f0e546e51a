#pragma once
// The textures of web addresses, got and released on behalf of owners through the loader-backed
// asset cache, which is their memory cache: one texture per address, shared by every owner.
#include <optional>
#include <string>

#include "engine/assets/texture.h"
#include "reflect/object.h"
#include "resource/promise_cache_manager.h"
#include "resource/resource_owner.h"

class WebTextureManager : public reflect::Object {
 public:
  static WebTextureManager& Instance();

  /// One reference of `guid` on the address. `cacheToDisk` picks the loader that keeps a file of
  /// the picture, and `playfabKey` names the loader's analytics event; both count only when the
  /// address is neither loaded nor loading.
  AssetPromise<engine::Texture2D> GetWWWTexture(const std::string& url,
                                                const RoviraDezeri::Engine::ResourceOwner& guid,
                                                bool cacheToDisk,
                                                const std::optional<std::string>& playfabKey);
  /// Releases one reference; an address the cache does not know fails unless `ignoreError`.
  void DestroyWWWTexture(const std::string& url, const RoviraDezeri::Engine::ResourceOwner& guid,
                         bool ignoreError);
};

#pragma once
// Keeps the textures of the 20 addresses shown last alive after their images moved on, so that
// showing one again needs no download. All its references are held under one owner of its own.
#include <cstdint>
#include <string>
#include <unordered_set>

#include "host/caching/lru_cache.h"
#include "reflect/object.h"

class WebTextureLRU : public reflect::Object {
 public:
  static constexpr int32_t SIZE_TEXTURE = 20;
  static inline const std::string CacheString = "WebTextureLRU_";

  static WebTextureLRU& Instance();

  /// Makes the address the most recent, remembering the image that showed it; a new address takes
  /// one reference (the image holds the texture already, so this shares it) and may evict the
  /// least recent one.
  void AddWebTexture(const std::string& guid, const std::string& url);
  /// Lets every address go.
  void ClearCache();
  /// The cache's removal action: releases the reference held on the address.
  void OnItemRemove(const std::string& url, const std::string& guid);

  const std::string& owner() const { return _guid; }
  bool holds(const std::string& url) const { return _sets.contains(url); }

  WebTextureLRU();  ///< use Instance()

 private:
  Caching::LRUCache<std::string, std::string> _cache;
  std::unordered_set<std::string> _sets;
  std::string _guid;
};

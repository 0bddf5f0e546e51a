#pragma once
// Keeps the clips of the most recently played one-shot sounds loaded, by holding one reference of
// its own on each, so that an effect played again finds its clip loaded.
#include <cstdint>
#include <set>
#include <string>

#include "host/caching/lru_cache.h"
#include "reflect/object.h"

namespace RoviraDezeri::Engine {

class SoundCacheManager : public reflect::Object {
 public:
  static inline bool ENABLE_SOUND_CACHE = true;
  static constexpr int32_t SIZE_SOUND = 20;
  static inline const std::string SOUND_CACHE_MANAGER = "SoundCacheManager";

  /// Made on first use; lives as long as the application.
  static reflect::Ref<SoundCacheManager> get_Instance();

  SoundCacheManager();
  /// Makes the two containers afresh.
  void Initialize();
  /// Notes a one-shot play: the path becomes the most recent, the oldest of a full cache is let go,
  /// and a path new to the cache is loaded on its account.
  void OnPlaySound(const std::string& clipPath);
  /// Lets go of every path.
  void Clear();
  /// The paths the cache holds a reference on; for tests and diagnostics.
  const std::set<std::string>& held() const { return _set; }

 private:
  void OnItemRemove(const std::string& clipPath, const std::string& owner);

  std::unique_ptr<Caching::LRUCache<std::string, std::string>> _cache;
  std::set<std::string> _set;
};

}  // namespace RoviraDezeri::Engine

/*
 * Pairs a least-recently-used cache of 20 paths with a set of the paths a reference was asked for.
 * A play refreshes its path in the cache and asks for the clip when the set lacks it; the cache's
 * removal callback gives that reference back.
 */
#include "platform/sound/sound_cache_manager.h"

#include "engine/audio/audio_clip.h"
#include "reflect/builder.h"
#include "reflect/hotfix.h"
#include "resource/resource_manager.h"

namespace RoviraDezeri::Engine {

reflect::Ref<SoundCacheManager> SoundCacheManager::get_Instance() {
  static const reflect::Ref<SoundCacheManager> instance = reflect::make<SoundCacheManager>();
  return instance;
}

SoundCacheManager::SoundCacheManager() { Initialize(); }

void SoundCacheManager::Initialize() {
  _cache = std::make_unique<Caching::LRUCache<std::string, std::string>>(
      SIZE_SOUND, [this](const std::string& path, const std::string& owner) { OnItemRemove(path, owner); });
  _set.clear();
}

void SoundCacheManager::OnPlaySound(const std::string& clipPath) {
  // Switching the cache off stops new entries; paths already held stay held.
  if (!ENABLE_SOUND_CACHE) return;
  // Runs for known paths too, so that a repeated sound becomes the most recent again.
  _cache->Add(clipPath, SOUND_CACHE_MANAGER);
  if (_set.contains(clipPath)) return;
  // Nothing waits for it: the reference alone keeps the clip loaded.
  ResourceManager::Instance()
      .GetAsset<engine::AudioClip>(clipPath, SOUND_CACHE_MANAGER)
      ->OnPromiseEvent([](const reflect::Ref<engine::AudioClip>&) {},
                       [](PromiseFailure failure) { ResourceManager::LogException(failure); });
  _set.insert(clipPath);
}

void SoundCacheManager::OnItemRemove(const std::string& clipPath, const std::string& owner) {
  // A path missing from the set has no reference to return, so a repeated removal releases nothing
  // twice.
  if (!_set.erase(clipPath)) return;
  ResourceManager::Instance().DestroyOrCancelAsset(clipPath, owner);
}

void SoundCacheManager::Clear() {
  // The cache goes first, while the set still knows the paths; otherwise OnItemRemove would return
  // early.
  _cache->Clear();
  _set.clear();
}

}  // namespace RoviraDezeri::Engine

VUSK_CLASS(RoviraDezeri::Engine::SoundCacheManager, reflect::Object) {
  type.static_field("ENABLE_SOUND_CACHE", &RoviraDezeri::Engine::SoundCacheManager::ENABLE_SOUND_CACHE);
  type.constant("SIZE_SOUND", RoviraDezeri::Engine::SoundCacheManager::SIZE_SOUND);
  type.constant("SOUND_CACHE_MANAGER", RoviraDezeri::Engine::SoundCacheManager::SOUND_CACHE_MANAGER);
  type.static_property("Instance", &Self::get_Instance);
  type.method("Initialize", &Self::Initialize);
  type.method("OnPlaySound", &Self::OnPlaySound);
  type.method("Clear", &Self::Clear);
}

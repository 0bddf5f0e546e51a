/*
 * Loads the sprite map asset through ResourceManager, keeps its dictionary, and answers path
 * lookups by sprite name from it. LoadSpritePathMapNew has to resolve before GetSpritePath can
 * find anything. The dictionary is held by a shared pointer of its own, so the asset is released
 * as soon as it has been read.
 */
#include "resource/atlas_cache_manager.h"

#include "host/logging/d.h"
#include "host/timing/time_watcher.h"
#include "reflect/builder.h"
#include "resource/resource_manager.h"

using RoviraDezeri::Engine::ResourceManager;

AtlasCacheManager& AtlasCacheManager::Instance() {
  static const reflect::Ref<AtlasCacheManager> instance = reflect::make<AtlasCacheManager>();
  return *instance;
}

std::shared_ptr<Promise<>> AtlasCacheManager::LoadSpritePathMapNew() {
  TimeTracker::Instance()->TraceEvent("LoadSpritePathMap begin");
  auto promise = Promise<>::Create();
  // Serves as the owner of the asset request, so the release below has to pass the same one; the
  // handlers' copies also keep the manager alive until the load settles.
  const reflect::Ref<AtlasCacheManager> self(this);
  auto failed = [promise](PromiseFailure failure) {
    D::Log("End load LoadSpritePathMap data failed!");
    promise->Reject(failure);
  };
  ResourceManager::Instance()
      .GetAsset<SpriteAtlasMapAsset>(SPRITE_MAP_ASSET_NAME, self)
      ->Then(
          [self, promise, failed](const reflect::Ref<SpriteAtlasMapAsset>& asset) {
            // An asset of another kind at the path arrives as none: that is no map either.
            if (!asset) {
              // The load itself succeeded, so its reference is held and has to be given back here
              // too.
              ResourceManager::Instance().DestroyOrCancelAsset(SPRITE_MAP_ASSET_NAME, self);
              failed(std::make_exception_ptr(base::Failure(
                  base::FailureKind::NotFound, SPRITE_MAP_ASSET_NAME + " is no SpriteAtlasMapAsset")));
              return;
            }
            D::Log("End load LoadSpritePathMap data success!");
            self->_sprite2PathDict = asset->Path2NameMap();
            TimeTracker::Instance()->TraceEvent("LoadSpritePathMap end");
            ResourceManager::Instance().DestroyOrCancelAsset(SPRITE_MAP_ASSET_NAME, self);
            // Comes last, so handlers see the dictionary in place and the asset released.
            promise->Resolve();
          },
          failed);
  return promise;
}

std::string AtlasCacheManager::GetSpritePath(const std::string& spriteName, bool isShowError) const {
  if (_sprite2PathDict) {
    if (const auto found = _sprite2PathDict->find(spriteName); found != _sprite2PathDict->end())
      return found->second;
  }
  if (isShowError) D::LogErrorFormat("!!! Failed to locate spriteName: {0}, please check", {spriteName});
  return "";
}

VUSK_CLASS(AtlasCacheManager, reflect::Object) {
  type.static_property(
      "Instance", +[] { return reflect::Ref<AtlasCacheManager>(&AtlasCacheManager::Instance()); });
  type.method("GetSpritePath", &Self::GetSpritePath);
}

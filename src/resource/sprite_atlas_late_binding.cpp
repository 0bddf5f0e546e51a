/*
 * Matches requests for sprite atlases with atlases loaded ahead, whichever comes first. The two
 * sides meet in maps keyed by file stem: the preload fills _dict, and a request that finds no
 * entry there waits on a promise in _promiseDict, which the preload resolves later. Requests for
 * the other definition's atlases are dropped before either map is touched. The engine's event
 * reaches the handler only once PreloadResource has registered it.
 */
#include "resource/sprite_atlas_late_binding.h"

#include <filesystem>

#include "host/logging/d.h"
#include "host/utilities/utilities.h"
#include "reflect/builder.h"
#include "resource/resource_manager.h"

using RoviraDezeri::Engine::ResourceManager;

SpriteAtlasLateBindingManager& SpriteAtlasLateBindingManager::Instance() {
  static const reflect::Ref<SpriteAtlasLateBindingManager> instance =
      reflect::make<SpriteAtlasLateBindingManager>();
  return *instance;
}

std::string SpriteAtlasLateBindingManager::RouteAtlasTag(const std::string& tag) const {
  const bool low_definition = tag.ends_with(LOW_END_SUFFIX);
  // The tag passes when suffix and device agree. On a low-end device "Atlas_General_LD" gives true
  // == true and is kept, while "Atlas_General" gives false == true and becomes NO_NEED_ATLAS_TAG.
  return low_definition == Utilities::IsLowEndIOSDevice() ? tag : NO_NEED_ATLAS_TAG;
}

std::shared_ptr<Promise<>> SpriteAtlasLateBindingManager::PreloadResource() {
  const reflect::Ref<SpriteAtlasLateBindingManager> self(this);
  // The flag keeps a second preload from adding the handler again, which would answer a request
  // twice.
  if (!_initialize) {
    engine::SpriteAtlasManager::atlasRequested.add(reflect::Delegate<void(std::string, AtlasCallback)>(
        this, &SpriteAtlasLateBindingManager::OnAtlasRequested));
    _initialize = true;
  }
  const std::vector<std::string>& list = Utilities::IsLowEndIOSDevice() ? _ldList : _hdList;
  std::vector<AtlasPromise> loads;
  loads.reserve(list.size());
  for (const std::string& path : list)
    loads.push_back(ResourceManager::Instance().GetAsset<engine::SpriteAtlas>(path, self));

  auto promise = Promise<>::Create();
  Promise<reflect::Ref<engine::SpriteAtlas>>::All(loads)->Then(
      [self, promise, paths = list](const std::vector<reflect::Ref<engine::SpriteAtlas>>& atlases) {
        // Another kind of asset at a listed path arrives as none, which is no atlas either.
        for (size_t i = 0; i < paths.size(); ++i) {
          // A missing atlas rejects before _dict is touched, so the list is taken over whole or
          // not at all.
          if (!atlases[i]) {
            promise->Reject(std::make_exception_ptr(
                base::Failure(base::FailureKind::NotFound, paths[i] + " is no sprite atlas")));
            return;
          }
        }
        // _dict is filled completely before any waiting request is answered, so a callback that
        // asks for another listed atlas finds it at once. "Atlas_FxUse.spriteatlas" is stored
        // under its stem, "Atlas_FxUse".
        for (size_t i = 0; i < paths.size(); ++i)
          self->_dict[std::filesystem::path(paths[i]).stem().string()] = atlases[i];
        for (const std::string& path : paths) {
          const std::string tag = std::filesystem::path(path).stem().string();
          const auto pending = self->_promiseDict.find(tag);
          if (pending == self->_promiseDict.end()) continue;
          // The shared pointer is copied out first, because the erase destroys the one in the map.
          const AtlasPromise waiting = pending->second;
          self->_promiseDict.erase(pending);
          waiting->Resolve(self->_dict[tag]);
        }
        promise->Resolve();
      },
      [promise](PromiseFailure failure) { promise->Reject(failure); });
  return promise;
}

void SpriteAtlasLateBindingManager::OnAtlasRequested(std::string originTag, AtlasCallback callback) {
  const std::string tag = RouteAtlasTag(originTag);
  D::Log("!!! OnAtlasRequested " + originTag + " -> " + tag);
  if (tag == NO_NEED_ATLAS_TAG) {
    D::Log("!!! OnAtlasRequested Skip load originTag: " + originTag);
    return;
  }
  if (const auto loaded = _dict.find(tag); loaded != _dict.end()) {
    if (callback) {
      D::Log("!!! OnAtlasRequested resolve tag: " + tag);
      callback(loaded->second);
    } else {
      D::LogError("OnAtlasRequested callback == null");
    }
    return;
  }
  AtlasPromise& pending = _promiseDict[tag];
  // Requests for one tag share one promise: the first creates it, later ones add their callbacks
  // to it.
  if (!pending) pending = Promise<reflect::Ref<engine::SpriteAtlas>>::Create();
  pending
      ->Then([tag, callback](const reflect::Ref<engine::SpriteAtlas>& atlas) {
        if (!callback) {
          D::LogError("OnAtlasRequested delay callback == null");
          return;
        }
        D::Log("!!! OnAtlasRequested delay resolve tag: " + tag);
        callback(atlas);
      })
      ->Catch(&ResourceManager::LogException);
}

VUSK_CLASS(SpriteAtlasLateBindingManager, reflect::Object) {
  type.static_property(
      "Instance", +[] {
        return reflect::Ref<SpriteAtlasLateBindingManager>(&SpriteAtlasLateBindingManager::Instance());
      });
  type.static_field("LOW_END_SUFFIX", &SpriteAtlasLateBindingManager::LOW_END_SUFFIX);
  type.static_field("NO_NEED_ATLAS_TAG", &SpriteAtlasLateBindingManager::NO_NEED_ATLAS_TAG);
  type.method("OnAtlasRequested", &Self::OnAtlasRequested);
}

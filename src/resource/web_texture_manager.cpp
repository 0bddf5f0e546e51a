/*
 * Picks the loader for a web picture and passes the request on to the shared asset cache, which
 * does the counting of references. A release must name the same address and owner as the request
 * it ends.
 */
#include "resource/web_texture_manager.h"

#include "reflect/builder.h"
#include "resource/resource_manager_asset.h"
#include "resource/web_texture_disk_cache_loader.h"
#include "resource/web_texture_loader.h"

WebTextureManager& WebTextureManager::Instance() {
  static const reflect::Ref<WebTextureManager> instance =
      reflect::make<WebTextureManager>();  // for the process
  return *instance;
}

AssetPromise<engine::Texture2D> WebTextureManager::GetWWWTexture(
    const std::string& url, const RoviraDezeri::Engine::ResourceOwner& guid, bool cacheToDisk,
    const std::optional<std::string>& playfabKey) {
  // The cast gives both branches one common type, since the two loaders are different classes.
  IResourceLoader& loader =
      cacheToDisk ? static_cast<IResourceLoader&>(AssetWebRequestDiskCacheTextureLoader::Instance())
                  : WebTextureLoader::Instance();
  // Without a key the loader gets an empty value, which WebTextureLoader::EventName reads as no
  // event; an empty key has the same result there.
  const reflect::Value param = playfabKey ? reflect::Value(*playfabKey) : reflect::Value();
  return ResourceManagerAsset::Instance().GetAsset<engine::Texture2D>(loader, url, guid, param);
}

void WebTextureManager::DestroyWWWTexture(const std::string& url,
                                          const RoviraDezeri::Engine::ResourceOwner& guid, bool ignoreError) {
  ResourceManagerAsset::Instance().DestroyAsset(url, guid, ignoreError);
}

VUSK_CLASS(WebTextureManager, reflect::Object) {
  type.static_property(
      "Instance", +[] { return reflect::Ref<WebTextureManager>(&WebTextureManager::Instance()); });
  type.method("DestroyWWWTexture", &Self::DestroyWWWTexture);
}

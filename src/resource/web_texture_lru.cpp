/*
 * Holds one texture reference per remembered address, all under a single owner name, while a
 * bounded cache decides which address goes first. Adding a new address takes the reference, and
 * the cache's removal callback gives it back.
 */
#include "resource/web_texture_lru.h"

#include "host/logging/d.h"
#include "host/utilities/utilities.h"
#include "reflect/builder.h"
#include "resource/resource_manager.h"
#include "resource/web_texture_manager.h"

WebTextureLRU::WebTextureLRU()
    : _cache(SIZE_TEXTURE,
             [this](const std::string& url, const std::string& guid) { OnItemRemove(url, guid); }),
      _guid(CacheString + Utilities::GetNewGUID()) {}

WebTextureLRU& WebTextureLRU::Instance() {
  static const reflect::Ref<WebTextureLRU> instance = reflect::make<WebTextureLRU>();  // for the process
  return *instance;
}

void WebTextureLRU::AddWebTexture(const std::string& guid, const std::string& url) {
  // An eviction caused by this call runs OnItemRemove for the address that leaves.
  _cache.Add(url, guid);
  // A repeated address takes no second reference, because its removal releases just one.
  if (!_sets.insert(url).second) return;
  WebTextureManager::Instance()
      .GetWWWTexture(url, _guid, false, std::nullopt)
      ->Catch([](PromiseFailure failure) { RoviraDezeri::Engine::ResourceManager::LogException(failure); });
}

void WebTextureLRU::OnItemRemove(const std::string& url, const std::string&) {
  try {
    if (_sets.erase(url) == 0) return;
    WebTextureManager::Instance().DestroyWWWTexture(url, _guid, true);
  } catch (const std::exception& e) {
    // The exception stops here, so it does not break into the cache operation that caused the
    // removal.
    D::LogException(e);
  }
}

void WebTextureLRU::ClearCache() { _cache.Clear(); }

VUSK_CLASS(WebTextureLRU, reflect::Object) {
  type.static_property(
      "Instance", +[] { return reflect::Ref<WebTextureLRU>(&WebTextureLRU::Instance()); });
  type.method("AddWebTexture", &Self::AddWebTexture);
  type.method("ClearCache", &Self::ClearCache);
}

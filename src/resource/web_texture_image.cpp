/*
 * Shows a web picture on the Image of its game object. An address goes to WebTextureManager under
 * this component's own id, and the texture that arrives is set on a private copy of the image's
 * material. Changing, clearing or destroying gives the address back under the same id, so each
 * request is paired with a release. Callbacks arrive later, when the address may have changed or
 * the image may be gone, and therefore check the state again before they touch it.
 */
#include "resource/web_texture_image.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "base/text.h"
#include "engine/scene/scene_object.h"
#include "host/analytics/event_post_manager.h"
#include "host/logging/d.h"
#include "host/utilities/utilities.h"
#include "reflect/builder.h"
#include "resource/resource_exceptions.h"
#include "resource/web_texture_lru.h"
#include "resource/web_texture_manager.h"
#include "ui/widgets/key_info.h"

namespace {

/// "RoviraDezeri.Engine.WWWAssetException": the failure's class, as analytics name it.
std::string class_name(const std::exception& failure) {
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, which must be released with free and not delete.
  std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(typeid(failure).name(), nullptr, nullptr, &status), &std::free);
  // If demangling fails, the raw type name is reported instead.
  std::string text = status == 0 && name ? name.get() : typeid(failure).name();
  for (size_t at; (at = text.find("::")) != std::string::npos;) text.replace(at, 2, ".");
  return text;
}

}  // namespace

const int32_t WebTextureImage::MainTex = engine::Shader::PropertyToID("_MainTex");

void WebTextureImage::Initialize() {
  // The id is made once and kept, since the manager must see the same one at request and release.
  // The image is looked up again if the earlier one was destroyed.
  if (_guid.empty()) _guid = "WebTextureImage_" + Utilities::GetNewGUID();
  if (!_image || _image->destroyed()) _image = gameObject()->GetComponent<engine::Image>();
}

void WebTextureImage::LoadWebTexture(const std::optional<std::string>& url, bool addToLRU, bool cacheToDisk,
                                     const std::optional<std::string>& playfabKey, Callback action) {
  Initialize();
  _addToLRU = addToLRU;
  _cacheToDisk = cacheToDisk;
  _playfabKey = playfabKey;
  // The options and the action are stored before the request starts, because its callbacks read
  // them from the fields. An address equal to the current one starts no new request.
  _action = std::move(action);
  SetMaterialImage(url && !url->empty() ? url : std::nullopt);
}

void WebTextureImage::CleanMaterialAndImage() {
  Initialize();
  DestroyMaterial();
  SetMaterialImage(std::nullopt);
}

void WebTextureImage::EnsureOwnMaterial() {
  // Without this return a second call would record the copy as the backup, and the original
  // material would be lost.
  if (_spawnMaterial) return;
  _backupMaterial = _image->material();
  _spawnMaterial = reflect::make<engine::Material>(_backupMaterial->shader());
  _spawnMaterial->CopyPropertiesFromMaterial(*_backupMaterial);
  // Setting the texture on a copy leaves other users of the original material unchanged.
  _image->set_material(_spawnMaterial);
  _image->SetMaterialDirty();
}

void WebTextureImage::DestroyMaterial() {
  if (!_spawnMaterial) return;
  // The field is already null when the copy is destroyed, so a repeated call does nothing.
  engine::DestroyImmediate(reflect::Ref<reflect::Object>(std::exchange(_spawnMaterial, nullptr)));
  const auto backup = std::exchange(_backupMaterial, nullptr);
  // With the image gone there is nothing to restore; the backup reference is simply dropped.
  if (!_image || _image->destroyed()) return;
  _image->set_material(backup);
  _image->SetMaterialDirty();
}

void WebTextureImage::OnDestroy() {
  // The reference and the material copy would outlive the image otherwise.
  if (const auto url = std::exchange(_imageURL, std::nullopt))
    WebTextureManager::Instance().DestroyWWWTexture(*url, _guid, true);
  DestroyMaterial();
}

void WebTextureImage::SetMaterialImage(const std::optional<std::string>& url) {
  if (url == _imageURL) return;
  // The new address is in place before the old one is released and the new one requested, so code
  // that runs during those calls sees the current state.
  if (const auto previous = std::exchange(_imageURL, url))
    WebTextureManager::Instance().DestroyWWWTexture(*previous, _guid, false);
  if (!url) return;
  KeyInfo::Stamp(gameObject(), *url);
  // The callbacks hold a reference to this component and their own copy of the address, as both
  // must last until the promise settles.
  const reflect::Ref<WebTextureImage> self(this);
  const std::string address = *url;
  WebTextureManager::Instance()
      .GetWWWTexture(address, _guid, _cacheToDisk, _playfabKey)
      ->OnPromiseEvent(
          [self, address](const reflect::Ref<engine::Texture2D>& arrived) {
            self->OnTexture(address, arrived);
          },
          [self, address](PromiseFailure failure) { self->OnFailure(address, failure); });
}

void WebTextureImage::OnTexture(const std::string& url, const reflect::Ref<engine::Texture2D>& arrived) {
  // After a clear _imageURL is empty, so a late texture is not shown and the action gets false.
  const bool current = _imageURL && KeyInfo::IsCurrent(gameObject(), *_imageURL);
  if (!current || !arrived) {
    Report(false);
    return;
  }
  if (_addToLRU) WebTextureLRU::Instance().AddWebTexture(_guid, url);
  if (!_image || _image->destroyed()) {
    Report(false);
    return;
  }
  // The copy is made only once there is a texture to show; until then the image keeps its own
  // material.
  EnsureOwnMaterial();
  _spawnMaterial->SetTexture(MainTex, arrived);
  _image->SetMaterialDirty();
  Report(true);
}

void WebTextureImage::OnFailure(const std::string& url, PromiseFailure failure) {
  // Rethrowing a null exception_ptr is undefined, so a failure without a cause gets a general one.
  if (!failure) failure = std::make_exception_ptr(base::Failure("asset == null"));
  try {
    std::rethrow_exception(failure);
  } catch (const RoviraDezeri::Engine::ResourceCancelException&) {
    // A cancelled load ends quietly: no event is written and the action is not called.
    return;
  } catch (const RoviraDezeri::Engine::WWWAssetException&) {
    // Releasing the failed address lets the next request download it again.
    CleanMaterialAndImage();
  } catch (const std::exception&) {
  }
  // The address comes from the callback's copy, so it is still there after the clean-up above has
  // emptied _imageURL.
  WritePlayFabEvent(url, failure);
  Report(false);
}

void WebTextureImage::Report(bool shown) {
  if (!_action) return;
  try {
    // An exception from the action is logged here, so it cannot turn a shown picture into a failed
    // promise callback.
    _action(shown);
  } catch (const std::exception& e) {
    D::LogException(e);
  }
}

void WebTextureImage::WritePlayFabEvent(const std::string& url, PromiseFailure failure) {
  try {
    auto& events = EventPostManager::Inst();
    auto& body = events.GetCacheDict();
    body["roleId"] = reflect::Value(EventPostManager::GetRoleId());
    body["url"] = reflect::Value(url);
    try {
      // Rethrowing is the way to reach the object inside an exception_ptr; caught by reference, it
      // keeps its real class for class_name.
      std::rethrow_exception(failure);
    } catch (const std::exception& e) {
      body["reason"] = reflect::Value(class_name(e));
      body["message"] = reflect::Value(std::string(e.what()));
    }
    events.RequestWriteClientPlayerEventForHosk("client_app_web_texture_load_failed", body);
  } catch (const std::exception& e) {
    D::LogException(e);
  }
}

VUSK_CLASS(WebTextureImage, engine::Component) {
  type.method("LoadWebTexture", &Self::LoadWebTexture);
  type.method("CleanMaterialAndImage", &Self::CleanMaterialAndImage);
  type.field("_image", &Self::_image);
  type.field("_backupMaterial", &Self::_backupMaterial);
  type.field("_spawnMaterial", &Self::_spawnMaterial);
  type.field("_imageURL", &Self::_imageURL);
  type.field("_guid", &Self::_guid);
  type.field("_addToLRU", &Self::_addToLRU);
  type.field("_cacheToDisk", &Self::_cacheToDisk);
  type.field("_playfabKey", &Self::_playfabKey);
}

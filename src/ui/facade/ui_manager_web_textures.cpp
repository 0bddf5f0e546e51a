// Web pictures in widgets. The direct downloads stamp the graphic's object with the address and keep
// an answer only while the stamp names it and the graphic lives; every answer they do not keep is
// destroyed, since nothing else would ever free a picture made at run time.
#include "ui/facade/ui_manager_web_textures.h"

#include "engine/canvas/image.h"
#include "host/logging/d.h"
#include "net/http_helper.h"
#include "reflect/builder.h"
#include "reflect/hotfix.h"
#include "resource/resource_exceptions.h"
#include "resource/resource_manager_asset.h"
#include "resource/web_texture_image.h"
#include "resource/web_texture_lru.h"
#include "resource/web_texture_manager.h"
#include "ui/facade/facade_args.h"
#include "ui/facade/ui_manager.h"
#include "ui/widgets/key_info.h"

namespace VUSK::UI {

namespace {

using VUSK::Engine::Network::HTTPHelper;
using ObjectRef = reflect::Ref<engine::SceneObject>;
using PictureRef = reflect::Ref<engine::Texture2D>;
using TextureAction = UIManagerWebTextures::TextureAction;

// Both tests are needed: a value of kind Object can still hold an empty reference, and the helpers
// below go straight on to as_object().
bool alive_object(const reflect::Value& o) {
  return o.kind() == reflect::Value::Kind::Object && o.as_object();
}

/// `o`'s image, else its raw image.
reflect::Ref<engine::Graphic> image_or_raw(const reflect::Value& o) {
  // The raw image is looked up when there is no image. With neither, the result is empty, and the
  // callers log that and stop.
  if (auto image = facade::widget<engine::Image>(o)) return image;
  return facade::widget<engine::RawImage>(o);
}

/// The object of a UI image, or `o` itself when it is a scene object.
ObjectRef image_object(const reflect::Value& o) {
  // A value that is neither an Image nor a scene object comes back empty, as does one holding no
  // object; the callers log it and stop.
  if (!alive_object(o)) return {};
  if (const auto image = o.as_object().as<engine::Image>()) return image->gameObject();
  return o.as_object().as<engine::SceneObject>();
}

/// How a log line names an argument: an object's name, "null" for anything else.
std::string name_of(const reflect::Value& o) {
  if (!alive_object(o)) return "null";
  // A component goes by the name of the object it sits on; an object that is neither falls through
  // to its own text.
  if (const auto object = o.as_object().as<engine::SceneObject>()) return object->name();
  if (const auto component = o.as_object().as<engine::Component>()) return component->gameObject()->name();
  return o.as_object()->text();
}

/// Calls a callback; what it raises is logged, not passed on.
template <class Callback, class... A>
void tell(const Callback& callback, const A&... args) {
  // An absent callback is skipped here, so callers hand theirs over untested.
  if (!callback) return;
  try {
    callback(args...);
  } catch (const std::exception& e) {
    // An exception let through would unwind into the coroutine or promise that delivered the
    // answer.
    D::LogException(e);
  }
}

// Takes an empty reference too, so a failed download and a late one can share the same path.
void discard(const PictureRef& picture) {
  if (picture) engine::Destroy(reflect::Ref<reflect::Object>(picture));
}

// The material counts as well as the object: show_in_copy dereferences it, so that function may
// run only after this test has held.
bool graphic_live(const reflect::Ref<engine::Graphic>& graphic) {
  return graphic && graphic->gameObject() && graphic->material();
}

/// The graphic draws a copy of its current material with the picture as "_MainTex".
void show_in_copy(engine::Graphic& graphic, const PictureRef& picture) {
  // The picture goes into a copy because the material the graphic has now may be shared, and
  // setting the texture there would change other graphics too.
  auto copy = reflect::make<engine::Material>(*graphic.material());
  copy->SetTexture("_MainTex", picture);
  graphic.set_material(copy);
  graphic.SetMaterialDirty();
}

// Chooses the HTTPHelper call and, in load_into_graphic, whether a default material may stand in
// for a failed picture.
enum class Route { Plain, Cached };

/// The stamped download of both direct routes. Without `action`, a current picture is shown.
void download_into(UIManager& ui, Route route, const std::string& url,
                   const reflect::Ref<engine::Graphic>& grap, const TextureAction& action) {
  // Without a graphic nothing is requested, and `action` is not told.
  if (!grap) return;
  const ObjectRef target = grap->gameObject();
  // The stamp must be set before the request starts. Ask for A and then for B on one object: the
  // stamp now names B, so A's answer is destroyed when it arrives, in whichever order the two
  // downloads finish.
  KeyInfo::Stamp(target, url);
  const auto answer = TextureAction::from([grap, target, url, action](PictureRef picture) {
    // A dropped answer ends here without telling `action`, so a caller cannot count on one
    // callback per request. The graphic is tested again because it may have gone during the
    // download.
    if (!graphic_live(grap) || !target || !KeyInfo::IsCurrent(target, url)) return discard(picture);
    // Recorded before the picture is handed on, whoever shows it: SafeDestroyOldWebTexture
    // destroys a plain texture only when its identity is in this set.
    if (picture) UIManagerWebTextures::s_downloadedTextures.insert(picture->instance_id());
    // With an `action`, showing the picture is left to it. It is also told of a failure, as an
    // empty reference.
    if (action) return tell(action, picture);
    if (picture) show_in_copy(*grap, picture);
  });
  ui.StartCoroutine(route == Route::Plain ? HTTPHelper::LoadTextureFromURL(url, answer)
                                          : HTTPHelper::LoadTextureFromURLCache(url, answer));
}

/// The Vello_ forms: resolve the graphic, then show what arrives in place of the previous web picture.
void load_into_graphic(Route route, const reflect::Value& o, const std::string& url,
                       const std::string& defaultPath, const std::string& owner,
                       const TextureAction& callBack) {
  // Resolved once, up front; the answer below works on this same graphic even if the object's
  // widgets change meanwhile.
  const auto graphic = image_or_raw(o);
  if (!graphic) {
    D::LogError("no image or rawimage attach to object: " + name_of(o));
    return tell(callBack, PictureRef());
  }
  // The download needs the facade to run its coroutine; without one the caller gets the same empty
  // answer as for a failure.
  if (!UIManager::instance) return tell(callBack, PictureRef());
  const auto shown =
      TextureAction::from([route, o, graphic, defaultPath, owner, callBack](PictureRef picture) {
        // A failure leaves the current web picture in place. The plain route then asks for the
        // material at `defaultPath`, if one was given; the cached route passes on just the empty
        // answer.
        if (!picture) {
          if (route == Route::Plain && !defaultPath.empty())
            UIManagerAssets::Vello_KAGUImageLoadUIMaterial(o, defaultPath, owner);
        } else if (graphic_live(graphic)) {
          // The old picture has to go before the new one is set. The removal looks at the
          // graphic's current main texture; run afterwards, it could find the new picture, whose
          // identity is already recorded, and destroy that.
          UIManagerWebTextures::Vello_DestroyWebTexture(o);
          show_in_copy(*graphic, picture);
        } else {
          // The exchange empties `picture` as it is destroyed, so the callback below receives an
          // empty reference instead of a destroyed texture.
          discard(std::exchange(picture, nullptr));
        }
        tell(callBack, picture);
      });
  // Goes through the two public methods and not straight to download_into, so their hotfix line
  // runs for the Vello_ calls as well. Since `shown` is passed as the action, download_into does
  // no showing of its own.
  route == Route::Plain ? UIManager::instance->LoadMateralByURL(url, graphic, shown)
                        : UIManager::instance->LoadMateralByURLCache(url, graphic, shown);
}

}  // namespace

// ---- straight into one graphic ----

void UIManager::LoadMateralByURL(const std::string& url, const reflect::Ref<engine::Graphic>& grap,
                                 const TextureAction& action) {
  VUSK_HOTFIX(&UIManager::LoadMateralByURL, url, grap, action);
  download_into(*this, Route::Plain, url, grap, action);
}

void UIManager::LoadMateralByURLCache(const std::string& url, const reflect::Ref<engine::Graphic>& grap,
                                      const TextureAction& action) {
  VUSK_HOTFIX(&UIManager::LoadMateralByURLCache, url, grap, action);
  download_into(*this, Route::Cached, url, grap, action);
}

void UIManagerWebTextures::Vello_KAGUImageLoadUIMaterialByURL(const reflect::Value& o, const std::string& url,
                                                              const std::string& defaultPath,
                                                              const std::string& owner,
                                                              const TextureAction& callBack) {
  VUSK_HOTFIX_STATIC(&UIManagerWebTextures::Vello_KAGUImageLoadUIMaterialByURL, o, url, defaultPath, owner,
                     callBack);
  load_into_graphic(Route::Plain, o, url, defaultPath, owner, callBack);
}

void UIManagerWebTextures::Vello_KAGUImageLoadUIMaterialByURLCache(const reflect::Value& o,
                                                                   const std::string& url,
                                                                   const TextureAction& callBack) {
  VUSK_HOTFIX_STATIC(&UIManagerWebTextures::Vello_KAGUImageLoadUIMaterialByURLCache, o, url, callBack);
  // The empty path and owner mean no default material: after a failure the graphic keeps what it
  // shows.
  load_into_graphic(Route::Cached, o, url, "", "", callBack);
}

void UIManagerWebTextures::Vello_DestroyWebTexture(const reflect::Value& o) {
  VUSK_HOTFIX_STATIC(&UIManagerWebTextures::Vello_DestroyWebTexture, o);
  const auto graphic = image_or_raw(o);
  if (!graphic) return D::LogError("no image or rawimage attach to object: " + name_of(o));
  SafeDestroyOldWebTexture(graphic);
}

void UIManagerWebTextures::SafeDestroyOldWebTexture(const reflect::Ref<engine::Graphic>& grap) {
  VUSK_HOTFIX_STATIC(&UIManagerWebTextures::SafeDestroyOldWebTexture, grap);
  // Errors stop here because this runs in the middle of an answer: load_into_graphic must still
  // show the new picture and tell its callback.
  try {
    const auto shown = grap ? grap->mainTexture() : nullptr;
    // With no main texture nothing is cleaned, not even a WebTextureImage on the object.
    if (!shown) return;
    // The component comes first, since a picture it shows is its own to release; the recorded
    // identities are not touched on this path.
    if (const auto web = grap->gameObject()->GetComponent<WebTextureImage>())
      return web->CleanMaterialAndImage();
    // The erase is test and removal in one: it returns 1 for a recorded identity and 0 for a
    // texture from elsewhere, which is left alone. A second call for the same texture finds no
    // entry, so it is not destroyed twice.
    if (s_downloadedTextures.erase(shown->instance_id()) != 0)
      engine::Destroy(reflect::Ref<reflect::Object>(shown));
  } catch (const std::exception& e) {
    D::LogException(e);
  }
}

// ---- through the object's WebTextureImage ----

void UIManagerWebTextures::LoadWebTextureByURL_New(const reflect::Value& o, const std::string& url,
                                                   const std::string& defaultPath, const std::string& owner,
                                                   bool addToLRU, bool cacheToDisk,
                                                   const std::optional<std::string>& playfabKey,
                                                   const reflect::Delegate<void(bool, bool)>& action) {
  VUSK_HOTFIX_STATIC(&UIManagerWebTextures::LoadWebTextureByURL_New, o, url, defaultPath, owner, addToLRU,
                     cacheToDisk, playfabKey, action);
  // The checks that follow log and return without telling `action`; it hears only of loads that
  // were started.
  const ObjectRef go = image_object(o);
  if (!go) return D::LogError("LoadWebTextureByURL go == null");
  const auto web = go->GetComponent<WebTextureImage>();
  if (!web) return D::LogError("no WebTextureImage attach to object: " + go->name());
  web->LoadWebTexture(
      url, addToLRU, cacheToDisk, playfabKey,
      WebTextureImage::Callback::from([o, defaultPath, owner, action](bool shown) {
        // The flags come in three forms: (true, false) for a shown picture, (false, false) for a
        // failure without a default path, and (false, applied) once the default material has
        // reported back.
        if (shown) return tell(action, true, false);
        if (defaultPath.empty()) return tell(action, false, false);
        const auto loaded =
            reflect::Delegate<void(bool)>::from([action](bool applied) { tell(action, false, applied); });
        UIManagerAssets::Vello_KAGUImageLoadUIMaterialReported(o, defaultPath, owner, loaded.to_callable());
      }));
}

void UIManagerWebTextures::ReplaceMainTextureByURL_New(const reflect::Value& o, const std::string& url,
                                                       const std::string& owner, bool addToLRU,
                                                       bool cacheToDisk,
                                                       const std::optional<std::string>& playfabKey,
                                                       const reflect::Delegate<void(bool)>& action) {
  VUSK_HOTFIX_STATIC(&UIManagerWebTextures::ReplaceMainTextureByURL_New, o, url, owner, addToLRU, cacheToDisk,
                     playfabKey, action);
  const ObjectRef go = image_object(o);
  if (!go) return D::LogError("LoadWebTextureByURL go == null");
  const auto image = go->GetComponent<engine::Image>();
  if (!image) return D::LogError("no Image attach to object: " + go->name());
  // Tested before the component is added, so an object that cannot show the picture is left
  // unchanged.
  if (!image->material()) return D::LogError("no material attach to object: " + go->name());
  auto web = go->GetComponent<WebTextureImage>();
  // LoadWebTextureByURL_New logs an error when the component is missing; here it is created on
  // demand.
  if (!web) web = go->AddComponent<WebTextureImage>();
  web->LoadWebTexture(url, addToLRU, cacheToDisk, playfabKey,
                      WebTextureImage::Callback::from([action](bool shown) { tell(action, shown); }));
}

void UIManagerWebTextures::DestroyWebTexture_New(const reflect::Value& o) {
  VUSK_HOTFIX_STATIC(&UIManagerWebTextures::DestroyWebTexture_New, o);
  // Nil and an empty object reference get a message of their own. Other values that lead to no
  // scene object, such as a number, are logged by the next check.
  if (o.kind() == reflect::Value::Kind::Nil ||
      (o.kind() == reflect::Value::Kind::Object && o.as_object().none()))
    return D::LogError("o == NULL");
  const ObjectRef go = image_object(o);
  if (!go) return D::LogError("LoadWebTextureByURL go == null");
  // An object without the component has nothing to clean and is passed over without a log line.
  if (const auto web = go->GetComponent<WebTextureImage>()) web->CleanMaterialAndImage();
}

// ---- bare textures under an owner ----

void UIManagerWebTextures::LoadWebTextureByURL(
    const std::string& url, const std::string& owner, bool cacheToDisk,
    const reflect::Delegate<void(bool, reflect::Ref<engine::Texture2D>)>& action) {
  VUSK_HOTFIX_STATIC(&UIManagerWebTextures::LoadWebTextureByURL, url, owner, cacheToDisk, action);
  WebTextureManager::Instance()
      .GetWWWTexture(url, owner, cacheToDisk, std::nullopt)
      ->OnPromiseEvent([action](const PictureRef& picture) { tell(action, true, picture); },
                       [action](PromiseFailure failure) {
                         try {
                           // The failure arrives as a stored exception; rethrowing it is how its
                           // type is told apart.
                           std::rethrow_exception(failure);
                         } catch (const RoviraDezeri::Engine::ResourceCancelException&) {
                           // A cancelled load is neither logged nor reported: `action` stays
                           // silent. This handler stands before the general one, which would log
                           // the cancellation and go on to report a failure.
                           return;
                         } catch (const std::exception& e) {
                           D::LogException(e);
                         }
                         // Reached after a logged failure only, since the cancelled case has
                         // already returned.
                         tell(action, false, PictureRef());
                       });
}

void UIManagerWebTextures::DestroyWebTexture(const std::string& url, const std::string& owner) {
  VUSK_HOTFIX_STATIC(&UIManagerWebTextures::DestroyWebTexture, url, owner);
  // `owner` must be the one the texture was loaded under. Nothing is caught here, so an exception
  // from the store goes on to the caller.
  ResourceManagerAsset::Instance().DestroyAsset(url, owner, false);
}

void UIManagerWebTextures::ClearLRUWebTexture() {
  VUSK_HOTFIX_STATIC(&UIManagerWebTextures::ClearLRUWebTexture);
  WebTextureLRU::Instance().ClearCache();
}

// ---- registration ----

void UIManagerWebTextures::describe(reflect::TypeBuilder<UIManager>& type) {
  // Scripts find the methods by these strings, so changing one breaks its callers while the C++
  // still compiles. The static functions of this struct are registered on UIManager next to its
  // own two LoadMateral methods, and the card methods are added to the same builder at the end.
  type.method("Vello_KAGUImageLoadUIMaterialByURL", &Vello_KAGUImageLoadUIMaterialByURL);
  type.method("LoadMateralByURL", &UIManager::LoadMateralByURL);
  type.method("Vello_KAGUImageLoadUIMaterialByURLCache", &Vello_KAGUImageLoadUIMaterialByURLCache);
  type.method("LoadMateralByURLCache", &UIManager::LoadMateralByURLCache);
  type.method("Vello_DestroyWebTexture", &Vello_DestroyWebTexture);
  type.method("SafeDestroyOldWebTexture", &SafeDestroyOldWebTexture).hidden();
  type.method("LoadWebTextureByURL_New", &LoadWebTextureByURL_New);
  type.method("ReplaceMainTextureByURL_New", &ReplaceMainTextureByURL_New);
  type.method("DestroyWebTexture_New", &DestroyWebTexture_New);
  type.method("LoadWebTextureByURL", &LoadWebTextureByURL);
  type.method("DestroyWebTexture", &DestroyWebTexture);
  type.method("ClearLRUWebTexture", &ClearLRUWebTexture);
  describe_card_textures(type);
}

}  // namespace VUSK::UI

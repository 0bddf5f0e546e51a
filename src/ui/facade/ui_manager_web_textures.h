#pragma once
// Pictures of web addresses and card faces in widgets. A web picture comes three ways: downloaded
// straight into one graphic as a material copy of its own (plain, or through the download cache that
// revalidates by entity tag), shown by the object's WebTextureImage with its LRU list and disk
// cache, or handed to the script as a bare texture held under an owner. Card faces come from the
// card-face texture manager by name.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>

#include "engine/assets/texture.h"
#include "reflect/delegate.h"
#include "reflect/value.h"

namespace reflect {
template <class C>
class TypeBuilder;
}
namespace engine {
class Graphic;
}

namespace VUSK::UI {

class UIManager;

/// Every callback may be absent. Web addresses come from other players: only http and https are
/// downloaded, and a picture over 4096 x 4096 fails like a failed download. Main thread only.
struct UIManagerWebTextures {
  using TextureAction = reflect::Delegate<void(reflect::Ref<engine::Texture2D>)>;

  // ---- straight into one graphic; the downloads run on the facade and stop with it ----

  /// `o`'s image, else its raw image, shows the picture through a material copy of its own, after
  /// the web picture it showed was removed; without a picture the UI material at `defaultPath`
  /// (images only). `callBack(picture or nil)`.
  static void Vello_KAGUImageLoadUIMaterialByURL(const reflect::Value& o, const std::string& url,
                                                 const std::string& defaultPath, const std::string& owner,
                                                 const TextureAction& callBack);
  /// The same through the download cache, without a default material.
  static void Vello_KAGUImageLoadUIMaterialByURLCache(const reflect::Value& o, const std::string& url,
                                                      const TextureAction& callBack);
  /// Removes the web picture that `o`'s image, else its raw image, shows.
  static void Vello_DestroyWebTexture(const reflect::Value& o);
  /// Cleans the object's WebTextureImage when it has one; otherwise destroys the graphic's main
  /// texture when one of the downloads above made it. Nothing else is ever destroyed here.
  static void SafeDestroyOldWebTexture(const reflect::Ref<engine::Graphic>& grap);

  // ---- through the object's WebTextureImage ----

  /// `action(shown, defaultApplied)`: when the picture fails, the UI material at `defaultPath` (when
  /// non-empty) is loaded and the second flag tells whether it was applied. An empty `url` clears the
  /// picture and reports nothing.
  static void LoadWebTextureByURL_New(const reflect::Value& o, const std::string& url,
                                      const std::string& defaultPath, const std::string& owner, bool addToLRU,
                                      bool cacheToDisk, const std::optional<std::string>& playfabKey,
                                      const reflect::Delegate<void(bool, bool)>& action);
  /// Adds the WebTextureImage when missing; `owner` is not used. `action(shown)`.
  static void ReplaceMainTextureByURL_New(const reflect::Value& o, const std::string& url,
                                          const std::string& owner, bool addToLRU, bool cacheToDisk,
                                          const std::optional<std::string>& playfabKey,
                                          const reflect::Delegate<void(bool)>& action);
  /// The previous material back and the picture released, when the object has a WebTextureImage.
  static void DestroyWebTexture_New(const reflect::Value& o);

  // ---- bare textures under an owner ----

  /// `action(true, picture)`, which stays held by `owner`; `action(false, nil)` after a logged
  /// failure; nothing when the reference was released first.
  static void LoadWebTextureByURL(
      const std::string& url, const std::string& owner, bool cacheToDisk,
      const reflect::Delegate<void(bool, reflect::Ref<engine::Texture2D>)>& action);
  /// Releases one reference; an address the store does not know raises into the script.
  static void DestroyWebTexture(const std::string& url, const std::string& owner);
  /// Every address of the LRU list loses the list's reference.
  static void ClearLRUWebTexture();

  // ---- card faces ----

  /// `action(texture)`, inside the call when the texture is loaded; never for an unknown category.
  static void GetCardTexture(const std::string& path, const TextureAction& action);
  static void GetCardTextureWithCheck(const std::string& path, const TextureAction& action);
  /// `imgBg` (a raw image) takes the background, `imgContext` the content and then the colour (white
  /// for an empty text). Every answer of every call applies, as it arrives, to a widget still alive.
  static void UpdateCardTexture(const reflect::Value& imgBg, const reflect::Value& imgContext,
                                const std::string& cardFrontBg, const std::string& cardFrontContent,
                                const std::string& cardFrontColor);
  /// Once both faces arrived, `img` gets a material copy with "_BackGroundTex" and "_DecoTex1". A
  /// later call anywhere in the facade makes the answers of every earlier one be ignored.
  static void UpdateMat4Card(const reflect::Value& img, const std::string& cardFrontBg,
                             const std::string& cardFrontContent);

  /// The identifiers of the latest UpdateMat4Card call's two requests.
  static inline std::string _cardFrontBgGuid;
  static inline std::string _cardFrontContentGuid;

  static void describe(reflect::TypeBuilder<UIManager>& type);
  static void describe_card_textures(reflect::TypeBuilder<UIManager>& type);

  /// The identities of the textures that the direct downloads made and handed to a graphic or a
  /// callback: the only ones SafeDestroyOldWebTexture destroys. Identities are never reused.
  static inline std::unordered_set<uint64_t> s_downloadedTextures;
};

}  // namespace VUSK::UI

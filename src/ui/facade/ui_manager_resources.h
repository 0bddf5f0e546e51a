#pragma once
// Bare assets for the scripts: loaded by path for an owner text of the script's choosing and released
// by path and owner or all at once by owner; and a few subtree switches.
#include <string>

#include "reflect/callable.h"
#include "reflect/value.h"

namespace reflect {
template <class C>
class TypeBuilder;
}

namespace VUSK::UI {

class UIManager;

/// Every load adds one reference of the owner on the path, kept also when the load fails, until the
/// scripts release it. Main thread only.
struct UIManagerResources {
  using Script = reflect::Ref<reflect::Callable>;

  /// Calls `callback(asset)`, or `callback(nil)` after a failure was logged; a load released before it
  /// arrived calls nothing. May call back inside the call.
  template <class T>
  static void LoadResourceInternal(const std::string& path, const std::string& owner, const Script& callback);
  /// The asset, or none after a logged failure; nothing raises into the script.
  template <class T>
  static reflect::Ref<T> LoadResourceSyncInternal(const std::string& path, const std::string& owner);

  /// One reference of `owner` on `path`; a pending load of it ends without calling back.
  static void Vello_UnLoadResource(const std::string& path, const std::string& owner);
  /// Every reference of `owner`.
  static void Vello_UnLoadResourceAll(const std::string& owner);
  /// Records (`path`, `ownerId`) on the object's GameObjectAsset, added when missing; an earlier pair
  /// is replaced without being released. Loads and references nothing.
  static void AddGameObjectAsset(const reflect::Value& gameObject, const std::string& path,
                                 const std::string& ownerId);
  /// Releases the pair recorded on the object once and forgets it.
  static void RemoveGameObjectAsset(const reflect::Value& gameObject);
  /// Disables every shadow effect (outlines too) on the active objects of `go`'s subtree.
  static void Vello_ClearAllShadow(const reflect::Value& go);
  /// Enables or disables every animator on the active objects of `go`'s subtree.
  static void Vello_ClearAllAnimator(const reflect::Value& go, bool bEnable);

  static void describe(reflect::TypeBuilder<UIManager>& type);

 private:
  // Each kind instantiates a whole promise chain, so the kinds are registered from several files.
  static void describe_picture_kinds(reflect::TypeBuilder<UIManager>& type);
  static void describe_text_kinds(reflect::TypeBuilder<UIManager>& type);
  static void describe_motion_kinds(reflect::TypeBuilder<UIManager>& type);
  static void describe_media_kinds(reflect::TypeBuilder<UIManager>& type);
};

}  // namespace VUSK::UI

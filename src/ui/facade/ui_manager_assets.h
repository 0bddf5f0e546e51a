#pragma once
// Loading art into widgets and renderers: sprites by name, materials, textures and templates, each
// requested for the caller's owner and applied on arrival unless a newer request was made for the
// same scene object (its KeyInfo stamp) or the target is gone.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/render/material.h"
#include "engine/scene/maths.h"
#include "engine/scene/scene_object.h"
#include "host/promise/promise.h"
#include "reflect/callable.h"
#include "reflect/table.h"
#include "reflect/value.h"
#include "ui/widgets/theme_view_auto_builder.h"

namespace reflect {
template <class C>
class TypeBuilder;
}
namespace engine {
class ParticleSystemRenderer;
}

namespace VUSK::UI {

class UIManager;

/// Every callback may be absent. A callback that takes a flag gets true when the asset was applied.
/// An asset already loaded answers inside the call, so callbacks may run before the operation
/// returns. Nothing loaded here is released here: references stay with their owner.
struct UIManagerAssets {
  using Script = reflect::Ref<reflect::Callable>;
  using ObjectRef = reflect::Ref<engine::SceneObject>;

  /// True when the sprite map knows the name; logs nothing.
  static bool CheckSpriteExist(const std::string& spriteName);
  static void Vello_KAGUImageLoadSpriteNew(const reflect::Value& o, const std::string& spriteName,
                                           const std::string& owner, const Script& onLoadComplete);
  static void Vello_KAGUImageLoadUIMaterial(const reflect::Value& o, const std::string& path,
                                            const std::string& owner);
  /// The image keeps the material in its MaterialAsset too; `onLoadComplete(applied)`.
  static void Vello_KAGUImageLoadUIMaterialReported(const reflect::Value& o, const std::string& path,
                                                    const std::string& owner, const Script& onLoadComplete);
  static void Vello_KAGUImageLoadUIMaterialAsync(const reflect::Value& o, const std::string& path,
                                                 const std::string& owner, const Script& onLoadComplete);
  static void Vello_KAGURawImageLoadUIMaterial(const reflect::Value& o, const std::string& path,
                                               const std::string& owner);
  static void Vello_KAGURawImageLoadUITexture(const reflect::Value& o, const std::string& path,
                                              const std::string& owner);
  static void Vello_KAGURawImageSetTexture(const reflect::Value& o, const reflect::Ref<engine::Texture>& tex);
  static void Vello_WarmMaterialAsync(const std::string& path, const std::string& owner,
                                      const Script& onLoadComplete);
  /// Puts the loaded material's main texture into the image's own material under `tex_name`.
  static void ReplaceMainTex(const reflect::Value& img, const std::string& materialPath,
                             const std::string& tex_name, const std::string& owner, const Script& callback);
  /// Shows the renderer's object, then gives the particles and their trails the material.
  static void LoadMaterialOnParticleRender(const reflect::Value& renderer, const std::string& materialPath);
  /// Returns `materialPath` at once; an empty `ownerId` loads for "LoadMaterialOnMeshRender".
  static std::string LoadMaterialOnMeshRender(const reflect::Value& obj, const std::string& materialPath,
                                              const std::string& ownerId);
  static void LoadMaterialOnSkinnedMeshRender(const reflect::Value& obj, const std::string& materialPath);
  /// The texture goes to "_MainTex" of the own material of the renderer on the descendant "ModelNode".
  static void Vello_SetTextureByGameObjectName(const reflect::Value& go, const std::string& mainTexturePath,
                                               const std::string& owner);
  /// `go` itself first, then depth first in child order, inactive objects included.
  static ObjectRef Vello_FindGameObjectInChildrenByName(const reflect::Value& go, const std::string& goName);
  /// How many texture loads must finish before `root` is shown.
  static void AddAsyncLoadTag(const reflect::Value& root, int32_t count);
  /// A copy of the loaded material on every renderer below `go`, then its main and decal textures;
  /// `root` is shown once its tag has counted down.
  static void Vello_LoadMaterialOnMeshRender(const reflect::Value& root, const reflect::Value& go,
                                             const std::string& materialPath,
                                             const std::string& mainTexturePath,
                                             const std::string& secTexturePath, const std::string& decalCol,
                                             float power, engine::Vector4 repeatAndOffset,
                                             const std::string& owner);
  /// `repeatAndOffset` is the texture's scale (x, y) and offset (z, w), set only with a decal colour.
  static void DoSetSecTextureNew(const reflect::Value& root, const reflect::Ref<engine::Material>& mat,
                                 const std::string& texturePath, const std::string& prop,
                                 const std::string& col, float power, engine::Vector4 repeatAndOffset,
                                 const std::string& owner);
  /// `o` is a canvas group, or a scene object whose canvas group (added when missing) is used.
  /// The animator (or the object's animator, added when missing) takes the controller of the
  /// template's own animator; `completeCb(applied)`, except after a rejected load.
  static void Vello_LoadAnimator(const reflect::Value& o, const std::string& path, const std::string& owner,
                                 const Script& completeCb);
  /// Forgets the end callbacks and drops the controller, when the animator's object has an AutoAnimator.
  static void Vello_ClearAnimatorEvents(const reflect::Value& o);
  static void Vello_LoadCanvasGroup(const reflect::Value& o, float alpha);
  /// Hands a new parentless instance of the template to `onPrefabLoadFinish`.
  static void LoadAssetPrefab(const std::string& prefabPath, const std::string& owner,
                              const Script& onPrefabLoadFinish);
  /// Like LoadAssetPrefab, once the theme resources of the template's builders have loaded under
  /// `wndOwnerId`; their paths are appended to `matTable` and `spriteTable`. A failed theme resource
  /// hands nothing over.
  static void LoadAssetPrefabWithViewBuilderResource(
      const std::string& prefabPath, const std::string& prefabOwner, const Script& onPrefabLoadFinish,
      const std::string& resThemePrefix, const std::string& wndOwnerId,
      const reflect::Ref<reflect::Table>& matTable, const reflect::Ref<reflect::Table>& spriteTable);
  /// Resolved once every theme resource of `views` arrived; rejected (after logging) when one failed.
  static std::shared_ptr<Promise<>> LoadViewBuilderResourceAll(
      const std::vector<reflect::Ref<ThemeViewAutoBuilder>>& views, const std::string& wndOwnerId,
      const std::string& resThemePrefix, const reflect::Ref<reflect::Table>& matTable,
      const reflect::Ref<reflect::Table>& spriteTable);
  /// One load per themed view that names a resource, all started before any can answer.
  static std::vector<std::shared_ptr<Promise<>>> GenerateThemeViewPromise(
      const std::vector<reflect::Ref<ThemeViewAutoBuilder>>& views, const std::string& wndOwnerId,
      const std::string& resThemePrefix, const reflect::Ref<reflect::Table>& matTable,
      const reflect::Ref<reflect::Table>& spriteTable);
  /// Resolved when the asset arrived (it is not used), rejected after logging when it failed.
  template <class T>
  static std::shared_ptr<Promise<>> LoadViewBuilderResource(const std::string& path,
                                                            const std::string& owner);
  /// The builders of one template arrival; empty between arrivals.
  static inline std::vector<reflect::Ref<ThemeViewAutoBuilder>> s_ThemeViewAutoBuilderList;

  /// An instance of "Assets/Res/UI/Prefab/Component/<playModeResPath>.prefab" under `parentGo`, handed
  /// to `f(luaObj, instance)`; nothing is made when the parent is gone by then.
  static void Vello_LoadPlayModeUIPrefabAsync(const reflect::Value& parentGo,
                                              const std::string& playModeResPath, const std::string& owner,
                                              const Script& f, const reflect::Value& luaObj);

  static void describe(reflect::TypeBuilder<UIManager>& type);
};

}  // namespace VUSK::UI

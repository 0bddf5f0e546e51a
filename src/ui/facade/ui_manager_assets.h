#pragma once
// Loading art into widgets and renderers: sprites by name, materials, textures and templates, each
// requested for the caller's owner and applied on arrival unless a newer request was made for the
// same scene object (its KeyInfo stamp) or the target is gone.
#include <cstdint>
#include <string>

#include "engine/assets/texture.h"
#include "engine/render/material.h"
#include "engine/scene/maths.h"
#include "engine/scene/scene_object.h"
#include "reflect/callable.h"
#include "reflect/value.h"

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
  /// Returns `materialPath` at once; an empty `ownerId` loads for "LoadMaterialOnMeshRender".
  static std::string LoadMaterialOnMeshRender(const reflect::Value& obj, const std::string& materialPath,
                                              const std::string& ownerId);
  static void LoadMaterialOnSkinnedMeshRender(const reflect::Value& obj, const std::string& materialPath);
  /// On arrival the renderer's object is activated and the material becomes its shared and trail material.
  static void LoadMaterialOnParticleRender(const reflect::Ref<engine::ParticleSystemRenderer>& renderer,
                                           const std::string& materialPath);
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
  /// An instance of "Assets/Res/UI/Prefab/Component/<playModeResPath>.prefab" under `parentGo`, handed
  /// to `f(luaObj, instance)`; nothing is made when the parent is gone by then.
  static void Vello_LoadPlayModeUIPrefabAsync(const reflect::Value& parentGo,
                                              const std::string& playModeResPath, const std::string& owner,
                                              const Script& f, const reflect::Value& luaObj);

  static void describe(reflect::TypeBuilder<UIManager>& type);
};

}  // namespace VUSK::UI

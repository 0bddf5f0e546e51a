// The script resource API: one asynchronous and one synchronous load per asset kind, each a line of
// the table in `describe`, and releases by path and owner.
#include "ui/facade/ui_manager_resources.h"

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/assets/text_asset.h"
#include "engine/assets/texture.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/canvas/mesh_effect.h"
#include "engine/physics/physic_material.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/shader.h"
#include "engine/scene/scene_object.h"
#include "engine/text/font.h"
#include "engine/video/video_clip.h"
#include "host/pools/scratch.h"
#include "reflect/builder.h"
#include "reflect/hotfix.h"
#include "resource/game_object_asset.h"
#include "resource/resource_manager.h"
#include "ui/facade/facade_args.h"
#include "ui/facade/ui_manager.h"

namespace VUSK::UI {

using RoviraDezeri::Engine::ResourceManager;

template <class T>
void UIManagerResources::LoadResourceInternal(const std::string& path, const std::string& owner,
                                              const Script& callback) {
  VUSK_HOTFIX_STATIC(&UIManagerResources::LoadResourceInternal<T>, path, owner, callback);
  ResourceManager::Instance()
      .GetAsset<T>(path, owner)
      ->OnPromiseEvent([callback](const reflect::Ref<T>& asset) { facade::call(callback, asset); },
                       [callback](PromiseFailure failure) {
                         ResourceManager::LogException(failure);
                         // Released before it arrived: the script asked for nothing more.
                         if (RoviraDezeri::Engine::IsResourceCancel(failure)) return;
                         facade::call(callback, reflect::Ref<T>());
                       });
}

template <class T>
reflect::Ref<T> UIManagerResources::LoadResourceSyncInternal(const std::string& path,
                                                             const std::string& owner) {
  VUSK_HOTFIX_STATIC(&UIManagerResources::LoadResourceSyncInternal<T>, path, owner);
  try {
    return ResourceManager::Instance().GetAssetSync<T>(path, owner);
  } catch (const std::exception& e) {
    D::LogException(e);
    return {};
  }
}

void UIManagerResources::Vello_UnLoadResource(const std::string& path, const std::string& owner) {
  VUSK_HOTFIX_STATIC(&UIManagerResources::Vello_UnLoadResource, path, owner);
  ResourceManager::Instance().DestroyOrCancelAsset(path, owner);
}

void UIManagerResources::Vello_UnLoadResourceAll(const std::string& owner) {
  VUSK_HOTFIX_STATIC(&UIManagerResources::Vello_UnLoadResourceAll, owner);
  ResourceManager::Instance().DestroyOrCancelAllAsset(owner);
}

void UIManagerResources::AddGameObjectAsset(const reflect::Value& gameObject, const std::string& path,
                                            const std::string& ownerId) {
  VUSK_HOTFIX_STATIC(&UIManagerResources::AddGameObjectAsset, gameObject, path, ownerId);
  const auto object = facade::scene_object(gameObject);
  if (!object) return;
  auto record = object->GetComponent<GameObjectAsset>();
  if (!record) record = object->AddComponent<GameObjectAsset>();
  record->AddAsset(path, ownerId);
}

void UIManagerResources::RemoveGameObjectAsset(const reflect::Value& gameObject) {
  VUSK_HOTFIX_STATIC(&UIManagerResources::RemoveGameObjectAsset, gameObject);
  const auto object = facade::scene_object(gameObject);
  if (!object) return;
  if (const auto record = object->GetComponent<GameObjectAsset>()) record->RemoveAsset();
}

void UIManagerResources::Vello_ClearAllShadow(const reflect::Value& go) {
  VUSK_HOTFIX_STATIC(&UIManagerResources::Vello_ClearAllShadow, go);
  const auto object = facade::scene_object(go);
  if (!object) return;
  auto& shadows = ComponentListCache::Instance().Get<engine::Shadow>();
  shadows = object->GetComponentsInChildren<engine::Shadow>(false);
  for (const auto& shadow : shadows) shadow->set_enabled(false);
}

void UIManagerResources::Vello_ClearAllAnimator(const reflect::Value& go, bool bEnable) {
  VUSK_HOTFIX_STATIC(&UIManagerResources::Vello_ClearAllAnimator, go, bEnable);
  const auto object = facade::scene_object(go);
  if (!object) return;
  auto& animators = ComponentListCache::Instance().Get<engine::Animator>();
  animators = object->GetComponentsInChildren<engine::Animator>(false);
  for (const auto& animator : animators) animator->set_enabled(bEnable);
}

void UIManager::Traceback(const std::string& msg) {
  VUSK_HOTFIX(&UIManager::Traceback, msg);
  facade::call(m_Traceback, msg);
}

namespace {

/// One asynchronous and one synchronous operation per kind.
template <class T>
void kind(reflect::TypeBuilder<UIManager>& type, const std::string& name) {
  type.method("Vello_Load" + name, &UIManagerResources::LoadResourceInternal<T>);
  type.method("Vello_Load" + name + "Sync", &UIManagerResources::LoadResourceSyncInternal<T>);
}

}  // namespace

void UIManagerResources::describe(reflect::TypeBuilder<UIManager>& type) {
  kind<engine::AnimationClip>(type, "AnimationClip");
  kind<engine::AudioClip>(type, "AudioClip");
  kind<engine::AudioMixer>(type, "AudioMixer");
  kind<engine::Font>(type, "Font");
  kind<engine::Material>(type, "Material");
  kind<engine::Mesh>(type, "Mesh");
  kind<engine::PhysicMaterial>(type, "PhysicMaterial");
  kind<engine::SceneObject>(type, "Prefab");  // the template itself: making instances is the script's affair
  kind<engine::Shader>(type, "Shader");
  kind<engine::Sprite>(type, "Sprite");
  kind<engine::Texture2D>(type, "Texture");
  kind<engine::VideoClip>(type, "VideoClip");
  kind<engine::RuntimeAnimatorController>(type, "RuntimeAnimatorController");
  kind<engine::TextAsset>(type, "TextAsset");
  type.method("Vello_UnLoadResource", &Vello_UnLoadResource);
  type.method("Vello_UnLoadResourceAll", &Vello_UnLoadResourceAll);
  type.method("AddGameObjectAsset", &AddGameObjectAsset);
  type.method("RemoveGameObjectAsset", &RemoveGameObjectAsset);
  type.method("Vello_ClearAllShadow", &Vello_ClearAllShadow);
  type.method("Vello_ClearAllAnimator", &Vello_ClearAllAnimator);
  type.method("Traceback", &UIManager::Traceback);
}

}  // namespace VUSK::UI

// The script resource API: one asynchronous and one synchronous load per asset kind, and releases by
// path and owner. The scene kinds are registered here, the others from files of their own by topic.
#include "ui/facade/ui_manager_resources.h"

#include "engine/animation/animator.h"
#include "engine/canvas/mesh_effect.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/scene_object.h"
#include "host/pools/scratch.h"
#include "reflect/builder.h"
#include "reflect/hotfix.h"
#include "resource/game_object_asset.h"
#include "resource/resource_manager.h"
#include "ui/facade/facade_args.h"
#include "ui/facade/ui_manager.h"
#include "ui/facade/ui_manager_resource_kinds.h"

namespace VUSK::UI {

using RoviraDezeri::Engine::ResourceManager;

void UIManagerResources::Vello_UnLoadResource(const std::string& path, const std::string& owner) {
  VUSK_HOTFIX_STATIC(&UIManagerResources::Vello_UnLoadResource, path, owner);
  ResourceManager::Instance().DestroyOrCancelAsset(path, owner);
}

void UIManagerResources::Vello_UnLoadResourceAll(const std::string& owner) {
  VUSK_HOTFIX_STATIC(&UIManagerResources::Vello_UnLoadResourceAll, owner);
  ResourceManager::Instance().DestroyOrCancelAllAsset(owner);
}

// A value that holds no scene object is ignored silently, so the pair is then recorded nowhere and
// the script keeps the duty of releasing it.
void UIManagerResources::AddGameObjectAsset(const reflect::Value& gameObject, const std::string& path,
                                            const std::string& ownerId) {
  VUSK_HOTFIX_STATIC(&UIManagerResources::AddGameObjectAsset, gameObject, path, ownerId);
  const auto object = facade::scene_object(gameObject);
  if (!object) return;
  // An existing record is reused, so repeated calls don't pile up components on the object.
  auto record = object->GetComponent<GameObjectAsset>();
  if (!record) record = object->AddComponent<GameObjectAsset>();
  record->AddAsset(path, ownerId);
}

void UIManagerResources::RemoveGameObjectAsset(const reflect::Value& gameObject) {
  VUSK_HOTFIX_STATIC(&UIManagerResources::RemoveGameObjectAsset, gameObject);
  const auto object = facade::scene_object(gameObject);
  if (!object) return;
  // Only the recorded pair goes; the component stays on the object and can take a new pair later.
  // An object without a record is left as it is.
  if (const auto record = object->GetComponent<GameObjectAsset>()) record->RemoveAsset();
}

void UIManagerResources::Vello_ClearAllShadow(const reflect::Value& go) {
  VUSK_HOTFIX_STATIC(&UIManagerResources::Vello_ClearAllShadow, go);
  const auto object = facade::scene_object(go);
  if (!object) return;
  // The list is borrowed from a cache by component type and assigned, not appended to, so results
  // of an earlier search are not switched again.
  auto& shadows = ComponentListCache::Instance().Get<engine::Shadow>();
  // Passing false leaves inactive objects out of the search. A shadow below a hidden object keeps
  // its state and can show once that object is activated.
  shadows = object->GetComponentsInChildren<engine::Shadow>(false);
  for (const auto& shadow : shadows) shadow->set_enabled(false);
}

// Despite the name, this switches both ways: `bEnable` true turns the animators on. Components are
// only enabled or disabled, not removed, so a second call can reverse the first.
void UIManagerResources::Vello_ClearAllAnimator(const reflect::Value& go, bool bEnable) {
  VUSK_HOTFIX_STATIC(&UIManagerResources::Vello_ClearAllAnimator, go, bEnable);
  const auto object = facade::scene_object(go);
  if (!object) return;
  auto& animators = ComponentListCache::Instance().Get<engine::Animator>();
  animators = object->GetComponentsInChildren<engine::Animator>(false);
  for (const auto& animator : animators) animator->set_enabled(bEnable);
}

// Hands the message to the callable in m_Traceback. It needs the UIManager instance for that,
// unlike the static methods around it.
void UIManager::Traceback(const std::string& msg) {
  VUSK_HOTFIX(&UIManager::Traceback, msg);
  facade::call(m_Traceback, msg);
}

// Registers on UIManager's builder although the methods belong to UIManagerResources, so scripts
// see them as UIManager's. The kind name forms the script name: "Mesh" gives Vello_LoadMesh and
// Vello_LoadMeshSync.
void UIManagerResources::describe(reflect::TypeBuilder<UIManager>& type) {
  resource_kinds::describe<engine::Material>(type, "Material");
  resource_kinds::describe<engine::Mesh>(type, "Mesh");
  // The template itself: making instances is the script's affair.
  resource_kinds::describe<engine::SceneObject>(type, "Prefab");
  describe_picture_kinds(type);
  describe_text_kinds(type);
  describe_motion_kinds(type);
  describe_media_kinds(type);
  type.method("Vello_UnLoadResource", &Vello_UnLoadResource);
  type.method("Vello_UnLoadResourceAll", &Vello_UnLoadResourceAll);
  type.method("AddGameObjectAsset", &AddGameObjectAsset);
  type.method("RemoveGameObjectAsset", &RemoveGameObjectAsset);
  type.method("Vello_ClearAllShadow", &Vello_ClearAllShadow);
  type.method("Vello_ClearAllAnimator", &Vello_ClearAllAnimator);
  type.method("Traceback", &UIManager::Traceback);
}

}  // namespace VUSK::UI

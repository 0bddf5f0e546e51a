/*
 * Loads a scene's colouring asset and applies one style to its nodes: models and animations get
 * materials through promises, effect nodes get a prefab placed at once. StartLoadStyle stores the
 * style and runs LoadStyle as a coroutine, which waits for the asset, finds each entry's node
 * below its kind's folder and gathers the promises. Finish then marks the load ready and
 * re-activates the folders. The generation number they share lets Finish ignore a load that a
 * later one replaced.
 */
#include "scene/style/scene_launcher.h"

#include <fmt/format.h>

#include "engine/assets/resources.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "fx/c_effect_mgr.h"
#include "host/config/layer_define.h"
#include "host/logging/d.h"
#include "host/utilities/extensions.h"
#include "reflect/builder.h"
#include "resource/resource_manager.h"
#include "scene/style/scene_const.h"
#include "scene/style/scene_launcher_ask.h"

using reflect::Ref;
using RoviraDezeri::Engine::ResourceManager;

void SceneLauncher::Awake() { m_Inst = Ref<SceneLauncher>(this); }

// The static reference is cleared only while it still points here, since a launcher that woke
// later may have taken it over. The caches let go of their materials before the owner's assets are
// released and unused ones unloaded.
void SceneLauncher::OnDestroy() {
  if (m_Inst.get() == this) m_Inst = nullptr;
  mat_dict_cache.clear();
  mat_loads_.clear();
  ResourceManager::Instance().DestroyOrCancelAllAsset(SceneConst::SCENE_LAUNCHER_OWNER_NAME);
  engine::Resources::UnloadUnusedAssets();
}

void SceneLauncher::StartLoadStyle(const std::string& _style) {
  style = _style;
  // Only the latest style may become ready: an earlier load would mix its materials in and end first.
  StopAllCoroutines();
  StartCoroutine(LoadStyle());
}

// Loads the current style again with an empty material cache, where StartLoadStyle keeps the
// cache.
void SceneLauncher::TestStartLoadStyle() {
  mat_dict_cache.clear();
  StopAllCoroutines();
  StartCoroutine(LoadStyle());
}

// The total of 1 holds until LoadStyle knows the number of entries, so progress reads as 0 of 1
// meanwhile.
void SceneLauncher::ClearLoadTag() {
  __loading_complete = false;
  __load_total_count = 1;
  __load_complete_count = 0;
}

void SceneLauncher::SetLoadReadyTag() {
  __loading_complete = true;
  __load_total_count = 1;
  __load_complete_count = 1;
}

engine::Step SceneLauncher::LoadStyle() {
  // Stopping the coroutine does not stop promise chains it has already started; their Finish calls
  // carry the old number and are dropped.
  const uint32_t generation = ++load_generation_;
  ClearLoadTag();
  const std::string path = fmt::format("Assets/Res/Scenes/Models/{0}/{0}.asset", __sceneName);
  const auto request = scene_launcher_kit::Ask<CSceneColoringInfo>(path);
  while (!request->done) co_await engine::NextFrame{};
  // A failed request counts as no asset: the loading screen must not wait for a style that never comes.
  const Ref<CSceneColoringInfo> asset = request->asset;
  if (!asset) {
    D::LogError(reflect::Value("no scene config assets"));
    SetLoadReadyTag();
    co_return;
  }

  engine::Scene* scene = engine::SceneManager::GetActiveScene();
  std::vector<Ref<engine::SceneObject>> folders;
  // With a root set, its children are the folders; otherwise the scene's top objects are.
  if (root) {
    folders = root->transform().children();
  } else {
    folders = scene->GetRootGameObjects();
  }
  std::unordered_map<std::string, Ref<engine::SceneObject>> folder_by_name;
  // Of several folders with one name, the first is used.
  for (const auto& folder : folders) folder_by_name.try_emplace(folder->name(), folder);

  __load_total_count = static_cast<float>(asset->m_SceneInfos.size());
  std::vector<std::shared_ptr<Promise<>>> nodes;
  for (const CSerializeSceneInfo& info : asset->m_SceneInfos) {
    const auto folder_name = SceneConst::Type2Path.find(info.Type);
    if (folder_name == SceneConst::Type2Path.end()) continue;
    Ref<engine::Transform> target;
    // Without the folder the target stays null, and PlaceEffect then warns and skips the entry.
    if (const auto folder = folder_by_name.find(folder_name->second); folder != folder_by_name.end())
      target = Ref<engine::Transform>(folder->second->transform().Find(info.NodePath));
    switch (info.Type) {
      case EnumSceneResType::Model:
      case EnumSceneResType::Animation:
        nodes.push_back(AsyncLoadMaterial(asset, info, target, scene->name()));
        break;
      // Effects add no promise, so Finish does not wait for them.
      case EnumSceneResType::FX:
      case EnumSceneResType::FXWithAnimation:
        PlaceEffect(info, target);
        break;
    }
  }

  const Ref<SceneLauncher> self(this);
  // Weak, so that nodes stopped by a later load do not keep this chain and its folders alive.
  std::vector<std::weak_ptr<Promise<>>> watched(nodes.begin(), nodes.end());
  Promise<>::All(nodes)->Then([self, generation, folders] { self->Finish(generation, folders); },
                              [self, generation, folders, watched](PromiseFailure failure) {
                                ResourceManager::LogException(failure);
                                // A missing material leaves its node as it was; the load still ends
                                // once the other nodes have.
                                std::vector<std::shared_ptr<Promise<>>> left;
                                for (const auto& node : watched)
                                  if (auto live = node.lock()) left.push_back(live);
                                PromiseUtilities::WaitAll(left)->Then(
                                    [self, generation, folders] { self->Finish(generation, folders); });
                              });
}

// Replaces whatever hangs below the node with the current style's effect.
void SceneLauncher::PlaceEffect(const CSerializeSceneInfo& info, const Ref<engine::Transform>& target) {
  if (!target) {
    D::LogWarningFormat("SceneLauncher: no node at {0}", {info.NodePath});
    return;
  }
  // The node's own name is cut at its last dot: "Street/Lamp.01" with style "Night" gives
  // "Fx/UI/Prefab/Lamp_Night.prefab". A path without a slash is taken whole, as npos + 1 wraps to
  // 0.
  std::string name = info.NodePath.substr(info.NodePath.find_last_of('/') + 1);
  if (const auto dot = name.find_last_of('.'); dot != std::string::npos) name.resize(dot);
  const std::string fxpath = fmt::format("Fx/UI/Prefab/{0}_{1}.prefab", name, style);
  // Clears the previous style's effect first, or each change of style would stack another one.
  Extensions::RemoveAllChildren(target.get());
  VUSK::Engine::CEffectMgr::Inst().AddUIFXByPath(fxpath, target->gameObject(), true, 0, 0, 1,
                                                 VUSK::Engine::LayerDefine::Get().Default, 1, 1, 1, false,
                                                 false);
}

// Reached from promise callbacks, possibly after the launcher was destroyed or a newer load began;
// both cases leave the tags and folders untouched.
void SceneLauncher::Finish(uint32_t generation, const std::vector<Ref<engine::SceneObject>>& folders) {
  if (destroyed() || generation != load_generation_) return;
  SetLoadReadyTag();
  for (const auto& folder : folders) {
    if (!folder) continue;
    // Off and on again makes the folder's contents go through activation with the new style in
    // place. A folder that was inactive ends up active.
    folder->SetActive(false);
    folder->SetActive(true);
  }
}

// Setting "style" through reflection starts no load by itself; StartLoadStyle does both.
VUSK_CLASS(SceneLauncher, engine::Component) {
  type.constructor<>();
  type.static_property("Inst", &Self::Inst);
  type.field("root", &Self::root);
  type.field("style", &Self::style);
  type.property("SceneName", &Self::get_SceneName, &Self::set_SceneName);
  type.method("StartLoadStyle", &Self::StartLoadStyle);
  type.method("TestStartLoadStyle", &Self::TestStartLoadStyle);
  type.method("IsLoadReady", &Self::IsLoadReady);
  type.method("ClearLoadTag", &Self::ClearLoadTag);
  type.method("SetLoadReadyTag", &Self::SetLoadReadyTag);
  type.method("LoadingProgress", &Self::LoadingProgress);
}

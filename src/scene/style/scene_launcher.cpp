#include "scene/style/scene_launcher.h"

#include <fmt/format.h>

#include "engine/assets/resources.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "fx/c_effect_mgr.h"
#include "host/config/layer_define.h"
#include "host/logging/d.h"
#include "host/utilities/extensions.h"
#include "reflect/builder.h"
#include "resource/resource_manager.h"
#include "scene/style/scene_const.h"

using reflect::Ref;
using RoviraDezeri::Engine::ResourceManager;

namespace {

constexpr const char* kMaterialMissing = "C# AsyncLoadMaterial: Failed reason 0";

PromiseFailure failure(const std::string& message) {
  return std::make_exception_ptr(PromiseException(message));
}

/// Asks for an asset under the launcher's owner. The answer is none when the request failed, which
/// is logged; the manager's promises are pooled, so the answer is kept apart from them.
template <class T>
std::shared_ptr<SceneLauncher::Answer<T>> Ask(const std::string& path) {
  auto answer = std::make_shared<SceneLauncher::Answer<T>>();
  ResourceManager::Instance()
      .GetAsset<T>(path, SceneConst::SCENE_LAUNCHER_OWNER_NAME)
      ->Then(
          [answer](const Ref<T>& asset) {
            answer->asset = asset;
            answer->done = true;
          },
          [answer](PromiseFailure failure) {
            ResourceManager::LogException(failure);
            answer->done = true;
          });
  return answer;
}

}  // namespace

void SceneLauncher::Awake() { m_Inst = Ref<SceneLauncher>(this); }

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

void SceneLauncher::TestStartLoadStyle() {
  mat_dict_cache.clear();
  StopAllCoroutines();
  StartCoroutine(LoadStyle());
}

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
  const uint32_t generation = ++load_generation_;
  ClearLoadTag();
  const std::string path = fmt::format("Assets/Res/Scenes/Models/{0}/{0}.asset", __sceneName);
  const auto request = Ask<CSceneColoringInfo>(path);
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
  if (root) {
    folders = root->transform().children();
  } else {
    folders = scene->GetRootGameObjects();
  }
  std::unordered_map<std::string, Ref<engine::SceneObject>> folder_by_name;
  for (const auto& folder : folders) folder_by_name.try_emplace(folder->name(), folder);

  __load_total_count = static_cast<float>(asset->m_SceneInfos.size());
  std::vector<std::shared_ptr<Promise<>>> nodes;
  for (const CSerializeSceneInfo& info : asset->m_SceneInfos) {
    const auto folder_name = SceneConst::Type2Path.find(info.Type);
    if (folder_name == SceneConst::Type2Path.end()) continue;
    Ref<engine::Transform> target;
    if (const auto folder = folder_by_name.find(folder_name->second); folder != folder_by_name.end())
      target = Ref<engine::Transform>(folder->second->transform().Find(info.NodePath));
    switch (info.Type) {
      case EnumSceneResType::Model:
      case EnumSceneResType::Animation:
        nodes.push_back(AsyncLoadMaterial(asset, info, target, scene->name()));
        break;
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

void SceneLauncher::PlaceEffect(const CSerializeSceneInfo& info, const Ref<engine::Transform>& target) {
  if (!target) {
    D::LogWarningFormat("SceneLauncher: no node at {0}", {info.NodePath});
    return;
  }
  std::string name = info.NodePath.substr(info.NodePath.find_last_of('/') + 1);
  if (const auto dot = name.find_last_of('.'); dot != std::string::npos) name.resize(dot);
  const std::string fxpath = fmt::format("Fx/UI/Prefab/{0}_{1}.prefab", name, style);
  Extensions::RemoveAllChildren(target.get());
  VUSK::Engine::CEffectMgr::Inst().AddUIFXByPath(fxpath, target->gameObject(), true, 0, 0, 1,
                                                 VUSK::Engine::LayerDefine::Get().Default, 1, 1, 1, false,
                                                 false);
}

void SceneLauncher::Finish(uint32_t generation, const std::vector<Ref<engine::SceneObject>>& folders) {
  if (destroyed() || generation != load_generation_) return;
  SetLoadReadyTag();
  for (const auto& folder : folders) {
    if (!folder) continue;
    folder->SetActive(false);
    folder->SetActive(true);
  }
}

std::shared_ptr<Promise<>> SceneLauncher::AsyncLoadMaterial(const Ref<CSceneColoringInfo>& cSceneColoringInfo,
                                                            const CSerializeSceneInfo& info,
                                                            const Ref<engine::Transform>& target_transform,
                                                            const std::string& scene_name) {
  return Promise<>::Create([&](auto resolve, auto reject) {
    StartCoroutine(AsyncLoadMaterialInternal(cSceneColoringInfo, info, target_transform, scene_name,
                                             std::move(resolve), std::move(reject)));
  });
}

engine::Step SceneLauncher::AsyncLoadMaterialInternal(Ref<CSceneColoringInfo> /*held while the node loads*/,
                                                      CSerializeSceneInfo info,
                                                      Ref<engine::Transform> target_transform,
                                                      std::string scene_name, std::function<void()> resolve,
                                                      std::function<void(PromiseFailure)> reject) {
  const auto renderer = target_transform ? target_transform->gameObject()->GetComponent<engine::Renderer>()
                                         : Ref<engine::Renderer>();
  if (!renderer) {
    D::LogWarningFormat("SceneLauncher: no renderer at {0}", {info.NodePath});
    reject(failure("SceneLauncher: no renderer at " + info.NodePath));
    co_return;
  }
  std::vector<Ref<engine::Material>> slots(renderer->sharedMaterials.size());
  for (const CSerializeSubMeshInfo& sub : info.SubMeshInfos) {
    const std::string path =
        fmt::format("Assets/Res/Scenes/Models/{0}/Materials/{1}/{2}.mat", scene_name, style, sub.MatName);
    Ref<engine::Material> material;
    if (const auto cached = mat_dict_cache.find(path); cached != mat_dict_cache.end()) {
      material = cached->second;
      D::LogFormat("Get mat({0}) succ from cache", {sub.MatName});
    } else {
      auto& load = mat_loads_[path];
      if (!load) load = Ask<engine::Material>(path);
      const auto request = load;
      while (!request->done) co_await engine::NextFrame{};
      if (const auto shared = mat_loads_.find(path); shared != mat_loads_.end() && shared->second == request)
        mat_loads_.erase(shared);
      material = request->asset;
      if (!material) {
        D::Log(reflect::Value(kMaterialMissing));
        reject(failure(kMaterialMissing));
        co_return;
      }
      if (mat_dict_cache.try_emplace(path, material).second) {
        D::LogFormat("Get mat({0}) succ load", {sub.MatName});
      } else {
        D::LogFormat("Get mat({0}) succ from cache", {sub.MatName});
      }
    }
    if (sub.index < 0 || static_cast<size_t>(sub.index) >= slots.size()) {
      D::LogWarningFormat("SceneLauncher: {0} has no material slot {1}", {info.NodePath, sub.index});
      continue;
    }
    slots[static_cast<size_t>(sub.index)] = material;
  }
  if (!renderer) {
    reject(failure("SceneLauncher: the renderer at " + info.NodePath + " is gone"));
    co_return;
  }
  const auto& current = renderer->sharedMaterials;
  for (size_t i = 0; i < slots.size() && i < current.size(); ++i)
    if (!slots[i]) slots[i] = current[i];
  renderer->set_sharedMaterials(std::move(slots));
  __load_complete_count += 1;
  resolve();
}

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

// Loading the materials of a style's model nodes: a step per node, sharing one request per path.
#include <fmt/format.h>

#include "engine/render/renderer.h"
#include "host/logging/d.h"
#include "resource/resource_manager.h"
#include "scene/style/scene_launcher.h"
#include "scene/style/scene_launcher_ask.h"

using reflect::Ref;

namespace {

constexpr const char* kMaterialMissing = "C# AsyncLoadMaterial: Failed reason 0";

PromiseFailure failure(const std::string& message) {
  return std::make_exception_ptr(PromiseException(message));
}

}  // namespace

// The lambda borrows the arguments by reference, while AsyncLoadMaterialInternal takes them by
// value, because the coroutine's frame outlives this call as soon as it waits for a frame.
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
  // Starts with one empty slot for each material the renderer has now; a slot still empty after
  // the loop had no usable entry in the asset.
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
      if (!load) load = scene_launcher_kit::Ask<engine::Material>(path);
      // A reference of its own to the request: another node waiting for the same path may erase
      // the map entry before this one wakes, which would leave `load` dangling.
      const auto request = load;
      while (!request->done) co_await engine::NextFrame{};
      // The first waiter to wake removes the entry, and the comparison spares a newer request
      // stored under the same path. A path that failed is therefore asked for again by a later
      // node.
      if (const auto shared = mat_loads_.find(path); shared != mat_loads_.end() && shared->second == request)
        mat_loads_.erase(shared);
      material = request->asset;
      if (!material) {
        D::Log(reflect::Value(kMaterialMissing));
        reject(failure(kMaterialMissing));
        co_return;
      }
      // Of several nodes that shared the request, the first stores the material and the others
      // find it there.
      if (mat_dict_cache.try_emplace(path, material).second) {
        D::LogFormat("Get mat({0}) succ load", {sub.MatName});
      } else {
        D::LogFormat("Get mat({0}) succ from cache", {sub.MatName});
      }
    }
    // A bad index costs only its own entry: with 2 slots, index 2 or -1 is skipped and the rest
    // still apply.
    if (sub.index < 0 || static_cast<size_t>(sub.index) >= slots.size()) {
      D::LogWarningFormat("SceneLauncher: {0} has no material slot {1}", {info.NodePath, sub.index});
      continue;
    }
    slots[static_cast<size_t>(sub.index)] = material;
  }
  // Checked again because frames may have passed since the first check, and the renderer can be
  // destroyed in between.
  if (!renderer) {
    reject(failure("SceneLauncher: the renderer at " + info.NodePath + " is gone"));
    co_return;
  }
  const auto& current = renderer->sharedMaterials;
  // Slots without an entry keep what the renderer holds now: with 3 slots and entries for 0 and 2,
  // slot 1 stays as it is.
  for (size_t i = 0; i < slots.size() && i < current.size(); ++i)
    if (!slots[i]) slots[i] = current[i];
  renderer->set_sharedMaterials(std::move(slots));
  // Counted before resolving, so that whoever continues on the promise already sees the new
  // progress; the rejecting paths count nothing.
  __load_complete_count += 1;
  resolve();
}

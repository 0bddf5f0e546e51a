#pragma once
// The scene component that dresses a loaded scene in a named style: it reads the scene's colouring
// asset, puts the style's materials into the slots of its model and animation nodes and the style's
// UI effect under its effect nodes, and reports a progress the loading screen waits on.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "host/promise/promise.h"
#include "scene/style/c_scene_coloring_info.h"

class SceneLauncher : public engine::Component {
 public:
  /// The launcher created last; none once it has been destroyed.
  static reflect::Ref<SceneLauncher> Inst() { return m_Inst ? m_Inst : reflect::Ref<SceneLauncher>(); }

  /// The name in the colouring asset's path.
  const std::string& get_SceneName() const { return __sceneName; }
  void set_SceneName(std::string name) { __sceneName = std::move(name); }

  /// Stores the style and starts loading it; a load still running for an earlier style stops.
  void StartLoadStyle(const std::string& _style);
  /// Forgets the loaded materials, then loads the stored style again.
  void TestStartLoadStyle();

  bool IsLoadReady() const { return __loading_complete; }
  void ClearLoadTag();
  void SetLoadReadyTag();
  /// Finished model and animation nodes over all entries of the asset; 1 once ready.
  float LoadingProgress() const { return __load_complete_count / __load_total_count; }

  /// Resolves once the node's renderer holds the style's materials; rejects when one is missing.
  std::shared_ptr<Promise<>> AsyncLoadMaterial(const reflect::Ref<CSceneColoringInfo>& cSceneColoringInfo,
                                               const CSerializeSceneInfo& info,
                                               const reflect::Ref<engine::Transform>& target_transform,
                                               const std::string& scene_name);

  void Awake() override;
  void OnDestroy() override;

  static inline reflect::Ref<SceneLauncher> m_Inst;

  /// An asset request's outcome: done once answered, with none when it failed.
  template <class T>
  struct Answer {
    bool done = false;
    reflect::Ref<T> asset;
  };

  /// Set in the scene: its children are the folder nodes. Without it the active scene's roots are.
  reflect::Ref<engine::SceneObject> root;
  /// Loaded materials by asset path, so that a style never takes another style's material.
  std::unordered_map<std::string, reflect::Ref<engine::Material>> mat_dict_cache;
  std::string style;

 private:
  engine::Step LoadStyle();
  engine::Step AsyncLoadMaterialInternal(reflect::Ref<CSceneColoringInfo> cSceneColoringInfo,
                                         CSerializeSceneInfo info,
                                         reflect::Ref<engine::Transform> target_transform,
                                         std::string scene_name, std::function<void()> resolve,
                                         std::function<void(PromiseFailure)> reject);
  /// The style's UI effect in place of the node's children.
  void PlaceEffect(const CSerializeSceneInfo& info, const reflect::Ref<engine::Transform>& target);
  /// Ready with progress 1, then every folder node off and on again so its components take the style.
  void Finish(uint32_t generation, const std::vector<reflect::Ref<engine::SceneObject>>& folders);

  std::string __sceneName = "QMB";
  float __load_total_count = 1;
  float __load_complete_count = 0;
  bool __loading_complete = true;
  /// Counts the loads begun; only the latest one may finish.
  uint32_t load_generation_ = 0;
  /// Material loads on their way, by path: nodes that ask for one at the same time share its load.
  std::unordered_map<std::string, std::shared_ptr<Answer<engine::Material>>> mat_loads_;
};

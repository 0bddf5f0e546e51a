#pragma once
// The scene loader: every change of game scene after start-up queues here. Requests are served one
// at a time behind a loading window; each unloads the previous scene, loads the new one, waits for
// the scene's style and the display variants, sweeps unused resources and tells the scripts.
#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "engine/step/step.h"
#include "engine/step/step_handle.h"
#include "resource/resource_manager.h"

namespace VUSK::UI {

/// One scene-load request.
struct LoadingContext {
  int32_t m_sceneId = -1;
  std::string m_levelName;         ///< empty: only unload the current scene
  bool m_bWaitUI = false;          ///< keep the window up until the next UI loading queue has finished
  bool m_bNeedNotLoading = false;  ///< the level is already the current one: no window, unload or load
};

class CLoadingMgr {
 public:
  static constexpr int32_t kStoryModeSceneType = 2;
  static inline const std::string Identifier = "CLoadingMgr";
  static inline const std::string STORYMODE_LOADINGWND_ASSET_NAME = "ui/Prefab/storymodeloading.prefab";

  static bool IsStoryModeLevel(int32_t scene_type) { return scene_type == kStoryModeSceneType; }
  /// Queues a load; it starts at once when nothing is ahead of it. `waitRes` is not used.
  static void LoadLevel(int32_t scene_id, const std::string& levelName, int32_t scene_type,
                        bool bwait_loading_ui, bool waitRes);
  /// Starts the queue head `context`: shows a window unless no load is needed, then runs the load.
  static void LoadLevelInternalNew(int32_t scene_id, const std::string& levelName, bool bwait_loading_ui,
                                   const std::shared_ptr<LoadingContext>& context, int32_t scene_type);

  static void ClearStoryModeLoadingRes();
  /// Loads the story-mode window unless a load of it is running.
  static void LoadStoryModeLoadingRes();

  static void BeforeLoadSceneFinished(int32_t scene_id, const std::string& levelname);
  static void LoadSceneFinished(const std::string& levelname);
  static void TryHideLoading();
  static bool IsLoading() { return isLoadingScene || isLoadingUI; }

  static inline std::list<std::shared_ptr<LoadingContext>> m_LoadingQueue;
  static inline std::string m_CurrentLevelName = "Loading";
  static inline reflect::Ref<RoviraDezeri::Engine::LoadingProgress> mLoading =
      reflect::make<RoviraDezeri::Engine::LoadingProgress>();
  static inline bool isLoadingUI = false;
  static inline bool isLoadingScene = false;
  /// Never destroyed: a handle must not stop its step after the runners are gone.
  static inline reflect::Ref<engine::StepHandle>& mStoryLoadingCoroutine =
      *new reflect::Ref<engine::StepHandle>();

 private:
  static engine::Step LoadSceneStep(int32_t scene_id, std::string levelName,
                                    std::shared_ptr<LoadingContext> context, int32_t scene_type);
  static engine::Step LoadStoryModeStep();
};

}  // namespace VUSK::UI

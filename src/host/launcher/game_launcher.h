#pragma once
// The component of the launcher template: loads and makes the main template (the frame loop and the
// script host), runs the promise chain that loads the core templates, starts the camera and the
// effects, waits for the geo-IP answer and starts the scripts, and then waits until the scripts
// have loaded the two login windows.
#include <memory>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/step/step.h"
#include "host/promise/promise.h"

namespace VUSK::Engine {

class GameLauncher : public engine::Component {
 public:
  static inline const std::string GameLauncher_OWNER = "GameLauncher";
  static inline const std::string MAIN_ASSET_NAME = "assets/res/mainprefab_cn/main.prefab";
  static inline const std::string LOADINGWND_ASSET_NAME = "Assets/Res/UI/Prefab/Loading.prefab";
  static inline const std::string CARDTABLE_ASSET_NAME =
      "Assets/Res/Character/NPC/VYKCard/Prefab/CardTablePrefab.prefab";
  static inline const std::string CARDTEMPLATE_ASSET_NAME =
      "Assets/Res/Character/NPC/VYKCard/Prefab/CardBend.prefab";
  static inline const std::string CARDACTIONTEMPLATE_ASSET_NAME =
      "Assets/Res/Character/NPC/VYKCard/Prefab/VykCardActionTemplate.prefab";
  /// The login background and login input windows of the UI facade.
  static constexpr int32_t LOGIN_BACKGROUND_WND = 1;
  static constexpr int32_t LOGIN_INPUT_WND = 2;

  /// The share of the promise chain done so far, 0 to 0.6.
  float StartClientProcess = 0;

  /// Runs the start step before the first frame.
  void Start() override;

  /// Starts the chain and waits, once a frame, for the two login windows.
  engine::Step PreloadResource();
  /// The promise chain; it runs on by itself. A rejection anywhere skips the rest and is logged by
  /// the resource manager's exception logger.
  std::shared_ptr<Promise<>> StartClientNew();

  /// Makes a loading window from its template: kept across scene loads, filling the facade's load
  /// root, switched off until a scene load shows it.
  static reflect::Ref<engine::SceneObject> PlaceLoadingWindow(const engine::SceneObject& asset);

  void SetSucceeded();
  void SetFailed();
  void UpdateProgress(float value);

 private:
  engine::Step StartStep();
};

}  // namespace VUSK::Engine

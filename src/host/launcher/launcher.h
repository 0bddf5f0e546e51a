#pragma once
// The start-up after patching: from patched files on disk to running scripts with the two login
// windows loaded. Launcher loads the shader bundle, preloads the late-bound atlases and makes the
// launcher template, whose GameLauncher does the rest; the launch window polls the outcome here.
#include <cstdint>
#include <string>

#include "engine/assets/asset_bundle.h"
#include "engine/scene/scene_object.h"
#include "engine/step/step.h"
#include "engine/step/step_handle.h"
#include "reflect/object.h"

namespace VUSK::Engine {

enum class EnumLauncherStatus : int32_t {
  LoadGameLauncher = 0,
  LoadCommon = 1,
  LoadMain = 2,
  PreloadResource = 3,
  Done = 4
};
enum class EnumLauncherResult : int32_t { Succeeded = 0, Failed = 1 };

class Launcher : public reflect::Object {
 public:
  static inline const std::string SHADER_BUNDLE_NAME = "assets/res/shader.assetbundle";
  static inline const std::string GAMELAUNCHER_ASSET_NAME = "assets/res/mainprefab_cn/gamelauncher.prefab";
  static inline const std::string Launcher_OWNER = "Launcher";

  /// Made at the first use, for the process.
  static Launcher& Inst();

  EnumLauncherStatus Status = EnumLauncherStatus::LoadGameLauncher;
  /// Meaningful once Status is Done.
  EnumLauncherResult Result = EnumLauncherResult::Succeeded;
  float PreloadResourceProgress = 0;  ///< 0 to 1
  /// Set by the launch window: a development build sets both and skips patching; SkipCodePath also
  /// makes the version check skip its engine-version test.
  bool SkipCodePath = false;
  bool DevelopmentBuild = false;

  /// The instantiated launcher template, or none.
  reflect::Ref<engine::SceneObject> m_LauncherGO;
  /// The shader bundle, held for the process once loaded.
  reflect::Ref<engine::AssetBundle> m_ShaderBundle;

  /// The launch step, for the launch window to run on its own component (or to await inside a
  /// step of its own). It ends once the launcher template is made, or with Status Done and Result
  /// Failed when the shader bundle or the template does not load; GameLauncher carries on.
  engine::Step LaunchGameCoroutine();
  /// The same step, unstarted, for scripts to start on a component.
  reflect::Ref<engine::StepHandle> LaunchGame();
  /// After a successful hand-over: destroys the launcher object and gives its template back.
  void OnLaunchSucceeded();

  /// Posts a start-up event: an analytics event with an empty body, and the crash reporter's stage.
  static void PostEvent(const std::string& name);
};

}  // namespace VUSK::Engine

#pragma once
// The core scene: the scene the scripts build and leave, with the notices they get about it.
#include <cstdint>
#include <string>

#include "reflect/object.h"

namespace VUSK::Engine::Scene {

class CoreScene : public reflect::Object {
 public:
  /// Makes the file name of `scene_name` (no folder, no extension) the main core scene and queues
  /// that level. `waitRes` is not used.
  static void CreateLocalScene(int32_t scene_id, const std::string& scene_name, int32_t scene_type,
                               bool waitRes);
  /// Ends the current main core scene, then makes a new one and tells the scripts.
  static void LoadCoreScene(const std::string& sceneName);
  /// Tells the scripts, destroys every registered core object and forgets the scene.
  static void DestroyMainScene();
  /// Ends the main core scene and queues the empty level.
  static void DestroyLocalScene();

  static reflect::Ref<CoreScene> get_MainCoreScene() { return MainCoreScene; }

  std::string SceneName;
  bool IsLocalScene = false;
  static inline reflect::Ref<CoreScene> MainCoreScene;
};

}  // namespace VUSK::Engine::Scene

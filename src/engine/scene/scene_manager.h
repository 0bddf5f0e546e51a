#pragma once
// The script-facing view of the current world's scenes, and scene loads from open bundles.
#include <cstdint>
#include <string>

#include "engine/assets/async_operation.h"
#include "engine/scene/world.h"

namespace engine {

enum class LoadSceneMode : int32_t {
  Single = 0,    ///< the loaded scene replaces every other one; persistent objects stay
  Additive = 1,  ///< the loaded scene joins those already loaded
};

class SceneManager {
 public:
  static Scene* GetActiveScene() { return &World::get().active_scene(); }
  /// Refuses (false) none, an unloaded scene and the persistent one.
  static bool SetActiveScene(Scene* scene) { return scene && World::get().set_active_scene(*scene); }
  static reflect::Ref<Scene> CreateScene(std::string name) {
    return World::get().create_scene(std::move(name));
  }
  /// The first loaded scene of that name, or none.
  static Scene* GetSceneByName(std::string name) { return World::get().find_scene(name); }
  static bool UnloadScene(Scene* scene) { return scene && World::get().unload_scene(*scene); }
  static int sceneCount();

  /// Loads the scene "<name>.vello" (the name matched ignoring case, as asset paths are) from the
  /// first open bundle that holds one; the scene takes `name` as its name. Its text is read in the
  /// background; then, in an update of the global step runner, its objects are built and placed,
  /// and their Awake and OnEnable run. A Single load makes the new scene active and unloads every
  /// other scene first. The operation always completes in a later update: when no open bundle
  /// holds the scene or its text does not load, an error is logged and no scene is added.
  static reflect::Ref<AsyncOperation> LoadSceneAsync(std::string name,
                                                     LoadSceneMode mode = LoadSceneMode::Single);
  /// Unloads the first loaded scene of that name in the next update of the global step runner. The
  /// operation completes then; an unknown name or the last loaded scene is refused with a logged error.
  static reflect::Ref<AsyncOperation> UnloadSceneAsync(std::string name);
};

/// Marks the object's root to survive scene unloads.
void DontDestroyOnLoad(SceneObject* object);

}  // namespace engine

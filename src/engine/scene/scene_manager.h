#pragma once
// The script-facing view of the current world's scenes.
#include <string>

#include "engine/scene/world.h"

namespace engine {

class SceneManager {
 public:
  static Scene* GetActiveScene() { return &World::get().active_scene(); }
  static bool SetActiveScene(Scene* scene) { return scene && World::get().set_active_scene(*scene); }
  static reflect::Ref<Scene> CreateScene(std::string name) {
    return World::get().create_scene(std::move(name));
  }
  static Scene* GetSceneByName(std::string name) { return World::get().find_scene(name); }
  static bool UnloadScene(Scene* scene) { return scene && World::get().unload_scene(*scene); }
  static int sceneCount();
};

/// Marks the object's root to survive scene unloads.
void DontDestroyOnLoad(SceneObject* object);

}  // namespace engine

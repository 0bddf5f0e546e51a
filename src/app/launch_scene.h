#pragma once
// The launch scene: the objects the client needs from its first frame on, before any package is read.
#include <string_view>
#include <vector>

#include "base/json.h"
#include "engine/scene/scene_object.h"

namespace engine {
class World;
}

namespace app {

/// The built-in scene's text.
extern const std::string_view kLaunchScene;
/// The built-in mixer's text, which the scene's sound manager plays through.
extern const std::string_view kMainMixer;

/// Builds the built-in launch scene's objects into the persistent scene, so they live for the whole
/// run; their Awake and OnEnable run inside the call. A launch scene that does not load is a broken
/// build: the failure passes to the caller.
void load_launch_scene(engine::World& world);
/// The same for a scene of that form: its texts get the built-in font and its logos and loading
/// background their pictures. Returns the roots.
std::vector<reflect::Ref<engine::SceneObject>> build_launch_scene(engine::World& world,
                                                                  const base::Json& scene);

}  // namespace app

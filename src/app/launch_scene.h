#pragma once
// The launch scene: the objects the client needs from its first frame on, before any package is read.
namespace engine {
class World;
}

namespace app {

/// Builds the built-in launch scene's objects into the persistent scene, so they live for the whole
/// run; their Awake and OnEnable run inside the call. A launch scene that does not load is a broken
/// build: the failure passes to the caller.
void load_launch_scene(engine::World& world);

}  // namespace app

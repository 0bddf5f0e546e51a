#pragma once
// Bringing the client up inside the world: the plug-ins, the settings, then the launch scene.
#include "app/options.h"

namespace engine {
class World;
}

namespace app {

/// Installs the plug-ins, loads the settings and builds the launch scene, whose controller runs the
/// splash, the patch run and the hand-over to the scripts over the frames that follow.
void start_client(engine::World& world, const Options& options);

}  // namespace app

#pragma once
// Bringing the client up inside the world: settings, the preferences record, the main object and
// the scripts.
#include "app/options.h"

namespace engine {
class World;
}

namespace app {

/// Loads the settings, the preferences record and the main object, then runs the scripts' main file
/// and their StartUp. A package without a readable script archive throws base::Failure; a failure of
/// the scripts themselves is logged, and the client goes on.
void start_client(engine::World& world, const Options& options);

}  // namespace app

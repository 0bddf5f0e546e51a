#pragma once
// Bringing the client up: the files it reads first, then the plug-ins and the launch scene.
#include "app/options.h"

namespace engine {
class World;
}

namespace app {

/// Reads the settings file and the package's build configuration, whose "version" becomes the
/// application's version, before anything is drawn. A bad file is a base::Failure naming it, which
/// ends the run with that one line.
void read_start_files(const Options& options);

/// Installs the plug-ins, checks the package's script archive and builds the launch scene, whose
/// controller runs the splash, the patch run and the hand-over to the scripts over the frames that
/// follow.
void start_client(engine::World& world, const Options& options);

}  // namespace app

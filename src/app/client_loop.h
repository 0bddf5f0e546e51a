#pragma once
// The frame loop of the client process: frames until a quit, a signal, or --frames.
#include "app/options.h"

namespace app {

/// Runs the world's frames as the options ask and returns the process's exit status.
int run_frames(const Options& options);

}  // namespace app

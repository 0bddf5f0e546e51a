#pragma once
// The desktop's video plug-in: "PlayVideo"(path) covers the screen with the video and its sound,
// played by the engine's player; the end of the video, a tap or "StopVideo"() closes it.
#include <memory>

#include "device/gateway.h"

namespace device {

/// Serves "com.corvane.tools.VideoPlayer".
std::shared_ptr<Plugin> make_video_plugin();

}  // namespace device

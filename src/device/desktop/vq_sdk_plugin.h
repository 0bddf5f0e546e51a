#pragma once
// The voice room cannot exist on the desktop: this stand-in keeps the callback module, lets the audio
// service start and stop, and answers every request for data or control a frame later with code -1
// and "voice room not available on this desktop client". It never joins a room and neither plays
// nor captures sound.
#include <memory>

#include "device/gateway.h"

namespace device {

/// Serves "com.corvane.toolsdk.vqsdk.VQSdkWrapper".
std::shared_ptr<Plugin> make_vq_sdk_plugin();

}  // namespace device

#pragma once
// The desktop's voice service: records the player's voice to an Ogg Opus file, or only measures its
// loudness, and plays voice files on the mixer's voice bus. It answers by messages to the scene
// object "VoiceListener", in later frames, on the main thread.
#include <memory>

#include "device/gateway.h"

namespace device {

inline constexpr const char* kVoiceServiceClass = "com.corvane.vusk.VoiceService";

/// Serves kVoiceServiceClass.
std::shared_ptr<Plugin> make_voice_service_plugin();

}  // namespace device

#pragma once
// The desktop's device utility class: file copies out of the package, device facts, the stored small
// values and secrets, the clipboard, pictures and free space.
#include <memory>

#include "device/gateway.h"

namespace device {

inline constexpr const char* kToolsUtilityClass = "com.corvane.tools.Utility";
inline constexpr const char* kBuildVersionClass = "android.os.Build$VERSION";
/// The engine's player class: "currentActivity", which several device calls take.
inline constexpr const char* kPlayerClass = "com.corvane.vusk.Player";

/// Serves kToolsUtilityClass.
std::shared_ptr<Plugin> make_tools_utility();
/// Serves kBuildVersionClass: the static "SDK_INT", read as a static call of that name.
std::shared_ptr<Plugin> make_build_version();
/// Serves kPlayerClass.
std::shared_ptr<Plugin> make_player();

/// The folder that stands in for the device's shared storage: "external" in the data folder.
std::string external_root();

}  // namespace device

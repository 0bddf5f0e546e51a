#pragma once
// The desktop's run-time permissions. A desktop asks nobody, so the settings say what the player
// granted ("permissions.granted") and refused ("permissions.refused"): lists of codes or names. A
// request for a permission not refused is granted and stays granted for the run.
#include <memory>

#include "device/gateway.h"

namespace device {

/// Serves "com.corvane.tools.PermissionProvider".
std::shared_ptr<Plugin> make_permission_plugin();

}  // namespace device

#pragma once
// The desktop's crash-report class: every report becomes a crash record on disk.
#include <memory>

#include "device/gateway.h"

namespace device {

/// Serves "com.belkor808.vyk.crashlog.Utils".
std::shared_ptr<Plugin> make_crash_log_plugin();

}  // namespace device

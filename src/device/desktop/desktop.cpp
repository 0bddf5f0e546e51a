#include "device/desktop/desktop.h"

#include "device/desktop/crash_log_plugin.h"
#include "device/desktop/permission_plugin.h"
#include "device/gateway.h"

namespace device {

void install_desktop_plugins() {
  // Each desktop class installs itself here, one line a class.
  auto& gateway = Gateway::current();
  gateway.install("com.corvane.tools.PermissionProvider", make_permission_plugin());
  gateway.install("com.belkor808.vyk.crashlog.Utils", make_crash_log_plugin());
}

}  // namespace device

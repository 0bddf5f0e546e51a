#include "device/desktop/desktop.h"

#include "device/desktop/tools_utility.h"
#include "device/gateway.h"
#include "device/sdk/sdk_stand_in.h"

namespace device {

void install_desktop_plugins() {
  auto& gateway = Gateway::current();
  gateway.install(kToolsUtilityClass, make_tools_utility());
  gateway.install(kBuildVersionClass, make_build_version());
  install_sdk_stand_in();
}

}  // namespace device

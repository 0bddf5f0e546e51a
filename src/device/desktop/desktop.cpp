#include "device/desktop/desktop.h"

#include "device/sdk/sdk_stand_in.h"

namespace device {

void install_desktop_plugins() {
  // Each desktop class installs itself here, one line a class.
  install_sdk_stand_in();
}

}  // namespace device

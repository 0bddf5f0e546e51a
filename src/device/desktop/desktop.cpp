#include "device/desktop/desktop.h"

namespace device {

void install_desktop_plugins() {
  // Each desktop class installs itself here, one line a class.
}

}  // namespace device

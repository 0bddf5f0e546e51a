#pragma once
// The desktop's own answers to the device classes the client calls.
namespace device {

/// Installs every desktop plug-in into the process's gateway, replacing what served those classes.
void install_desktop_plugins();

}  // namespace device

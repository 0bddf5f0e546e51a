#pragma once
// The device's network reachability: on the desktop, any network interface other than loopback
// that is up counts as the local network; there is no carrier data.
#include <optional>

#include "host/app/app_client.h"

namespace platform {

class NetworkState {
 public:
  static VUSK::Engine::NetworkReachability current();
  /// Tests and tools pin the answer; none returns to the device's.
  static inline std::optional<VUSK::Engine::NetworkReachability> fixed;
};

}  // namespace platform

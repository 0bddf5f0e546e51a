/*
 * Answers with the pinned value if one is set, otherwise walks the interface list until one
 * qualifies.
 */
#include "platform/network_state.h"

#include <ifaddrs.h>
#include <net/if.h>

namespace platform {

VUSK::Engine::NetworkReachability NetworkState::current() {
  using VUSK::Engine::NetworkReachability;
  if (fixed) return *fixed;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  bool up = false;
  for (ifaddrs* at = list; at && !up; at = at->ifa_next) {
    // getifaddrs may list an interface with a null address; such an entry does not count.
    up = at->ifa_addr && (at->ifa_flags & IFF_UP) && (at->ifa_flags & IFF_RUNNING) &&
         !(at->ifa_flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return up ? NetworkReachability::ViaLocalArea : NetworkReachability::NotReachable;
}

}  // namespace platform

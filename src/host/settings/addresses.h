#pragma once
// Service addresses whose path is fixed by the service and whose host is the deployment's: the host
// comes from the settings, the path from the code.
#include <string>
#include <string_view>

#include "host/settings/settings.h"

/// The address at `path` on the host that `host_key` names ("https://host[:port][/prefix]"), one
/// "/" between them. A whole address under `address_key` wins, for a service laid out otherwise.
/// Empty when the settings hold neither, which fails as an unreachable address.
inline std::string service_address(std::string_view address_key, std::string_view host_key,
                                   std::string_view path) {
  const Settings& settings = Settings::current();
  if (settings.has(address_key)) return settings.get_string(address_key);
  if (!settings.has(host_key)) return {};
  std::string host = settings.get_string(host_key);
  if (host.empty()) return {};
  while (host.ends_with('/')) host.pop_back();
  while (path.starts_with('/')) path.remove_prefix(1);
  return host + "/" + std::string(path);
}

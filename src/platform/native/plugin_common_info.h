#pragma once
// URL prefixes for files shipped inside the application.
#include <string>

struct PluginCommonInfo {
  /// Put before a packaged-assets path to make a web request's URL: empty, as on the device that
  /// path is already a URL.
  static inline std::string WWW_PREFIX;
  static inline std::string WWW_LOCAL_PREFIX = "file://";
};

#pragma once
// Build switches of this edition: fixed results.
#include <string>

class AppGlobalDefine {
 public:
  /// The region channel of the build: none, so display variants choose nothing.
  static std::string GetRegionName() { return ""; }
};

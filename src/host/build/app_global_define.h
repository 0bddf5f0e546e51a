#pragma once
// Build switches of this edition: fixed results.
#include <string>

class AppGlobalDefine {
 public:
  /// The China-region edition: China-region storage, no on-demand asset packs.
  static bool APP_CHINESE_VER() { return true; }
  /// The overseas edition; every branch that tests it is inactive here.
  static bool APP_OVERSEA_VER() { return false; }
  /// The handset maker's app-store edition.
  static bool APP_KELMORA_VER() { return false; }
  static std::string GetPublishVersionStr() { return "CN"; }
  /// The region channel of the build: none, so display variants choose nothing.
  static std::string GetRegionName() { return ""; }
};

/// The same switches as the channel sees them, and the Facebook test channel's.
class AppChannelDefine : public AppGlobalDefine {
 public:
  static bool APP_FACEBOOKTEST_VER() { return false; }
};

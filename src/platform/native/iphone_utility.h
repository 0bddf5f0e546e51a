#pragma once
// The iOS counterpart of the device facade. Nothing calls it on this platform: numbers answer 0,
// texts empty, and saves keep nothing.
#include <cstdint>
#include <string>

#include "reflect/delegate.h"

class IphoneUtility {
 public:
  static int32_t GetNetworkInfo() { return 0; }
  static float GetBatteryLevel() { return 0.f; }
  static int32_t GetFreeDiskSpace() { return 0; }
  static std::string GetCarrierName() { return {}; }
  static std::string GetAdvertisingID() { return {}; }
  static std::string GetPushToken() { return {}; }
  static std::string GetAbosolutePath() { return {}; }
  static void SaveUUIDToLocal(const std::string&) {}
  static std::string LoadUUIDFromLocal() { return {}; }
  static void SaveQZTokenToLocal(const std::string&) {}
  static std::string LoadQZTokenFromLocal() { return {}; }
  static void SaveFBTokenToLocal(const std::string&) {}
  static std::string LoadFBTokenFromLocal() { return {}; }
  static void CopyTextToClipboard(const std::string&) {}
  static bool IsAppStoreODR() { return false; }
  static std::string ConvertIPAddress_IOS(const std::string& ipv4, const std::string& port);
  /// Always (false, a new time identifier).
  static void LoadUUIDFromExternal(reflect::Delegate<void(bool, std::string)> callback);
  /// Always true.
  static void SaveUUIDToExternal(const std::string& uuid, reflect::Delegate<void(bool)> callback);
};

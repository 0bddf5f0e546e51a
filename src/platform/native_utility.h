#pragma once
// The facade over the device utility: small values the client keeps outside the preferences
// record, on the desktop in a file of its own beside the preferences.
#include <string>

#include "reflect/delegate.h"

class NativeUtility {
 public:
  static std::string LoadUUIDFromLocal();  ///< "" when none
  static void SaveUUIDToLocal(const std::string& uuid);
  /// The copy in the device's shared storage, answered through the callback.
  static void LoadUUIDFromExternal(reflect::Delegate<void(bool, std::string)> callback);
  static void SaveUUIDToExternal(const std::string& uuid, reflect::Delegate<void(bool)> callback);
  static void SaveAppOpenRecord(const std::string& state);
  static std::string LoadAppOpenRecord();
  static void SaveLastLoginChannelToLocal(const std::string& channel);
  static std::string LoadLastLoginChannelFromLocal();
  static void SaveBirthdayToLocal(const std::string& birthday);
  static std::string LoadBirthdayFromLocal();

  /// Secrets go to protected storage only. Where the device offers none they are not kept at all
  /// (an error is logged) rather than written in the clear.
  static void SaveQZTokenToLocal(const std::string& token);
  static std::string LoadQZTokenFromLocal();
  static void SaveFBTokenToLocal(const std::string& token);
  static std::string LoadFBTokenFromLocal();
  static void SaveLastQZAccountNameToLocal(const std::string& name);
  static std::string LoadLastQZAccountNameFromLocal();
  static void SaveLastQZAccountPwdToLocal(const std::string& password);
  static std::string LoadLastQZAccountPwdFromLocal();

  /// The device's storage root: the persistent data folder on the desktop.
  static std::string GetAbosolutePath();
  static void CopyTextToClipboard(const std::string& text);
  /// The desktop has no media index to tell about a saved picture.
  static void RefreshPicture(const std::string& filePath);
  /// A numeric IPv4 address as its IPv4-mapped IPv6 text; IPv6 addresses and host names unchanged.
  static std::string Convert2IPV6(const std::string& address);
};

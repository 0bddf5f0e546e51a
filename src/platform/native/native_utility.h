#pragma once
// The one facade through which the client reaches the device: facts (network, battery, storage,
// carrier, notch, graphics API), small values the device keeps (the device identifier and its backup
// file, tokens, the last account, the birthday), the clipboard, the gallery and the URL handler.
// Every operation is replaceable by the scripts, and none throws: a failed device call is logged and
// answers the default that callers treat as "nothing there".
#include <cstdint>
#include <string>
#include <vector>

#include "reflect/delegate.h"

enum class EnumOSType : int32_t { iOS = 1, Android = 2, PC = 3 };

class NativeUtility {
 public:
  /// Starts copying each packaged file (a path inside the package) to the absolute path at the same
  /// index, in the background; poll GetCopyFilesProgress once a frame.
  static void StartCopyFileProcess(const std::vector<std::string>& srcs,
                                   const std::vector<std::string>& dests);
  /// Below 0: failed (read GetCopyFilesErrorInfo); 0 up to below 1: running; 1 or more: done. -1 when
  /// the device cannot say.
  static float GetCopyFilesProgress();
  static std::string GetCopyFilesErrorInfo();

  static EnumOSType GetOSType();    ///< always Android: the client takes the Android side everywhere
  static int32_t GetNetworkInfo();  ///< 1 = Wi-Fi, on which patches download without asking
  static float GetBatteryLevel();
  static std::string GetAdvertisingID();  ///< always empty
  static std::string GetCarrierName();
  /// 0 from API level 30 on, where the device no longer tells.
  static int32_t GetDetailNetworkInfo();
  static std::string GetPushToken();
  static std::string GetSystemTime();  ///< the local time, short form ("14:05")
  /// A literal IPv4 address as its IPv4-mapped IPv6 text, an IPv6 address as itself, a host name unchanged.
  static std::string Convert2IPV6(const std::string& ip);

  static void SaveUUIDToLocal(const std::string& uuidStr);
  static std::string LoadUUIDFromLocal();  ///< "" when none is stored yet
  /// The identifier from the backup file (asking for the storage permission when missing), else the
  /// local one, else a new time identifier (then restored = false). The callback runs once: at once or
  /// in the frame the permission answer arrives.
  static void LoadUUIDFromExternal(reflect::Delegate<void(bool, std::string)> callback);
  static void SaveUUIDToExternal(const std::string& uuid, reflect::Delegate<void(bool)> callback);
  static void SaveAppOpenRecord(const std::string& state);
  static std::string LoadAppOpenRecord();
  /// Tokens, the account name and its password go to the device's protected storage.
  static void SaveQZTokenToLocal(const std::string& QZTokenStr);
  static std::string LoadQZTokenFromLocal();
  static void SaveFBTokenToLocal(const std::string& FBTokenStr);
  static std::string LoadFBTokenFromLocal();
  static void SaveLastLoginChannelToLocal(const std::string& lastLoginChannelStr);
  static std::string LoadLastLoginChannelFromLocal();
  static void SaveLastQZAccountNameToLocal(const std::string& lastQZAccountName);
  static std::string LoadLastQZAccountNameFromLocal();
  static void SaveLastQZAccountPwdToLocal(const std::string& lastQZAccountPwd);
  static std::string LoadLastQZAccountPwdFromLocal();
  static void SaveBirthdayToLocal(const std::string& birthday);
  static std::string LoadBirthdayFromLocal();

  static std::string GetAbosolutePath();  ///< the device's shared storage root
  static void CopyTextToClipboard(const std::string& str);
  static void RefreshPicture(const std::string& filePath);
  /// MiB of shared storage; negative = unknown (skip space checks), 0 after a failed call.
  static int32_t GetFreeDiskSpace();

  /// The model name says so, else the scripts' Android_FuncIsDeviceNotch, else false.
  static bool DetectDeviceWithNotch();
  static bool IsAndroidSureNotch();
  static bool IsManufactoryNotch(const std::string& manufactory);

  /// Hands the address to the system's URL handler (only schemes the settings allow).
  static void TryJump2AppStore(const std::string& url);
  static bool IsAppInstalled(const std::string& schema, const std::string& packageName);
  /// The app's own address when its package is installed, else the web address.
  static void OpenAppSchemaUrl(const std::string& webUrl, const std::string& schemaUrlIOS,
                               const std::string& schemaUrlAOS, const std::string& packageName);
  static bool IsSupportODR();
  static int32_t GetGraphicsDeviceType();
};

#pragma once
// Static calls on the device's utility class, through the device gateway. The facade catches what
// these raise; the few operations that other callers use catch for themselves.
#include <cstdint>
#include <string>
#include <vector>

#include "device/gateway.h"
#include "reflect/value.h"

class AndroidUtility {
 public:
  static constexpr const char* SDK_PACKAGE = "com.corvane.tools.Utility";

  /// A static method of SDK_PACKAGE; what the device raises reaches the caller.
  static reflect::Value Call(const std::string& method, const std::vector<reflect::Value>& args = {});
  template <class T>
  static T Get(const std::string& method, const std::vector<reflect::Value>& args = {}) {
    return device::unbox<T>(Call(method, args), std::string(SDK_PACKAGE) + "." + method);
  }

  /// MiB of internal storage; negative = unknown, 0 after a failed call.
  static int64_t GetFreeDiskSpace_Internal();
  /// Copies a picture into the gallery under `name` in the album `dirName`; failures are logged.
  static void SaveToPicture(const std::string& imagePath, const std::string& name,
                            const std::string& dirName);
  /// The application's own version code; -1 (logged) when the device cannot say.
  static int32_t SafeGetVersionCode();
  /// The version code of the named package; 0 when absent or unknown, without logging.
  static int32_t IsAppInstalled(const std::string& packageName);
  static bool IsAndroidOBBPackage() { return false; }
  static bool IsGooglePlayAAB() { return false; }

  /// Any device class by name, for the scripts; failures are logged (GetStatic then gives nil).
  static void CallStatic(const std::string& className, const std::string& method,
                         const std::vector<reflect::Value>& args);
  static reflect::Value GetStatic(const std::string& className, const std::string& method,
                                  const std::vector<reflect::Value>& args);
};

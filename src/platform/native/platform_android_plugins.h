#pragma once
// Static calls on device classes by name, for the platform bridges; failures reach the caller.
#include <string>
#include <type_traits>
#include <vector>

#include "device/gateway.h"
#include "reflect/object.h"
#include "reflect/value.h"

class PlatformAndroidPlugins final : public reflect::Object {
 public:
  /// Made at first use and kept.
  static PlatformAndroidPlugins& Instance();

  /// The device's API level as a number; 0 (logged) when it cannot be read.
  float GetAndroidApiLevel();
  void CallStatic(const std::string& className, const std::string& method,
                  const std::vector<reflect::Value>& args);
  template <class T>
  T CallStaticResult(const std::string& className, const std::string& method,
                     const std::vector<reflect::Value>& args) {
    if constexpr (std::is_same_v<T, reflect::Value>) {
      return device::Gateway::current().call(className, method, args);
    } else {
      return device::Gateway::current().call_as<T>(className, method, args);
    }
  }
  /// The crash reporter's own fault trials: they throw or crash on purpose.
  void MakeJavaException();
  void MakeNativeCrash();
};

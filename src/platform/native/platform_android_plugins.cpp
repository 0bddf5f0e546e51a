#include "platform/native/platform_android_plugins.h"

#include "host/logging/d.h"
#include "reflect/builder.h"

namespace {
constexpr const char* kBuildVersion = "android.os.Build$VERSION";
constexpr const char* kCrashUtils = "com.belkor808.vyk.crashlog.Utils";
}  // namespace

PlatformAndroidPlugins& PlatformAndroidPlugins::Instance() {
  static const auto instance = reflect::make<PlatformAndroidPlugins>();
  return *instance;
}

float PlatformAndroidPlugins::GetAndroidApiLevel() {
  try {
    // A static field, which the gateway reads as a static call of the same name.
    return static_cast<float>(CallStaticResult<int32_t>(kBuildVersion, "SDK_INT", {}));
  } catch (const std::exception& e) {
    D::LogException(e);
    return 0.f;
  }
}

void PlatformAndroidPlugins::CallStatic(const std::string& className, const std::string& method,
                                        const std::vector<reflect::Value>& args) {
  device::Gateway::current().call(className, method, args);
}

void PlatformAndroidPlugins::MakeJavaException() { CallStatic(kCrashUtils, "MakeJavaException", {}); }
void PlatformAndroidPlugins::MakeNativeCrash() { CallStatic(kCrashUtils, "MakeNativeCrash", {}); }

VUSK_CLASS(PlatformAndroidPlugins, reflect::Object) {
  type.static_property(
      "Instance", +[] { return reflect::Ref<PlatformAndroidPlugins>(&Self::Instance()); });
  type.method("GetAndroidApiLevel", &Self::GetAndroidApiLevel);
  type.method("CallStatic", &Self::CallStatic);
  type.method("CallStaticResult", &Self::CallStaticResult<reflect::Value>);
  type.method("MakeJavaException", &Self::MakeJavaException);
  type.method("MakeNativeCrash", &Self::MakeNativeCrash);
}

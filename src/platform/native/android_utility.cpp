#include "platform/native/android_utility.h"

#include "host/logging/d.h"
#include "reflect/builder.h"

reflect::Value AndroidUtility::Call(const std::string& method, const std::vector<reflect::Value>& args) {
  return device::Gateway::current().call(SDK_PACKAGE, method, args);
}

int64_t AndroidUtility::GetFreeDiskSpace_Internal() {
  try {
    return Get<int64_t>("GetFreeDiskSpace_Internal");
  } catch (const std::exception& e) {
    D::LogException(e);
    return 0;
  }
}

void AndroidUtility::SaveToPicture(const std::string& imagePath, const std::string& name,
                                   const std::string& dirName) {
  try {
    Call("SaveToPicture", {reflect::Value(imagePath), reflect::Value(name), reflect::Value(dirName)});
  } catch (const std::exception& e) {
    D::LogException(e);
  }
}

int32_t AndroidUtility::SafeGetVersionCode() {
  try {
    return Get<int32_t>("SafeGetVersionCode");
  } catch (const std::exception& e) {
    D::LogException(e);
    return -1;
  }
}

int32_t AndroidUtility::IsAppInstalled(const std::string& packageName) {
  try {
    return Get<int32_t>("IsAppInstalled", {reflect::Value(packageName)});
  } catch (const std::exception&) {
    return 0;  // a package that is not there is an answer, not a fault
  }
}

void AndroidUtility::CallStatic(const std::string& className, const std::string& method,
                                const std::vector<reflect::Value>& args) {
  try {
    device::Gateway::current().call(className, method, args);
  } catch (const std::exception& e) {
    D::LogException(e);
  }
}

reflect::Value AndroidUtility::GetStatic(const std::string& className, const std::string& method,
                                         const std::vector<reflect::Value>& args) {
  try {
    return device::Gateway::current().call(className, method, args);
  } catch (const std::exception& e) {
    D::LogException(e);
    return {};
  }
}

VUSK_CLASS(AndroidUtility, void) {
  type.constant("SDK_PACKAGE", reflect::Value(Self::SDK_PACKAGE));
  type.method("GetFreeDiskSpace_Internal", &Self::GetFreeDiskSpace_Internal);
  type.method("SaveToPicture", &Self::SaveToPicture);
  type.method("SafeGetVersionCode", &Self::SafeGetVersionCode);
  type.method("IsAppInstalled", &Self::IsAppInstalled);
  type.method("IsAndroidOBBPackage", &Self::IsAndroidOBBPackage);
  type.method("IsGooglePlayAAB", &Self::IsGooglePlayAAB);
  type.method("CallStatic", &Self::CallStatic);
  type.method("GetStatic", &Self::GetStatic);
}

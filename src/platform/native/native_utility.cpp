#include "platform/native/native_utility.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstdint>

#include "device/desktop/url_opener.h"
#include "device/facts.h"
#include "engine/render/display.h"
#include "engine/time/clock.h"
#include "host/logging/d.h"
#include "host/lua/lumo_manager.h"
#include "platform/native/android_utility.h"
#include "platform/native/platform_android_plugins.h"
#include "reflect/builder.h"
#include "reflect/hotfix.h"

namespace {

using reflect::Value;

// The renderer speaks OpenGL ES 3 only; this is the number scripts compare against for it.
constexpr int32_t kGraphicsOpenGLES3 = 11;

template <class T>
T ask(const char* method, T fallback, const std::vector<Value>& args = {}) {
  try {
    return AndroidUtility::Get<T>(method, args);
  } catch (const std::exception& e) {
    D::LogException(e);
    return fallback;
  }
}

void tell(const char* method, const std::vector<Value>& args) {
  try {
    AndroidUtility::Call(method, args);
  } catch (const std::exception& e) {
    D::LogException(e);
  }
}

// A text answer that may be missing altogether (nil) reads as empty.
std::string ask_text(const char* method, const std::vector<Value>& args = {}) {
  try {
    const Value answer = AndroidUtility::Call(method, args);
    return answer.is_nil() ? std::string() : device::unbox<std::string>(answer, method);
  } catch (const std::exception& e) {
    D::LogException(e);
    return {};
  }
}

Value texts(const std::vector<std::string>& list) {
  reflect::ValueList out;
  for (const auto& item : list) out.emplace_back(item);
  return Value(std::move(out));
}

}  // namespace

void NativeUtility::StartCopyFileProcess(const std::vector<std::string>& srcs,
                                         const std::vector<std::string>& dests) {
  VUSK_HOTFIX_STATIC(&NativeUtility::StartCopyFileProcess, srcs, dests);
  const int32_t versionCode = AndroidUtility::SafeGetVersionCode();
  tell("StartCopyProcess", {texts(srcs), texts(dests), Value(false), Value(versionCode), Value(versionCode)});
}

float NativeUtility::GetCopyFilesProgress() {
  VUSK_HOTFIX_STATIC(&NativeUtility::GetCopyFilesProgress);
  return ask<float>("GetCopyFilesProgress", -1.f);
}

std::string NativeUtility::GetCopyFilesErrorInfo() {
  VUSK_HOTFIX_STATIC(&NativeUtility::GetCopyFilesErrorInfo);
  return ask_text("GetCopyFilesErrorInfo");
}

EnumOSType NativeUtility::GetOSType() {
  VUSK_HOTFIX_STATIC(&NativeUtility::GetOSType);
  return EnumOSType::Android;
}

int32_t NativeUtility::GetNetworkInfo() {
  VUSK_HOTFIX_STATIC(&NativeUtility::GetNetworkInfo);
  return ask<int32_t>("GetNetworkInfo", 0);
}

float NativeUtility::GetBatteryLevel() {
  VUSK_HOTFIX_STATIC(&NativeUtility::GetBatteryLevel);
  return ask<float>("GetBatteryLevel", 0.f);
}

std::string NativeUtility::GetAdvertisingID() {
  VUSK_HOTFIX_STATIC(&NativeUtility::GetAdvertisingID);
  return {};
}

std::string NativeUtility::GetCarrierName() {
  VUSK_HOTFIX_STATIC(&NativeUtility::GetCarrierName);
  return ask_text("GetCarrierName");
}

int32_t NativeUtility::GetDetailNetworkInfo() {
  VUSK_HOTFIX_STATIC(&NativeUtility::GetDetailNetworkInfo);
  if (PlatformAndroidPlugins::Instance().GetAndroidApiLevel() >= 30) return 0;
  return ask<int32_t>("GetDetailNetworkInfo", 0);
}

std::string NativeUtility::GetPushToken() {
  VUSK_HOTFIX_STATIC(&NativeUtility::GetPushToken);
  return ask_text("GetPushToken");
}

std::string NativeUtility::GetSystemTime() {
  VUSK_HOTFIX_STATIC(&NativeUtility::GetSystemTime);
  return engine::local_now().format("t");
}

std::string NativeUtility::Convert2IPV6(const std::string& ip) {
  VUSK_HOTFIX_STATIC(&NativeUtility::Convert2IPV6, ip);
  in_addr v4{};
  if (inet_pton(AF_INET, ip.c_str(), &v4) == 1) {
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &v4, text, sizeof text);
    return std::string("::ffff:") + text;
  }
  return ip;  // IPv6 addresses are already themselves; host names are resolved by the connector
}

std::string NativeUtility::GetAbosolutePath() {
  VUSK_HOTFIX_STATIC(&NativeUtility::GetAbosolutePath);
  return ask_text("GetAbosolutePath");
}

void NativeUtility::CopyTextToClipboard(const std::string& str) {
  VUSK_HOTFIX_STATIC(&NativeUtility::CopyTextToClipboard, str);
  tell("CopyTextToClipboard", {Value(str)});
}

void NativeUtility::RefreshPicture(const std::string& filePath) {
  VUSK_HOTFIX_STATIC(&NativeUtility::RefreshPicture, filePath);
  tell("RefreshPicture", {Value(filePath)});
}

int32_t NativeUtility::GetFreeDiskSpace() {
  VUSK_HOTFIX_STATIC(&NativeUtility::GetFreeDiskSpace);
  const int64_t mib = ask<int64_t>("GetFreeDiskSpace", 0);
  return static_cast<int32_t>(std::clamp<int64_t>(mib, INT32_MIN, INT32_MAX));
}

bool NativeUtility::DetectDeviceWithNotch() {
  VUSK_HOTFIX_STATIC(&NativeUtility::DetectDeviceWithNotch);
  if (device::Facts::current().text("model").find("DeviceWithNotch") != std::string::npos) return true;
  const auto& notify = VUSK::Engine::Common::LumoManager::get_notifyCallback();
  if (notify && notify->Android_FuncIsDeviceNotch) return notify->Android_FuncIsDeviceNotch();
  return false;
}

bool NativeUtility::IsAndroidSureNotch() {
  VUSK_HOTFIX_STATIC(&NativeUtility::IsAndroidSureNotch);
  return ask<bool>("IsSureNotch", false);
}

bool NativeUtility::IsManufactoryNotch(const std::string& manufactory) {
  VUSK_HOTFIX_STATIC(&NativeUtility::IsManufactoryNotch, manufactory);
  return ask<bool>("IsManufactoryNotch", false, {Value(manufactory)});
}

void NativeUtility::TryJump2AppStore(const std::string& url) {
  VUSK_HOTFIX_STATIC(&NativeUtility::TryJump2AppStore, url);
  device::UrlOpener::open(url);
}

bool NativeUtility::IsAppInstalled(const std::string& schema, const std::string& packageName) {
  VUSK_HOTFIX_STATIC(&NativeUtility::IsAppInstalled, schema, packageName);
  return AndroidUtility::IsAppInstalled(packageName) > 0;
}

void NativeUtility::OpenAppSchemaUrl(const std::string& webUrl, const std::string& schemaUrlIOS,
                                     const std::string& schemaUrlAOS, const std::string& packageName) {
  VUSK_HOTFIX_STATIC(&NativeUtility::OpenAppSchemaUrl, webUrl, schemaUrlIOS, schemaUrlAOS, packageName);
  device::UrlOpener::open(AndroidUtility::IsAppInstalled(packageName) > 0 ? schemaUrlAOS : webUrl);
}

bool NativeUtility::IsSupportODR() {
  VUSK_HOTFIX_STATIC(&NativeUtility::IsSupportODR);
  return AndroidUtility::IsGooglePlayAAB();
}

int32_t NativeUtility::GetGraphicsDeviceType() {
  VUSK_HOTFIX_STATIC(&NativeUtility::GetGraphicsDeviceType);
  return engine::Display::current() ? kGraphicsOpenGLES3 : 0;
}

VUSK_ENUM(EnumOSType) {
  type.value("iOS", EnumOSType::iOS);
  type.value("Android", EnumOSType::Android);
  type.value("PC", EnumOSType::PC);
}

VUSK_CLASS(NativeUtility, void) {
  type.method("StartCopyFileProcess", &Self::StartCopyFileProcess);
  type.method("GetCopyFilesProgress", &Self::GetCopyFilesProgress);
  type.method("GetCopyFilesErrorInfo", &Self::GetCopyFilesErrorInfo);
  type.method("GetOSType", &Self::GetOSType);
  type.method("GetNetworkInfo", &Self::GetNetworkInfo);
  type.method("GetBatteryLevel", &Self::GetBatteryLevel);
  type.method("GetAdvertisingID", &Self::GetAdvertisingID);
  type.method("GetCarrierName", &Self::GetCarrierName);
  type.method("GetDetailNetworkInfo", &Self::GetDetailNetworkInfo);
  type.method("GetPushToken", &Self::GetPushToken);
  type.method("GetSystemTime", &Self::GetSystemTime);
  type.method("Convert2IPV6", &Self::Convert2IPV6);
  type.method("SaveUUIDToLocal", &Self::SaveUUIDToLocal);
  type.method("LoadUUIDFromLocal", &Self::LoadUUIDFromLocal);
  type.method("LoadUUIDFromExternal", &Self::LoadUUIDFromExternal);
  type.method("SaveUUIDToExternal", &Self::SaveUUIDToExternal);
  type.method("SaveAppOpenRecord", &Self::SaveAppOpenRecord);
  type.method("LoadAppOpenRecord", &Self::LoadAppOpenRecord);
  type.method("SaveQZTokenToLocal", &Self::SaveQZTokenToLocal);
  type.method("LoadQZTokenFromLocal", &Self::LoadQZTokenFromLocal);
  type.method("SaveFBTokenToLocal", &Self::SaveFBTokenToLocal);
  type.method("LoadFBTokenFromLocal", &Self::LoadFBTokenFromLocal);
  type.method("SaveLastLoginChannelToLocal", &Self::SaveLastLoginChannelToLocal);
  type.method("LoadLastLoginChannelFromLocal", &Self::LoadLastLoginChannelFromLocal);
  type.method("SaveLastQZAccountNameToLocal", &Self::SaveLastQZAccountNameToLocal);
  type.method("LoadLastQZAccountNameFromLocal", &Self::LoadLastQZAccountNameFromLocal);
  type.method("SaveLastQZAccountPwdToLocal", &Self::SaveLastQZAccountPwdToLocal);
  type.method("LoadLastQZAccountPwdFromLocal", &Self::LoadLastQZAccountPwdFromLocal);
  type.method("SaveBirthdayToLocal", &Self::SaveBirthdayToLocal);
  type.method("LoadBirthdayFromLocal", &Self::LoadBirthdayFromLocal);
  type.method("GetAbosolutePath", &Self::GetAbosolutePath);
  type.method("CopyTextToClipboard", &Self::CopyTextToClipboard);
  type.method("RefreshPicture", &Self::RefreshPicture);
  type.method("GetFreeDiskSpace", &Self::GetFreeDiskSpace);
  type.method("DetectDeviceWithNotch", &Self::DetectDeviceWithNotch);
  type.method("IsAndroidSureNotch", &Self::IsAndroidSureNotch);
  type.method("IsManufactoryNotch", &Self::IsManufactoryNotch);
  type.method("TryJump2AppStore", &Self::TryJump2AppStore);
  type.method("IsAppInstalled", &Self::IsAppInstalled);
  type.method("OpenAppSchemaUrl", &Self::OpenAppSchemaUrl);
  type.method("IsSupportODR", &Self::IsSupportODR);
  type.method("GetGraphicsDeviceType", &Self::GetGraphicsDeviceType);
}

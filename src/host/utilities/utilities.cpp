#include "host/utilities/utilities.h"

#include "engine/app/application.h"

#include <charconv>
#include <cstdlib>

#include "base/failure.h"
#include "base/text.h"
#include "engine/scene/scene_object.h"
#include "engine/storage/folders.h"
#include "host/logging/d.h"
#include "net/ip_country_service_mgr.h"
#include "net/ip_port.h"
#include "platform/native/platform_plugins_manager.h"
#include "reflect/builder.h"

namespace {
constexpr const char* kPackageChannel = "UseQmtr";
}

int32_t Utilities::GetLoginListCount() {
  VUSK_HOTFIX_STATIC(&Utilities::GetLoginListCount);
  return static_cast<int32_t>(ServerList.size());
}

void Utilities::ClearLoginList() {
  VUSK_HOTFIX_STATIC(&Utilities::ClearLoginList);
  ServerList.clear();
}

void Utilities::TryAddDefaultIPPort(const Text& ip, const std::string& port) {
  VUSK_HOTFIX_STATIC(&Utilities::TryAddDefaultIPPort, ip, port);
  const int32_t number = [&] {
    const std::string_view text = base::trim(port);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
      base::fail(base::FailureKind::Parse, "'{}' is not a port number", port);
    return value;
  }();
  for (const auto& entry : ServerList) {
    if (entry->ip == ip && entry->port == number) return;
  }
  auto entry = reflect::make<IPPort>();
  entry->ip = ip;
  entry->port = number;
  ServerList.push_back(entry);
}

reflect::Ref<IPPort> Utilities::GetIPPort(int32_t index) {
  VUSK_HOTFIX_STATIC(&Utilities::GetIPPort, index);
  if (index < 0) {
    D::LogError("Index was out of range. Must be non-negative and less than the size of the collection.");
    return {};
  }
  if (index >= GetLoginListCount()) return {};
  return ServerList[static_cast<size_t>(index)];
}

std::string Utilities::GetStreamingAssetsPath() {
  VUSK_HOTFIX_STATIC(&Utilities::GetStreamingAssetsPath);
  return engine::Folders::current().packaged();
}

void Utilities::CallStatic(const std::string& className, const std::string& method,
                           const std::vector<reflect::Value>& args) {
  VUSK_HOTFIX_STATIC(&Utilities::CallStatic, className, method, args);
  device::Gateway::current().call(className, method, args);
}

Utilities::Text Utilities::GetABBExtractPath() {
  VUSK_HOTFIX_STATIC(&Utilities::GetABBExtractPath);
  try {
    return GetStatic<std::string>("com.corvane.tools.Utility", "GetInternalPath", {});
  } catch (const std::exception& e) {
    D::LogException(e);
    return std::nullopt;
  }
}

void Utilities::ShakePhone() {
  VUSK_HOTFIX_STATIC(&Utilities::ShakePhone);
  // No vibration motor on this platform: nothing to do.
}

namespace {}  // namespace

std::string Utilities::GetSystemLanguage() {
  VUSK_HOTFIX_STATIC(&Utilities::GetSystemLanguage);
  static const std::pair<std::string_view, std::string_view> codes[] = {
      {"Arabic", "AR"},
      {"Belarusian", "RU"},
      {"Russian", "RU"},
      {"Chinese", "CN"},
      {"Chinese Simplified", "CN"},
      {"Chinese Traditional", "ZH_T"},
      {"French", "FR"},
      {"German", "DE"},
      {"Italian", "IT"},
      {"Japanese", "JP"},
      {"Korean", "KO"},
      {"Portuguese", "PT_BR"},
      {"Spanish", "ES"},
  };
  const std::string& language = engine::Application::current().system_language;
  for (const auto& [name, code] : codes) {
    if (name == language) return std::string(code);
  }
  return "EN";
}

std::string Utilities::GetPackageChannel() {
  VUSK_HOTFIX_STATIC(&Utilities::GetPackageChannel);
  return kPackageChannel;
}

bool Utilities::IsQmtr() {
  VUSK_HOTFIX_STATIC(&Utilities::IsQmtr);
  return GetPackageChannel() == "UseQmtr";
}

bool Utilities::IsTaiwanNative(const Text& nativeCountryCode) {
  VUSK_HOTFIX_STATIC(&Utilities::IsTaiwanNative, nativeCountryCode);
  if (!nativeCountryCode) return false;
  return nativeCountryCode->find("tw") != std::string::npos ||
         nativeCountryCode->find("TW") != std::string::npos;
}

bool Utilities::IsSupportAccountTransfer() {
  VUSK_HOTFIX_STATIC(&Utilities::IsSupportAccountTransfer);
  try {
    return IPCountryServiceMgr::Instance()->m_UserCountryCode == "TW" &&
           IsTaiwanNative(PlatformPluginsManager::Instance()->GetNativeCountryCode());
  } catch (const std::exception& e) {
    D::LogException(e);
    return false;
  }
}

bool Utilities::IsLowEndIOSDevice() {
  VUSK_HOTFIX_STATIC(&Utilities::IsLowEndIOSDevice);
  return false;
}

void Utilities::SetUseAssetBundleEditor(bool useAssetBundle) {
  VUSK_HOTFIX_STATIC(&Utilities::SetUseAssetBundleEditor, useAssetBundle);
  // A switch of the desktop editing environment only.
}

bool Utilities::IsUseAssetBundleEditor() {
  VUSK_HOTFIX_STATIC(&Utilities::IsUseAssetBundleEditor);
  return false;
}

bool Utilities::IsNull(const Text& str) {
  VUSK_HOTFIX_STATIC(&Utilities::IsNull, str);
  if (EnableNullCheck && (!str || str->empty())) {
    D::LogError("Assert str IsNull failed");
    return true;
  }
  return false;
}

bool Utilities::IsNullObj(const reflect::Value& obj) {
  VUSK_HOTFIX_STATIC(&Utilities::IsNullObj, obj);
  if (EnableNullCheck && obj.is_nil()) {
    D::LogError("Assert obj IsNull failed");
    return true;
  }
  return false;
}

bool Utilities::IsNullOrDefault(const reflect::Value& argument) {
  VUSK_HOTFIX_STATIC(static_cast<bool (*)(const reflect::Value&)>(&Utilities::IsNullOrDefault), argument);
  using Kind = reflect::Value::Kind;
  switch (argument.kind()) {
    case Kind::Nil:
      return true;
    case Kind::Bool:
      return !argument.as_bool();
    case Kind::Integer:
      return argument.as_int() == 0;
    case Kind::Number:
      return argument.as_number() == 0;
    case Kind::Boxed: {
      const auto& boxed = *argument.as_boxed();
      const reflect::Boxed fresh(boxed.type(), nullptr);
      return boxed.type().value_ops().equal && boxed.type().value_ops().equal(boxed.data(), fresh.data());
    }
    default:
      return false;
  }
}

void Utilities::CheckMultipleInst(const reflect::Ref<reflect::Object>& obj) {
  VUSK_HOTFIX_STATIC(&Utilities::CheckMultipleInst, obj);
  if (!obj) return;
  std::string name = obj->text();
  if (auto* component = dynamic_cast<engine::Component*>(obj.get())) name = component->name();
  if (auto* object = dynamic_cast<engine::SceneObject*>(obj.get())) name = object->name();
  D::LogErrorFormat("Multiple Instance {0} type: {1} found, Please Check", {name, obj->type_info().name()});
}

VUSK_CLASS(Utilities, void) {
  type.static_field("EnableNullCheck", &Utilities::EnableNullCheck);
  type.static_field("ServerIP", &Utilities::ServerIP);
  type.static_field("ServerPort", &Utilities::ServerPort);
  type.static_field("ServerGroupID", &Utilities::ServerGroupID);
  type.static_field("ServerList", &Utilities::ServerList);
  type.static_property("LoginListCount", &Self::GetLoginListCount);
  type.method("GetLoginListCount", &Self::GetLoginListCount);
  type.method("ClearLoginList", &Self::ClearLoginList);
  type.method("TryAddDefaultIPPort", &Self::TryAddDefaultIPPort);
  type.method("GetIPPort", &Self::GetIPPort);
  type.method("CompressGZip", &Self::CompressGZip);
  type.method("ZipUnCompressStringToString", &Self::ZipUnCompressStringToString);
  type.method("ZipUnCompressBytesToString", &Self::ZipUnCompressBytesToString);
  type.method("ToBase64String", &Self::ToBase64String);
  type.method("FromBase64String", &Self::FromBase64String);
  type.method("GetStringMD5", &Self::GetStringMD5);
  type.method("GetHMAC_SHA256", &Self::GetHMAC_SHA256);
  type.method("GetClientUTCTimeMillisecond", &Self::GetClientUTCTimeMillisecond);
  type.method("GetClientUTCTimeSecond", &Self::GetClientUTCTimeSecond);
  type.method("GetTimestampByStr", &Self::GetTimestampByStr);
  type.method("IsDaylightSavingTime", &Self::IsDaylightSavingTime);
  type.method("GetNewGUID", &Self::GetNewGUID);
  type.method("GetSafeUUID", &Self::GetSafeUUID);
  type.method("GetAppTimeUUID", &Self::GetAppTimeUUID);
  type.method("GetUniformRandomRange", &Self::GetUniformRandomRange);
  type.method("Shuffle", &Self::ShuffleTable);
  type.method("TryParseInt", &Self::TryParseInt);
  type.method("SafeTryParseFloat", &Self::SafeTryParseFloat);
  type.method("SafeParseFloat", &Self::SafeParseFloat);
  type.method("SafeTryParseDouble", &Self::SafeTryParseDouble);
  type.method("SafeParseDouble", &Self::SafeParseDouble);
  type.method("IsIPValid", &Self::IsIPValid);
  type.method("LongNum2Str", &Self::LongNum2Str);
  type.method("RegexReplaceString", &Self::RegexReplaceString);
  type.method("CreateFilePathDirectoryIfNotExist", &Self::CreateFilePathDirectoryIfNotExist);
  type.method("SafeCreateDirectory", &Self::SafeCreateDirectory);
  type.method("GetStreamingAssetsPath", &Self::GetStreamingAssetsPath);
  type.method("CallStatic", &Self::CallStatic);
  type.method("GetStatic", &Self::GetStatic<reflect::Value>);
  type.method("GetABBExtractPath", &Self::GetABBExtractPath);
  type.method("ShakePhone", &Self::ShakePhone);
  type.method("GetSystemLanguage", &Self::GetSystemLanguage);
  type.method("GetPackageChannel", &Self::GetPackageChannel);
  type.method("IsQmtr", &Self::IsQmtr);
  type.method("IsSupportAccountTransfer", &Self::IsSupportAccountTransfer);
  type.method("IsTaiwanNative", &Self::IsTaiwanNative).hidden();
  type.method("IsLowEndIOSDevice", &Self::IsLowEndIOSDevice);
  type.method("SetUseAssetBundleEditor", &Self::SetUseAssetBundleEditor);
  type.method("IsUseAssetBundleEditor", &Self::IsUseAssetBundleEditor);
  type.method("IsNull", &Self::IsNull);
  type.method("IsNullObj", &Self::IsNullObj);
  type.method("IsNullOrDefault", static_cast<bool (*)(const reflect::Value&)>(&Self::IsNullOrDefault));
  type.method("CheckMultipleInst", &Self::CheckMultipleInst);
}

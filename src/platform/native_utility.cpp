#include "platform/native_utility.h"

#include <arpa/inet.h>

#include <filesystem>

#include "engine/storage/folders.h"
#include "engine/storage/preferences.h"
#include "host/logging/d.h"
#include "reflect/builder.h"
#include "reflect/hotfix.h"

namespace {

// The device utility's own store, kept apart from the game's preferences.
engine::Preferences& store() {
  static engine::Preferences prefs(std::filesystem::path(engine::Folders::current().persistent()) /
                                   "device_utility.json");
  return prefs;
}

void put(const char* key, const std::string& value) {
  store().set_string(key, value);
  try {
    store().save();
  } catch (const std::exception& failure) {
    D::LogException(failure);
  }
}

std::string get(const char* key) { return store().get_string(key); }

void refuse_secret(const char* what) {
  D::LogErrorFormat("No protected storage on this device: {0} is not kept", {reflect::Value(what)});
}

}  // namespace

std::string NativeUtility::LoadUUIDFromLocal() {
  VUSK_HOTFIX_STATIC(&NativeUtility::LoadUUIDFromLocal);
  return get("uuid");
}
void NativeUtility::SaveUUIDToLocal(const std::string& uuid) {
  VUSK_HOTFIX_STATIC(&NativeUtility::SaveUUIDToLocal, uuid);
  put("uuid", uuid);
}
void NativeUtility::LoadUUIDFromExternal(reflect::Delegate<void(bool, std::string)> callback) {
  VUSK_HOTFIX_STATIC(&NativeUtility::LoadUUIDFromExternal, callback);
  const std::string uuid = get("external_uuid");
  if (callback) callback(!uuid.empty(), uuid);
}
void NativeUtility::SaveUUIDToExternal(const std::string& uuid, reflect::Delegate<void(bool)> callback) {
  VUSK_HOTFIX_STATIC(&NativeUtility::SaveUUIDToExternal, uuid, callback);
  put("external_uuid", uuid);
  if (callback) callback(true);
}
void NativeUtility::SaveAppOpenRecord(const std::string& state) {
  VUSK_HOTFIX_STATIC(&NativeUtility::SaveAppOpenRecord, state);
  put("app_open_record", state);
}
std::string NativeUtility::LoadAppOpenRecord() {
  VUSK_HOTFIX_STATIC(&NativeUtility::LoadAppOpenRecord);
  return get("app_open_record");
}
void NativeUtility::SaveLastLoginChannelToLocal(const std::string& channel) {
  VUSK_HOTFIX_STATIC(&NativeUtility::SaveLastLoginChannelToLocal, channel);
  put("last_login_channel", channel);
}
std::string NativeUtility::LoadLastLoginChannelFromLocal() {
  VUSK_HOTFIX_STATIC(&NativeUtility::LoadLastLoginChannelFromLocal);
  return get("last_login_channel");
}
void NativeUtility::SaveBirthdayToLocal(const std::string& birthday) {
  VUSK_HOTFIX_STATIC(&NativeUtility::SaveBirthdayToLocal, birthday);
  put("birthday", birthday);
}
std::string NativeUtility::LoadBirthdayFromLocal() {
  VUSK_HOTFIX_STATIC(&NativeUtility::LoadBirthdayFromLocal);
  return get("birthday");
}
void NativeUtility::SaveQZTokenToLocal(const std::string& token) {
  VUSK_HOTFIX_STATIC(&NativeUtility::SaveQZTokenToLocal, token);
  refuse_secret("the account token");
}
std::string NativeUtility::LoadQZTokenFromLocal() {
  VUSK_HOTFIX_STATIC(&NativeUtility::LoadQZTokenFromLocal);
  return {};
}
void NativeUtility::SaveFBTokenToLocal(const std::string& token) {
  VUSK_HOTFIX_STATIC(&NativeUtility::SaveFBTokenToLocal, token);
  refuse_secret("the Facebook token");
}
std::string NativeUtility::LoadFBTokenFromLocal() {
  VUSK_HOTFIX_STATIC(&NativeUtility::LoadFBTokenFromLocal);
  return {};
}
void NativeUtility::SaveLastQZAccountNameToLocal(const std::string& name) {
  VUSK_HOTFIX_STATIC(&NativeUtility::SaveLastQZAccountNameToLocal, name);
  refuse_secret("the account name");
}
std::string NativeUtility::LoadLastQZAccountNameFromLocal() {
  VUSK_HOTFIX_STATIC(&NativeUtility::LoadLastQZAccountNameFromLocal);
  return {};
}
void NativeUtility::SaveLastQZAccountPwdToLocal(const std::string& password) {
  VUSK_HOTFIX_STATIC(&NativeUtility::SaveLastQZAccountPwdToLocal, password);
  refuse_secret("the account password");
}
std::string NativeUtility::LoadLastQZAccountPwdFromLocal() {
  VUSK_HOTFIX_STATIC(&NativeUtility::LoadLastQZAccountPwdFromLocal);
  return {};
}
std::string NativeUtility::GetAbosolutePath() {
  VUSK_HOTFIX_STATIC(&NativeUtility::GetAbosolutePath);
  return engine::Folders::current().persistent();
}
void NativeUtility::CopyTextToClipboard(const std::string& text) {
  VUSK_HOTFIX_STATIC(&NativeUtility::CopyTextToClipboard, text);
  D::LogWarning(reflect::Value("No clipboard on this device"));
}
void NativeUtility::RefreshPicture(const std::string& filePath) {
  VUSK_HOTFIX_STATIC(&NativeUtility::RefreshPicture, filePath);
}

std::string NativeUtility::Convert2IPV6(const std::string& address) {
  VUSK_HOTFIX_STATIC(&NativeUtility::Convert2IPV6, address);
  in_addr v4{};
  if (inet_pton(AF_INET, address.c_str(), &v4) != 1) return address;
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &v4, text, sizeof text);
  return std::string("::ffff:") + text;
}

VUSK_CLASS(NativeUtility, void) {
  type.method("LoadUUIDFromLocal", &Self::LoadUUIDFromLocal);
  type.method("SaveUUIDToLocal", &Self::SaveUUIDToLocal);
  type.method("LoadUUIDFromExternal", &Self::LoadUUIDFromExternal);
  type.method("SaveUUIDToExternal", &Self::SaveUUIDToExternal);
  type.method("SaveAppOpenRecord", &Self::SaveAppOpenRecord);
  type.method("LoadAppOpenRecord", &Self::LoadAppOpenRecord);
  type.method("SaveLastLoginChannelToLocal", &Self::SaveLastLoginChannelToLocal);
  type.method("LoadLastLoginChannelFromLocal", &Self::LoadLastLoginChannelFromLocal);
  type.method("SaveBirthdayToLocal", &Self::SaveBirthdayToLocal);
  type.method("LoadBirthdayFromLocal", &Self::LoadBirthdayFromLocal);
  type.method("SaveQZTokenToLocal", &Self::SaveQZTokenToLocal);
  type.method("LoadQZTokenFromLocal", &Self::LoadQZTokenFromLocal);
  type.method("SaveFBTokenToLocal", &Self::SaveFBTokenToLocal);
  type.method("LoadFBTokenFromLocal", &Self::LoadFBTokenFromLocal);
  type.method("SaveLastQZAccountNameToLocal", &Self::SaveLastQZAccountNameToLocal);
  type.method("LoadLastQZAccountNameFromLocal", &Self::LoadLastQZAccountNameFromLocal);
  type.method("SaveLastQZAccountPwdToLocal", &Self::SaveLastQZAccountPwdToLocal);
  type.method("LoadLastQZAccountPwdFromLocal", &Self::LoadLastQZAccountPwdFromLocal);
  type.method("GetAbosolutePath", &Self::GetAbosolutePath);
  type.method("CopyTextToClipboard", &Self::CopyTextToClipboard);
  type.method("RefreshPicture", &Self::RefreshPicture);
  type.method("Convert2IPV6", &Self::Convert2IPV6);
}

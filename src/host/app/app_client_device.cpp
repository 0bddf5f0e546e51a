// The device identifier, stored start-up preferences and the values the device utility keeps.
#include "engine/storage/preferences.h"
#include "host/app/app_client.h"
#include "host/logging/d.h"
#include "host/utilities/utilities.h"
#include "platform/native/native_utility.h"

namespace VUSK::Engine {

namespace {
constexpr const char* kNewLocalUUIDDevices = "KEY_IS_NEW_LOCAL_UUID_DEVICES";
}

const std::map<std::string, std::function<bool()>>& CAppClient::_playerPrefsDict() {
  static const std::map<std::string, std::function<bool()>> rules{
      {kNewLocalUUIDDevices, [] { return NativeUtility::LoadUUIDFromLocal().empty(); }}};
  return rules;
}

void CAppClient::SetupStartupPlayerPrefs() {
  try {
    engine::Preferences& prefs = engine::Preferences::current();
    for (const auto& [key, rule] : _playerPrefsDict()) {
      const std::string requested = key + "_REQUESTED";
      if (prefs.get_int(requested) == 1) continue;
      prefs.set_int(key, rule() ? 1 : 0);
      prefs.set_int(requested, 1);
    }
  } catch (const std::exception& failure) {
    D::LogException(failure);
  }
}

bool CAppClient::GetPlayerPrefsBool(const std::string& key) {
  return engine::Preferences::current().get_int(key) == 1;
}

void CAppClient::SetPlayerPrefsBool(const std::string& key, bool value) {
  engine::Preferences::current().set_int(key, value ? 1 : 0);
}

bool CAppClient::IsNewLocalUUIDDevice() { return GetPlayerPrefsBool(kNewLocalUUIDDevices); }

std::string CAppClient::LoadUUIDFromLocal() {
  if (_localUUIDCache.empty()) {
    GenerateUUIDIfNotExist();
    _localUUIDCache = NativeUtility::LoadUUIDFromLocal();
  }
  return _localUUIDCache;
}

void CAppClient::GenerateUUIDIfNotExist() {
  if (NativeUtility::LoadUUIDFromLocal().empty()) NativeUtility::SaveUUIDToLocal(Utilities::GetAppTimeUUID());
}

void CAppClient::ClearLocalUUID() {
  _localUUIDCache.clear();
  NativeUtility::SaveUUIDToLocal("");
}

void CAppClient::LoadUUIDFromExternal(reflect::Delegate<void(bool, std::string)> callback) {
  NativeUtility::LoadUUIDFromExternal(std::move(callback));
}
void CAppClient::SaveUUIDToExternal(const std::string& uuid, reflect::Delegate<void(bool)> callback) {
  NativeUtility::SaveUUIDToExternal(uuid, std::move(callback));
}
void CAppClient::SaveAppOpenRecord(const std::string& state) { NativeUtility::SaveAppOpenRecord(state); }
std::string CAppClient::LoadAppOpenRecord() { return NativeUtility::LoadAppOpenRecord(); }
void CAppClient::SaveQZTokenToLocal(const std::string& token) { NativeUtility::SaveQZTokenToLocal(token); }
std::string CAppClient::LoadQZTokenFromLocal() { return NativeUtility::LoadQZTokenFromLocal(); }
void CAppClient::SaveFBTokenToLocal(const std::string& token) { NativeUtility::SaveFBTokenToLocal(token); }
std::string CAppClient::LoadFBTokenFromLocal() { return NativeUtility::LoadFBTokenFromLocal(); }
void CAppClient::SaveLastLoginChannelToLocal(const std::string& channel) {
  NativeUtility::SaveLastLoginChannelToLocal(channel);
}
std::string CAppClient::LoadLastLoginChannelFromLocal() {
  return NativeUtility::LoadLastLoginChannelFromLocal();
}
void CAppClient::SaveLastQZAccountNameToLocal(const std::string& name) {
  NativeUtility::SaveLastQZAccountNameToLocal(name);
}
std::string CAppClient::LoadLastQZAccountNameFromLocal() {
  return NativeUtility::LoadLastQZAccountNameFromLocal();
}
void CAppClient::SaveLastQZAccountPwdToLocal(const std::string& password) {
  NativeUtility::SaveLastQZAccountPwdToLocal(password);
}
std::string CAppClient::LoadLastQZAccountPwdFromLocal() {
  return NativeUtility::LoadLastQZAccountPwdFromLocal();
}
void CAppClient::SaveBirthdayToLocal(const std::string& birthday) {
  NativeUtility::SaveBirthdayToLocal(birthday);
}
std::string CAppClient::LoadBirthdayFromLocal() { return NativeUtility::LoadBirthdayFromLocal(); }
std::string CAppClient::GetAbosolutePath() { return NativeUtility::GetAbosolutePath(); }
void CAppClient::CopyTextToClipboard(const std::string& text) { NativeUtility::CopyTextToClipboard(text); }
void CAppClient::RefreshPicture(const std::string& filePath) { NativeUtility::RefreshPicture(filePath); }

}  // namespace VUSK::Engine

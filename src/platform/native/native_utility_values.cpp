// The small values the device keeps for the client, one save/load pair each.
#include "platform/native/native_utility.h"

#include "host/logging/d.h"
#include "platform/native/android_utility.h"
#include "reflect/hotfix.h"

namespace {

void save(const char* method, const std::string& value) {
  try {
    AndroidUtility::Call(method, {reflect::Value(value)});
  } catch (const std::exception& e) {
    D::LogException(e);
  }
}

std::string load(const char* method) {
  try {
    return AndroidUtility::Get<std::string>(method);
  } catch (const std::exception& e) {
    D::LogException(e);
    return {};
  }
}

}  // namespace

void NativeUtility::SaveUUIDToLocal(const std::string& uuidStr) {
  VUSK_HOTFIX_STATIC(&NativeUtility::SaveUUIDToLocal, uuidStr);
  save("SaveUUIDToLocal", uuidStr);
}
std::string NativeUtility::LoadUUIDFromLocal() {
  VUSK_HOTFIX_STATIC(&NativeUtility::LoadUUIDFromLocal);
  return load("LoadUUIDFromLocal");
}
void NativeUtility::SaveAppOpenRecord(const std::string& state) {
  VUSK_HOTFIX_STATIC(&NativeUtility::SaveAppOpenRecord, state);
  save("SaveAppOpenRecord", state);
}
std::string NativeUtility::LoadAppOpenRecord() {
  VUSK_HOTFIX_STATIC(&NativeUtility::LoadAppOpenRecord);
  return load("LoadAppOpenRecord");
}
void NativeUtility::SaveQZTokenToLocal(const std::string& QZTokenStr) {
  VUSK_HOTFIX_STATIC(&NativeUtility::SaveQZTokenToLocal, QZTokenStr);
  save("SaveQZTokenToLocal", QZTokenStr);
}
std::string NativeUtility::LoadQZTokenFromLocal() {
  VUSK_HOTFIX_STATIC(&NativeUtility::LoadQZTokenFromLocal);
  return load("LoadQZTokenFromLocal");
}
void NativeUtility::SaveFBTokenToLocal(const std::string& FBTokenStr) {
  VUSK_HOTFIX_STATIC(&NativeUtility::SaveFBTokenToLocal, FBTokenStr);
  save("SaveFBTokenToLocal", FBTokenStr);
}
std::string NativeUtility::LoadFBTokenFromLocal() {
  VUSK_HOTFIX_STATIC(&NativeUtility::LoadFBTokenFromLocal);
  return load("LoadFBTokenFromLocal");
}
void NativeUtility::SaveLastLoginChannelToLocal(const std::string& lastLoginChannelStr) {
  VUSK_HOTFIX_STATIC(&NativeUtility::SaveLastLoginChannelToLocal, lastLoginChannelStr);
  save("SaveLastLoginChannelToLocal", lastLoginChannelStr);
}
std::string NativeUtility::LoadLastLoginChannelFromLocal() {
  VUSK_HOTFIX_STATIC(&NativeUtility::LoadLastLoginChannelFromLocal);
  return load("LoadLastLoginChannelFromLocal");
}
void NativeUtility::SaveLastQZAccountNameToLocal(const std::string& lastQZAccountName) {
  VUSK_HOTFIX_STATIC(&NativeUtility::SaveLastQZAccountNameToLocal, lastQZAccountName);
  save("SaveLastQZAccountNameToLocal", lastQZAccountName);
}
std::string NativeUtility::LoadLastQZAccountNameFromLocal() {
  VUSK_HOTFIX_STATIC(&NativeUtility::LoadLastQZAccountNameFromLocal);
  return load("LoadLastQZAccountNameFromLocal");
}
void NativeUtility::SaveLastQZAccountPwdToLocal(const std::string& lastQZAccountPwd) {
  VUSK_HOTFIX_STATIC(&NativeUtility::SaveLastQZAccountPwdToLocal, lastQZAccountPwd);
  save("SaveLastQZAccountPwdToLocal", lastQZAccountPwd);
}
std::string NativeUtility::LoadLastQZAccountPwdFromLocal() {
  VUSK_HOTFIX_STATIC(&NativeUtility::LoadLastQZAccountPwdFromLocal);
  return load("LoadLastQZAccountPwdFromLocal");
}
void NativeUtility::SaveBirthdayToLocal(const std::string& birthday) {
  VUSK_HOTFIX_STATIC(&NativeUtility::SaveBirthdayToLocal, birthday);
  save("SaveBirthdayToLocal", birthday);
}
std::string NativeUtility::LoadBirthdayFromLocal() {
  VUSK_HOTFIX_STATIC(&NativeUtility::LoadBirthdayFromLocal);
  return load("LoadBirthdayFromLocal");
}

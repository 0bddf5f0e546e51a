/*
 * Keeps each role's consent as a 32-bit number in the preferences, under a key made of a fixed
 * prefix and the role's id. Changing one consent reads the whole number, alters one bit and writes
 * the number back; asking reads it and tests the bit. The object caches nothing, so an answer
 * reflects what the preferences hold at that moment. The methods begin with a hotfix hook, where a
 * script's replacement can take over, and they call each other by name so that a replaced one also
 * serves the others.
 */
#include "platform/permission/permission_consent_mgr.h"

#include "engine/storage/preferences.h"
#include "reflect/builder.h"
#include "reflect/hotfix.h"

namespace {

engine::Preferences& prefs() { return engine::Preferences::current(); }

// Photo (10) gives 1 << 10 = 1024. Keeping the low five bits holds the shift within 0 to 31, since
// a shift by 32 or more is undefined: 33 selects bit 1.
uint32_t mask(int32_t offset) { return 1u << (static_cast<uint32_t>(offset) & 31u); }

}  // namespace

reflect::Ref<PermissionConsentMgr> PermissionConsentMgr::Inst() {
  static const reflect::Ref<PermissionConsentMgr> instance = reflect::make<PermissionConsentMgr>();
  return instance;
}

bool PermissionConsentMgr::IsConsentOpen(const std::string& roleId, Code code) {
  VUSK_HOTFIX(&PermissionConsentMgr::IsConsentOpen, roleId, code);
  return IsBitSet(GetConsentStatusRaw(roleId), static_cast<int32_t>(code));
}

// From status 0, opening Microphone (1) stores 2 and then opening Camera (5) stores 34; closing
// Microphone leaves 32.
void PermissionConsentMgr::SetConsentStatus(const std::string& roleId, Code code, bool open) {
  VUSK_HOTFIX(&PermissionConsentMgr::SetConsentStatus, roleId, code, open);
  int32_t status = GetConsentStatusRaw(roleId);
  if (open) {
    SetBit(status, static_cast<int32_t>(code));
  } else {
    ClearBit(status, static_cast<int32_t>(code));
  }
  SetConsentStatusRaw(roleId, status);
}

int32_t PermissionConsentMgr::GetConsentStatusRaw(const std::string& roleId) {
  VUSK_HOTFIX(&PermissionConsentMgr::GetConsentStatusRaw, roleId);
  return prefs().get_int(KEY_STATUS + roleId, 0);
}

void PermissionConsentMgr::SetConsentStatusRaw(const std::string& roleId, int32_t number) {
  VUSK_HOTFIX(&PermissionConsentMgr::SetConsentStatusRaw, roleId, number);
  prefs().set_int(KEY_STATUS + roleId, number);
}

// The fallback equals a version that can be stored, so the result alone does not show whether the
// role ever gave consent.
std::string PermissionConsentMgr::GetConsentVersion(const std::string& roleId) {
  VUSK_HOTFIX(&PermissionConsentMgr::GetConsentVersion, roleId);
  return prefs().get_string(KEY_VERSION + roleId, VERSION_CONSENT);
}

void PermissionConsentMgr::SetConsentVersion(const std::string& roleId, const std::string& version) {
  VUSK_HOTFIX(&PermissionConsentMgr::SetConsentVersion, roleId, version);
  prefs().set_string(KEY_VERSION + roleId, version);
}

bool PermissionConsentMgr::IsBitSet(int32_t number, int32_t offset) {
  VUSK_HOTFIX_STATIC(&PermissionConsentMgr::IsBitSet, number, offset);
  return (static_cast<uint32_t>(number) & mask(offset)) != 0;
}

int32_t PermissionConsentMgr::SetBitOf(int32_t number, int32_t offset) {
  VUSK_HOTFIX_STATIC(&PermissionConsentMgr::SetBitOf, number, offset);
  return static_cast<int32_t>(static_cast<uint32_t>(number) | mask(offset));
}

int32_t PermissionConsentMgr::ClearBitOf(int32_t number, int32_t offset) {
  VUSK_HOTFIX_STATIC(&PermissionConsentMgr::ClearBitOf, number, offset);
  return static_cast<int32_t>(static_cast<uint32_t>(number) & ~mask(offset));
}

VUSK_CLASS(PermissionConsentMgr, reflect::Object) {
  type.static_property("Inst", &Self::Inst);
  type.static_field("VERSION_CONSENT", &Self::VERSION_CONSENT);
  type.static_field("KEY_STATUS", &Self::KEY_STATUS);
  type.static_field("KEY_VERSION", &Self::KEY_VERSION);
  type.method("IsConsentOpen", &Self::IsConsentOpen);
  type.method("SetConsentStatus", &Self::SetConsentStatus);
  type.method("GetConsentStatusRaw", &Self::GetConsentStatusRaw);
  type.method("SetConsentStatusRaw", &Self::SetConsentStatusRaw);
  type.method("GetConsentVersion", &Self::GetConsentVersion);
  type.method("SetConsentVersion", &Self::SetConsentVersion);
  // The device's ref parameters cross as a value in and the changed value out.
  type.method("SetBit", &Self::SetBitOf);
  type.method("ClearBit", &Self::ClearBitOf);
  type.method("IsBitSet", &Self::IsBitSet);
}

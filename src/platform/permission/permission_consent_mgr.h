#pragma once
// The player's consent per role: one bit a permission code, and the version of the consent given,
// kept in the stored preferences. The scripts drive it and may replace any of its methods.
#include <cstdint>
#include <string>

#include "platform/permission/permission_provider.h"
#include "reflect/object.h"

class PermissionConsentMgr : public reflect::Object {
 public:
  using Code = PermissionProvider::PermissionRequestCodeEnum;

  static inline const std::string VERSION_CONSENT = "1.0.0";
  static inline const std::string KEY_STATUS = "PermissionConsentMgr_STATUS_";
  static inline const std::string KEY_VERSION = "PermissionConsentMgr_VERSION_";

  static reflect::Ref<PermissionConsentMgr> Inst();

  bool IsConsentOpen(const std::string& roleId, Code code);
  void SetConsentStatus(const std::string& roleId, Code code, bool open);
  /// 0 for a role never written.
  int32_t GetConsentStatusRaw(const std::string& roleId);
  void SetConsentStatusRaw(const std::string& roleId, int32_t number);
  /// VERSION_CONSENT for a role never written.
  std::string GetConsentVersion(const std::string& roleId);
  void SetConsentVersion(const std::string& roleId, const std::string& version);

  /// Bit helpers; the offset counts modulo 32.
  static void SetBit(int32_t& number, int32_t offset) { number = SetBitOf(number, offset); }
  static void ClearBit(int32_t& number, int32_t offset) { number = ClearBitOf(number, offset); }
  static bool IsBitSet(int32_t number, int32_t offset);
  /// The scripts' forms of SetBit and ClearBit: the number in, the changed number out.
  static int32_t SetBitOf(int32_t number, int32_t offset);
  static int32_t ClearBitOf(int32_t number, int32_t offset);
};

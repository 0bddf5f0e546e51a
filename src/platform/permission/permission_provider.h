#pragma once
// Run-time permissions: one persistent component that asks the device and receives its answers as
// messages ("OnGranted", "OnDenied") carrying the permission's code as text.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "reflect/delegate.h"

class IPermissionResolver;

class PermissionProvider final : public engine::Component {
 public:
  /// The number is the code the device gets and the bit of the consent record.
  enum class PermissionRequestCodeEnum : int32_t {
    Microphone = 1,
    GetAccount = 2,
    ReadPhoneState = 3,
    CallPhone = 4,
    Camera = 5,
    AccessFineLocation = 6,
    ReadExternalStorage = 7,
    WriteExternalStorage = 8,
    Notification = 9,
    Photo = 10,
    Unknown = 999,
  };
  using Callback = reflect::Delegate<void(bool)>;

  /// Found or created on a persistent object named "PermissionProvider" of the current world.
  static reflect::Ref<PermissionProvider> Inst();

  /// The device's answer reaches `callback` later, once, unless a newer request of the same code
  /// replaces it first. What the device raises on asking reaches the caller.
  void RequestPermission(PermissionRequestCodeEnum code, Callback callback);
  bool HasPermission(PermissionRequestCodeEnum code);
  void OnGranted(const std::string& requestCode);
  void OnDenied(const std::string& requestCode);

  /// Forgets the instance, so that the next use of another world finds or makes its own.
  void OnDestroy() override {
    if (_instance.get() == this) _instance = nullptr;
  }
  /// The member's name ("Photo"); "Unknown" for a number that names none.
  static std::string_view CodeName(PermissionRequestCodeEnum code);
  /// A member's exact name or its decimal number; anything else is Unknown.
  static PermissionRequestCodeEnum ParseCode(std::string_view text);

 private:
  void Answer(const char* what, const std::string& requestCode, bool granted);
  /// Made on first use; the device's resolver, as every build here takes the device's road.
  static IPermissionResolver& Resolver();

  static inline reflect::Ref<PermissionProvider> _instance;
  static inline std::shared_ptr<IPermissionResolver> mResolver;
};

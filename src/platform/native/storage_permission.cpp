#include "platform/native/storage_permission.h"

#include "device/gateway.h"
#include "host/logging/d.h"

namespace platform_native {

namespace {

constexpr const char* kProvider = "com.corvane.tools.PermissionProvider";
constexpr int32_t kWriteExternalStorage = 8;

}  // namespace

// Asks the permission class directly; the permission service takes this place once it is built.
bool HasStoragePermission() {
  try {
    return device::Gateway::current().call_as<bool>(kProvider, "HasPermission",
                                                    {reflect::Value(kWriteExternalStorage)});
  } catch (const std::exception& e) {
    D::LogException(e);
    return false;
  }
}

void RequestStoragePermission(std::function<void(bool granted)> answer) {
  // Without the permission service no request can be made: a missing permission counts as refused.
  answer(HasStoragePermission());
}

}  // namespace platform_native

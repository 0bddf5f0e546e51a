// The device identifier's backup file in the shared storage, which outlives a reinstallation.
#include <filesystem>
#include <memory>

#include "base/file.h"
#include "host/logging/d.h"
#include "host/utilities/utilities.h"
#include "platform/native/native_utility.h"
#include "platform/permission/permission_service_mgr.h"
#include "reflect/hotfix.h"

namespace {

// Empty when the device names no shared storage: a relative path would land in the working folder.
std::string backup_file() {
  const std::string root = NativeUtility::GetAbosolutePath();
  if (root.empty()) return {};
  return (std::filesystem::path(root) / "Vyk/Vyk_Cache.txt").string();
}

// Asked for only when missing; `then` runs once, at once or when the answer arrives.
void with_storage_permission(std::function<void(bool)> then) {
  auto& permissions = PermissionServiceMgr::Instance();
  constexpr auto kStorage = PermissionServiceMgr::Code::WriteExternalStorage;
  if (permissions.HasPermission(kStorage)) return then(true);
  permissions.RequestPermission(kStorage, PermissionServiceMgr::OnPermissionCallback::from(std::move(then)));
}

std::string read_backup() {
  try {
    const std::string path = backup_file();
    if (path.empty() || !base::file_exists(path)) return {};
    return base::read_file_text(path);
  } catch (const std::exception& e) {
    D::LogException(e);
    return {};
  }
}

}  // namespace

void NativeUtility::LoadUUIDFromExternal(reflect::Delegate<void(bool, std::string)> callback) {
  VUSK_HOTFIX_STATIC(&NativeUtility::LoadUUIDFromExternal, callback);
  with_storage_permission([callback](bool granted) {
    const std::string saved = granted ? read_backup() : std::string();
    bool restored = true;
    std::string uuid = saved;
    if (!saved.empty()) {
      SaveUUIDToLocal(saved);
    } else if (uuid = LoadUUIDFromLocal(); uuid.empty()) {
      uuid = Utilities::GetAppTimeUUID();
      SaveUUIDToLocal(uuid);
      restored = false;
    }
    if (callback) callback(restored, uuid);
  });
}

void NativeUtility::SaveUUIDToExternal(const std::string& uuid, reflect::Delegate<void(bool)> callback) {
  VUSK_HOTFIX_STATIC(&NativeUtility::SaveUUIDToExternal, uuid, callback);
  with_storage_permission([uuid, callback](bool granted) {
    bool written = false;
    if (granted) {
      try {
        const std::string path = backup_file();
        if (path.empty())
          throw std::runtime_error("the device names no shared storage for the identifier's backup");
        Utilities::SafeCreateDirectory(path);
        base::write_file_atomic(path, std::string_view(uuid));
        written = true;
      } catch (const std::exception& e) {
        D::LogException(e);
      }
    }
    if (callback) callback(written);
  });
}

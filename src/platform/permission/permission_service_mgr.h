#pragma once
// Where the client asks for a permission: the device is asked only when it is missing, the caller
// is answered, and then the scripts hear that the permission step is over.
#include "platform/permission/permission_provider.h"

class PermissionServiceMgr {
 public:
  using OnPermissionCallback = reflect::Delegate<void(bool)>;
  using Code = PermissionProvider::PermissionRequestCodeEnum;

  static PermissionServiceMgr& Instance();

  bool HasPermission(Code code);
  /// `callback` (may be empty) gets the answer, at once when the permission is held; right after it
  /// the scripts' CClientCardTableMgr_OnClosePermissionServiceWnd and PermissionRequestFinished run,
  /// granted or not. Main thread.
  void RequestPermission(Code code, OnPermissionCallback callback);
};

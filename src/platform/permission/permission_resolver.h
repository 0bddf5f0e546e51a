#pragma once
// What asks for and checks permissions: the device's plug-in, or a stand-alone stand-in.
#include <string>

#include "platform/permission/permission_provider.h"

class IPermissionResolver {
 public:
  using Code = PermissionProvider::PermissionRequestCodeEnum;
  virtual ~IPermissionResolver() = default;
  virtual bool HasPermission(Code code) = 0;
  virtual void RequestPermission(Code code, PermissionProvider::Callback callback,
                                 const std::string& gameObjectName) = 0;
  virtual void OnPermissionResult(Code code, bool success) = 0;
};

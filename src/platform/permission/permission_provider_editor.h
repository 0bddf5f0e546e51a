#pragma once
#include "platform/permission/permission_resolver.h"

/// For running without a device: everything is held, nothing is asked.
class PermissionProviderEditor final : public IPermissionResolver {
 public:
  bool HasPermission(Code) override { return true; }
  void RequestPermission(Code, PermissionProvider::Callback, const std::string&) override {}
  void OnPermissionResult(Code, bool) override {}
};

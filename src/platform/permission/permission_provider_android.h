#pragma once
// Permissions through the device's plug-in class.
#include <map>
#include <string>

#include "platform/permission/permission_resolver.h"

/// Through the device class "com.corvane.tools.PermissionProvider". Main thread only.
class PermissionProviderAndroid final : public IPermissionResolver {
 public:
  /// A device failure is logged and answers false.
  bool HasPermission(Code code) override;
  /// Without an explanation text from the scripts the device is not asked and `callback` gets false
  /// at once.
  void RequestPermission(Code code, PermissionProvider::Callback callback,
                         const std::string& gameObjectName) override;
  /// Answers and forgets the code's waiting callback; one that throws is logged and kept.
  void OnPermissionResult(Code code, bool success) override;

 private:
  std::string _androidJavaClass = "com.corvane.tools.PermissionProvider";
  std::map<Code, PermissionProvider::Callback> _permissionRequests;
};

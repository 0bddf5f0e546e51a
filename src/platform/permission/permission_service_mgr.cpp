/*
 * Puts one path in front of the permission provider: a held permission is answered immediately, a
 * missing one is passed on with a wrapped callback.
 */
#include "platform/permission/permission_service_mgr.h"

#include "host/lua/lumo_manager.h"
#include "host/pools/singleton.h"

namespace {

void tell_scripts_the_step_is_over() {
  // A reference, so the second check sees whatever the first script call left in place.
  const auto& slots = VUSK::Engine::Common::LumoManager::m_notifyCallback;
  if (slots && slots->CClientCardTableMgr_OnClosePermissionServiceWnd)
    slots->CClientCardTableMgr_OnClosePermissionServiceWnd();
  if (slots && slots->PermissionRequestFinished) slots->PermissionRequestFinished();
}

}  // namespace

PermissionServiceMgr& PermissionServiceMgr::Instance() { return Singleton<PermissionServiceMgr>::Instance(); }

bool PermissionServiceMgr::HasPermission(Code code) {
  return PermissionProvider::Inst()->HasPermission(code);
}

void PermissionServiceMgr::RequestPermission(Code code, OnPermissionCallback callback) {
  if (HasPermission(code)) {
    if (callback) callback(true);
    tell_scripts_the_step_is_over();
    return;
  }
  // The caller's callback is captured by value because the answer may come after this method has
  // returned.
  PermissionProvider::Inst()->RequestPermission(code, OnPermissionCallback::from([callback](bool granted) {
                                                  if (callback) callback(granted);
                                                  tell_scripts_the_step_is_over();
                                                }));
}

/*
 * Asks the device's plug-in class about permissions and matches its later answers to the callbacks
 * waiting for them. A request needs an explanation text from the scripts first; its callback is
 * then stored under the code until OnPermissionResult finds it. One callback waits per code.
 */
#include "platform/permission/permission_provider_android.h"
#include "device/gateway.h"
#include "host/logging/d.h"
#include "host/lua/lumo_manager.h"

namespace {

using VUSK::Engine::Common::LumoManager;

/// The scripts' explanation of why the code is wanted, in the player's language; empty when they
/// give none.
std::string explanation(IPermissionResolver::Code code) {
  const auto& slots = LumoManager::m_notifyCallback;
  if (!slots || !slots->Android_FuncGetPermissionLanguage) return {};
  try {
    // A script error gives the same empty text as a missing slot, so RequestPermission then
    // refuses without asking the device.
    return slots->Android_FuncGetPermissionLanguage(static_cast<int32_t>(code));
  } catch (const std::exception& failure) {
    D::LogException(failure);
    return {};
  }
}

reflect::Value boxed(IPermissionResolver::Code code) { return reflect::Value(static_cast<int32_t>(code)); }

}  // namespace

bool PermissionProviderAndroid::HasPermission(Code code) {
  try {
    return device::Gateway::current().call_as<bool>(_androidJavaClass, "HasPermission", {boxed(code)});
  } catch (const std::exception& failure) {
    D::LogException(failure);
    return false;
  }
}

void PermissionProviderAndroid::RequestPermission(Code code, PermissionProvider::Callback callback,
                                                  const std::string& gameObjectName) {
  const std::string content = explanation(code);
  if (content.empty()) {
    D::LogErrorFormat("RequestPermission {0} content == null",
                      {reflect::Value(PermissionProvider::CodeName(code))});
    if (callback) callback(false);
    return;
  }
  // Stored before the device is called, so that an answer arriving during the call finds it. An
  // older callback still waiting for this code is dropped unanswered.
  _permissionRequests[code] = std::move(callback);
  auto& gateway = device::Gateway::current();
  gateway.call(_androidJavaClass, "SetupPermissionInfo", {boxed(code), reflect::Value(content)});
  gateway.call(_androidJavaClass, "RequestPermission", {boxed(code), reflect::Value(gameObjectName)});
}

void PermissionProviderAndroid::OnPermissionResult(Code code, bool success) {
  const auto waiting = _permissionRequests.find(code);
  if (waiting == _permissionRequests.end()) return;
  // A copy, because the callback may request the same code again and overwrite the map's entry
  // while it is still running.
  const PermissionProvider::Callback callback = waiting->second;
  try {
    if (callback) callback(success);
  } catch (const std::exception& failure) {
    D::Log(reflect::Value(std::string("!!! OnPermissionResult e.Message: ") + failure.what()));
    return;
  }
  // The callback may have asked again for the same code; that newer request keeps waiting.
  const auto after = _permissionRequests.find(code);
  if (after != _permissionRequests.end() && after->second == callback) _permissionRequests.erase(after);
}

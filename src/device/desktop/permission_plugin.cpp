#include "device/desktop/permission_plugin.h"

#include <array>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>

#include "base/failure.h"
#include "device/facts.h"

namespace device {

namespace {

constexpr const char* kPermissionClass = "com.corvane.tools.PermissionProvider";

// The codes the client sends and the names the settings may use for them.
constexpr std::array<const char*, 11> kNames = {
    "",       "Microphone",         "GetAccount",          "ReadPhoneState",       "CallPhone",
    "Camera", "AccessFineLocation", "ReadExternalStorage", "WriteExternalStorage", "Notification",
    "Photo"};

int32_t code_of(const Arguments& args, size_t count, std::string_view method) {
  if (args.size() != count)
    base::fail(base::FailureKind::Argument, "{}.{} takes {} arguments, not {}", kPermissionClass, method,
               count, args.size());
  const auto code = unbox<int32_t>(args[0], method);
  if (code < 1 || code >= static_cast<int32_t>(kNames.size()))
    base::fail(base::FailureKind::Argument, "{}.{}: no permission has the code {}", kPermissionClass, method,
               code);
  return code;
}

/// True when the settings' list under `key` names the code by number or by name.
bool listed(std::string_view key, int32_t code) {
  const base::Json list = Facts::current().value(key);
  if (!list.is_array()) return false;
  for (const auto& item : list) {
    if (item.is_number_integer() && item.get<int64_t>() == code) return true;
    if (item.is_string() &&
        (item.get<std::string>() == kNames[code] || item.get<std::string>() == std::to_string(code)))
      return true;
  }
  return false;
}

class Permissions {
 public:
  bool has(int32_t code) {
    std::lock_guard guard(lock_);
    return !listed("permissions.refused", code) &&
           (listed("permissions.granted", code) || granted_.count(code));
  }
  void explain(int32_t code, std::string text) {
    std::lock_guard guard(lock_);
    explanations_[code] = std::move(text);
  }
  bool request(int32_t code) {
    std::lock_guard guard(lock_);
    const auto explained = explanations_.find(code);
    if (explained == explanations_.end() || explained->second.empty())
      base::fail(base::FailureKind::InvalidOperation,
                 "{}.RequestPermission: the permission {} is asked for before its explanation was given",
                 kPermissionClass, kNames[code]);
    if (listed("permissions.refused", code)) return false;
    granted_.insert(code);
    return true;
  }

 private:
  std::mutex lock_;
  std::map<int32_t, std::string> explanations_;
  std::set<int32_t> granted_;  // by a request of this run
};

}  // namespace

std::shared_ptr<Plugin> make_permission_plugin() {
  auto permissions = std::make_shared<Permissions>();
  auto table = std::make_shared<MethodTable>(kPermissionClass);
  table->on("HasPermission", [permissions](const Arguments& args) {
    return reflect::Value(permissions->has(code_of(args, 1, "HasPermission")));
  });
  table->on("SetupPermissionInfo", [permissions](const Arguments& args) {
    const int32_t code = code_of(args, 2, "SetupPermissionInfo");
    permissions->explain(code, unbox<std::string>(args[1], "SetupPermissionInfo"));
    return reflect::Value();
  });
  // The answer comes as the system's dialog would give it: later, as a message to the named object.
  table->on("RequestPermission", [permissions](const Arguments& args) {
    const int32_t code = code_of(args, 2, "RequestPermission");
    const auto object = unbox<std::string>(args[1], "RequestPermission");
    if (object.empty())
      base::fail(base::FailureKind::Argument, "{}.RequestPermission: no object to answer", kPermissionClass);
    const bool granted = permissions->request(code);
    Gateway::answer(object, granted ? "OnGranted" : "OnDenied", std::to_string(code));
    return reflect::Value();
  });
  return table;
}

}  // namespace device

#pragma once
// The publisher's account and payment service has no desktop side, so a stand-in takes its place
// behind the gateway: a property store, a local account, orders that are paid only when the settings
// say so, and answers sent later as "OnSdkMsgCallback" messages, as the service's own would be.
//
// The settings' "sdk." facts decide how it answers (device::Facts, read at each call). The store
// lives in memory only: it holds the session ticket, which never reaches a file.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "base/json.h"

namespace device {

/// The device classes the stand-in serves.
inline constexpr std::string_view kSdkClass = "com.corvane.cvhubsdk.base.SdkV3d";
inline constexpr std::string_view kOrderInfoClass = "com.corvane.cvhubsdk.base.OrderInfo";
inline constexpr std::string_view kAndroidPluginClass =
    "com.corvane.cvhubsdk.hubsdk4VelloPlugin.AndroidPlugin";

class SdkStandIn {
 public:
  /// Result codes of the answers.
  static constexpr int32_t kOk = 0;
  static constexpr int32_t kFailed = 1;
  static constexpr int32_t kCancelled = 2;

  /// Where the data reports go: one JSON line each, secrets masked.
  static std::string reports_path();

  // The property store. An absent text property is none.
  std::optional<std::string> property(const std::string& name) const;
  void set_property(const std::string& name, std::string value);
  /// The property read as a 32-bit integer; `fallback` when absent or not one.
  int32_t integer_property(const std::string& name, int32_t fallback) const;
  std::string user_info(const std::string& name) const;
  void set_user_info(const std::string& name, std::string value);

  /// The object that hears the answers; none until the client names one.
  void set_callback_module(std::string module);
  bool signed_in() const;

  // Calls that answer later ("sdk.init", "sdk.login", "sdk.order", "sdk.share", "sdk.exit").
  void init();
  /// Signed in, "ZEKRA_JSON" holds a new session ticket and "UIN", "USR_NAME", "DEVICE_ID" and
  /// "SESSION" are set before "OnLoginDone" is sent; a failed or cancelled sign-in changes nothing.
  void login();
  void logout();
  /// Reads an order's JSON object (a failure for anything else) and answers "OnOrderCheck" with it.
  void check_order(const std::string& order_json);
  /// Confirms the delivery of an order answered as paid; any other order is a failure.
  void consume(const std::string& order_json);
  void share();
  void extend_function();
  void open_exit_view();
  /// Answers `callback_type` with code 0 and `data`: the queries the local account has nothing for.
  void answer_empty(std::string_view callback_type, base::Json data);

  // The product registry.
  void register_product(const std::string& id, base::Json product);
  bool has_product(const std::string& id) const;

  /// Appends one data report to the reports file.
  void report(std::string_view text);

  // Ids and channels: from the facts, else a generated device id kept in the data folder.
  std::string channel() const;
  std::string app_channel() const;
  std::string ff_channel() const;
  std::string platform() const;
  std::string device_id() const;
  std::string imei() const;
  bool has_feature(std::string_view feature) const;

 private:
  void send(std::string_view callback_type, int32_t code, base::Json data) const;
  void end_session();

  mutable std::mutex lock_;
  std::map<std::string, std::string, std::less<>> properties_{{"ZEKRA_JSON", "{}"}};
  std::map<std::string, std::string, std::less<>> user_info_;
  std::map<std::string, std::string, std::less<>> products_;  // id -> the product's JSON text
  std::set<std::string, std::less<>> paid_orders_;
  std::string module_;
  std::string account_id_;  // empty when signed out
  mutable std::string device_id_;
};

/// Installs the stand-in's three classes on the gateway with fresh state: any session ends.
void install_sdk_stand_in();

}  // namespace device

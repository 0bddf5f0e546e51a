#include "device/sdk/sdk_stand_in.h"

#include <openssl/rand.h>

#include <charconv>
#include <fstream>
#include <nlohmann/json.hpp>

#include "base/digest.h"
#include "base/failure.h"
#include "base/file.h"
#include "base/secret_mask.h"
#include "device/facts.h"
#include "device/gateway.h"
#include "engine/log/log.h"
#include "engine/storage/folders.h"

namespace device {

namespace {

constexpr int32_t kPreparing = 0;  // the order statuses the client reads
constexpr int32_t kCheckOk = 2;
constexpr int32_t kCheckError = 3;

std::string random_hex(size_t bytes) {
  base::Bytes out(bytes);
  if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(out.size())) != 1)
    base::fail(base::FailureKind::General, "no random bytes for a session");
  return base::hex_lower(out);
}

void log(engine::LogType type, std::string text) { engine::Log::write(type, "SDK stand-in: " + text); }

enum class Outcome { Ok, Fail, Cancel, Unpaid };

// What the settings ask of one kind of answer: `success` ("ok", or "paid" for orders), "fail",
// "cancel", and for orders "unpaid". A value the stand-in does not know fails, so that a slip in the
// settings never makes a call succeed or an order paid.
Outcome outcome(std::string_view key, std::string_view fallback, std::string_view success = "ok") {
  const std::string value = Facts::current().text(key, fallback);
  if (value == success) return Outcome::Ok;
  if (value == "cancel") return Outcome::Cancel;
  if (value == "unpaid" && success == "paid") return Outcome::Unpaid;
  if (value != "fail")
    log(engine::LogType::Warning, "\"" + value + "\" is no answer for " + std::string(key));
  return Outcome::Fail;
}

base::Json read_object(std::string_view text, std::string_view what) {
  base::Json value;
  try {
    value = base::parse_json(text);
  } catch (const base::Failure& failure) {
    base::fail(base::FailureKind::Argument, "{} is not JSON: {}", what, failure.what());
  }
  if (!value.is_object()) base::fail(base::FailureKind::Argument, "{} is not a JSON object", what);
  return value;
}

std::string text_member(const base::Json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

std::string SdkStandIn::reports_path() {
  return engine::Folders::current().persistent() + "/reports/sdk-reports.jsonl";
}

std::optional<std::string> SdkStandIn::property(const std::string& name) const {
  std::lock_guard guard(lock_);
  const auto found = properties_.find(name);
  if (found == properties_.end()) return std::nullopt;
  return found->second;
}

void SdkStandIn::set_property(const std::string& name, std::string value) {
  std::lock_guard guard(lock_);
  properties_[name] = std::move(value);
}

int32_t SdkStandIn::integer_property(const std::string& name, int32_t fallback) const {
  const auto text = property(name);
  if (!text) return fallback;
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  return error == std::errc() && end == text->data() + text->size() ? value : fallback;
}

std::string SdkStandIn::user_info(const std::string& name) const {
  std::lock_guard guard(lock_);
  const auto found = user_info_.find(name);
  return found == user_info_.end() ? std::string() : found->second;
}

void SdkStandIn::set_user_info(const std::string& name, std::string value) {
  std::lock_guard guard(lock_);
  user_info_[name] = std::move(value);
}

void SdkStandIn::set_callback_module(std::string module) {
  std::lock_guard guard(lock_);
  module_ = std::move(module);
}

bool SdkStandIn::signed_in() const {
  std::lock_guard guard(lock_);
  return !account_id_.empty();
}

void SdkStandIn::send(std::string_view callback_type, int32_t code, base::Json data) const {
  std::string module;
  {
    std::lock_guard guard(lock_);
    module = module_;
  }
  if (module.empty()) {
    log(engine::LogType::Warning, "no callback module is set, so " + std::string(callback_type) + " is lost");
    return;
  }
  base::Json message = base::Json::object();
  message["callbackType"] = callback_type;
  message["code"] = code;
  message["data"] = std::move(data);
  Gateway::answer(std::move(module), "OnSdkMsgCallback", base::dump_json(message));
}

void SdkStandIn::init() {
  if (outcome("sdk.init", "ok") == Outcome::Ok) {
    send("OnFinishInit", kOk, "init done");
  } else {
    send("OnFinishInit", kFailed, "init failed");
  }
}

void SdkStandIn::login() {
  switch (outcome("sdk.login", "ok")) {
    case Outcome::Ok:
      break;
    case Outcome::Cancel:
      return send("OnLoginDone", kCancelled, "login cancelled");
    default:
      return send("OnLoginDone", kFailed, "login failed");
  }
  // The local account keeps one id on this device; each sign-in gets a new ticket and token.
  const std::string device = device_id();
  std::string account = Facts::current().text("sdk.account_id");
  if (account.empty()) {
    const base::Bytes hash = base::digest(base::DigestKind::Sha256, base::as_bytes("account:" + device));
    uint64_t number = 0;
    for (size_t i = 0; i < 8; ++i) number = number << 8 | hash[i];
    account = std::to_string(1'000'000'000 + number % 9'000'000'000);
  }
  const std::string token = random_hex(16);
  base::Json ticket = base::Json::object();
  ticket["accountId"] = account;
  ticket["ticket"] = random_hex(16);
  ticket["accessToken"] = token;
  {
    std::lock_guard guard(lock_);
    account_id_ = account;
    properties_["ZEKRA_JSON"] = base::dump_json(ticket);
    properties_["UIN"] = account;
    properties_["USR_NAME"] = Facts::current().text("sdk.user_name", "player");
    properties_["DEVICE_ID"] = device;
    properties_["SESSION"] = token;
  }
  send("OnLoginDone", kOk, "login done");
}

void SdkStandIn::end_session() {
  std::lock_guard guard(lock_);
  account_id_.clear();
  for (const char* name : {"UIN", "USR_NAME", "SESSION", "USERINFO_AID"}) properties_.erase(name);
  // Still JSON, as the client reads it with every sign-in answer: a ticket with nothing in it.
  properties_["ZEKRA_JSON"] = "{}";
}

void SdkStandIn::logout() {
  if (!signed_in()) return send("onLogoutDone", kFailed, "not signed in");
  end_session();
  send("onLogoutDone", kOk, "logout done");
}

void SdkStandIn::check_order(const std::string& order_json) {
  base::Json order = read_object(order_json, "the order");
  // The answer carries every member the client needs to read it back.
  for (const char* key : {"orderId", "sdkOrderId", "pid", "orderDesc", "orderErrReason"})
    if (!order.contains(key) || !order[key].is_string()) order[key] = "";
  if (!order.contains("productCurrentPrice")) order["productCurrentPrice"] = -1.0;
  if (!order.contains("productCount")) order["productCount"] = 1;
  const std::string sdk_order = "sdk-" + random_hex(8);
  if (order["orderId"].get<std::string>().empty()) order["orderId"] = sdk_order;
  order["sdkOrderId"] = sdk_order;

  int32_t code = kFailed;
  int32_t status = kCheckError;
  std::string reason;
  if (!signed_in()) {
    reason = "not signed in";
  } else {
    switch (outcome("sdk.order", "unpaid", "paid")) {
      case Outcome::Ok:
        code = kOk;
        status = kCheckOk;
        if (text_member(order, "orderChannel").empty()) order["orderChannel"] = app_channel();
        // A paid order carries its proof, as a payment service's would.
        order["transactionReceipt"] = "receipt-" + random_hex(16);
        order["signature"] = random_hex(32);
        {
          std::lock_guard guard(lock_);
          paid_orders_.insert(order["orderId"].get<std::string>());
        }
        break;
      case Outcome::Unpaid:
        code = kOk;
        status = kPreparing;
        reason = "not paid";
        break;
      case Outcome::Cancel:
        code = kCancelled;
        reason = "payment cancelled";
        break;
      default:
        reason = "payment failed";
    }
  }
  order["orderStatus"] = status;
  order["orderErrReason"] = reason;
  send("OnOrderCheck", code, std::move(order));
}

void SdkStandIn::consume(const std::string& order_json) {
  const std::string id = text_member(read_object(order_json, "the order"), "orderId");
  std::lock_guard guard(lock_);
  if (paid_orders_.erase(id) == 0)
    base::fail(base::FailureKind::InvalidOperation, "no paid order \"{}\" is waiting for delivery", id);
}

void SdkStandIn::share() {
  // There is nothing to share to on a desktop unless the settings pretend there is.
  switch (outcome("sdk.share", "fail")) {
    case Outcome::Ok:
      return send("OnShare", kOk, "shared");
    case Outcome::Cancel:
      return send("OnShare", kCancelled, "share cancelled");
    default:
      return send("OnShare", kFailed, "sharing is not available");
  }
}

void SdkStandIn::extend_function() { send("OnExtendFuncCall", kFailed, "no extended functions"); }

void SdkStandIn::open_exit_view() {
  switch (outcome("sdk.exit", "ok")) {
    case Outcome::Ok:
      return send("OnExitView", kOk, "exit");
    case Outcome::Cancel:
      return send("OnExitViewFailed", kCancelled, "exit cancelled");
    default:
      return send("OnExitViewFailed", kFailed, "exit failed");
  }
}

void SdkStandIn::answer_empty(std::string_view callback_type, base::Json data) {
  send(callback_type, kOk, std::move(data));
}

void SdkStandIn::register_product(const std::string& id, base::Json product) {
  std::lock_guard guard(lock_);
  products_[id] = base::dump_json(product);
}

bool SdkStandIn::has_product(const std::string& id) const {
  std::lock_guard guard(lock_);
  return products_.count(id) > 0;
}

void SdkStandIn::report(std::string_view text) {
  // One line a report: JSON is written compact, anything else as one JSON text.
  std::string line;
  try {
    line = base::dump_json(base::parse_json(text));
  } catch (const base::Failure&) {
    line = base::dump_json(base::Json(std::string(text)));
  }
  line = base::mask_secrets(line) + "\n";
  std::lock_guard guard(lock_);
  const std::string path = reports_path();
  base::create_folders(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::app);
  out << line;
  out.flush();
  if (!out) base::fail(base::FailureKind::IO, "cannot append a report to {}", path);
}

std::string SdkStandIn::channel() const { return Facts::current().text("sdk.channel", "desktop"); }
std::string SdkStandIn::app_channel() const { return Facts::current().text("sdk.app_channel", channel()); }
std::string SdkStandIn::ff_channel() const { return Facts::current().text("sdk.ff_channel", channel()); }
std::string SdkStandIn::platform() const { return Facts::current().text("sdk.platform", "desktop"); }
std::string SdkStandIn::imei() const { return Facts::current().text("sdk.imei", device_id()); }

std::string SdkStandIn::device_id() const {
  if (std::string given = Facts::current().text("sdk.udid"); !given.empty()) return given;
  std::lock_guard guard(lock_);
  if (!device_id_.empty()) return device_id_;
  // Made once and kept, so the device stays the same one across runs.
  const std::string path = engine::Folders::current().persistent() + "/sdk/device_id";
  if (base::file_exists(path)) device_id_ = base::read_file_text(path);
  if (device_id_.size() != 32) {
    device_id_ = random_hex(16);
    base::create_folders(std::filesystem::path(path).parent_path());
    base::write_file_atomic(path, device_id_);
  }
  return device_id_;
}

bool SdkStandIn::has_feature(std::string_view feature) const {
  for (const std::string& listed : Facts::current().texts("sdk.features"))
    if (listed == feature) return true;
  return false;
}

}  // namespace device

#include "platform/sdk/sdk_v3d_callback_message.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <limits>

#include "base/base64.h"
#include "base/failure.h"
#include "base/json.h"
#include "base/secret_mask.h"
#include "engine/app/application.h"
#include "engine/log/log.h"
#include "engine/web/web_request.h"
#include "host/lua/lua_notify_handler.h"
#include "host/lua/lumo_manager.h"
#include "host/settings/addresses.h"
#include "platform/sdk/cv_order_info.h"
#include "platform/sdk/sdk_v3d.h"
#include "reflect/builder.h"

namespace CvHubSdk::Vello3d {

namespace {

using Json = nlohmann::ordered_json;
using VUSK::Engine::Common::LumoManager;

constexpr const char* kLoopback = "127.0.0.1";

/// The parser's own message may quote the text it read, so only the fact is passed on.
Json parse(std::string_view text, const char* what) {
  try {
    return base::parse_json(text);
  } catch (const base::Failure&) {
    base::fail(base::FailureKind::Parse, "{} is not JSON", what);
  }
}

Json parse_object(std::string_view text, const char* what) {
  Json json = parse(text, what);
  if (!json.is_object()) base::fail(base::FailureKind::Parse, "{} is not a JSON object", what);
  return json;
}

const Json& member(const Json& object, const char* key, const char* what) {
  const auto found = object.find(key);
  if (found == object.end()) base::fail(base::FailureKind::Parse, "{} has no \"{}\"", what, key);
  return *found;
}

int32_t integer(const Json& value, const char* key, const char* what) {
  if (!value.is_number_integer())
    base::fail(base::FailureKind::Parse, "{}: \"{}\" is not an integer", what, key);
  const auto n = value.get<int64_t>();
  if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
    base::fail(base::FailureKind::Parse, "{}: \"{}\" is out of range", what, key);
  return static_cast<int32_t>(n);
}

std::string text_member(const Json& value, const char* key, const char* what) {
  if (!value.is_string()) base::fail(base::FailureKind::Parse, "{}: \"{}\" is not text", what, key);
  return value.get<std::string>();
}

/// The inner {"code", "message"} of an "OnSuccess" or "OnFailure" answer.
std::pair<int32_t, std::string> outcome(const Json& data) {
  constexpr const char* kWhat = "the SDK message";
  if (!data.is_object()) base::fail(base::FailureKind::Parse, "{}: \"data\" is not an object", kWhat);
  return {integer(member(data, "code", kWhat), "code", kWhat),
          text_member(member(data, "message", kWhat), "message", kWhat)};
}

/// The notification table, when the scripts have one.
VUSK::Engine::Common::LuaNotifyHandler* slots() { return LumoManager::m_notifyCallback.get(); }

void log_error(const std::string& line) {
  engine::Log::write(engine::LogType::Error, base::mask_secrets(line));
}

/// A verification service's address; without one the step fails before it sends anything.
std::string address(const char* address_key, const char* host_key, std::string_view path) {
  std::string url = service_address(address_key, host_key, path);
  if (url.empty()) base::fail(base::FailureKind::NotFound, "no address: setting {} is missing", host_key);
  return url;
}

/// Lets go of the request when the step ends in any way.
struct Release {
  reflect::Ref<engine::WebRequest> request;
  ~Release() {
    if (request) request->Dispose();
  }
};

int32_t timeout_seconds() {
  const Settings& settings = Settings::current();
  return settings.has(SdkV3dCallbackMessage::kTimeoutKey)
             ? static_cast<int32_t>(settings.get_int(SdkV3dCallbackMessage::kTimeoutKey))
             : 30;
}

/// A session answer may carry the account's token Base64-encoded in "message", which no name
/// reveals; such a message is masked whole.
std::string masked_session_body(const std::string& body) {
  try {
    Json json = base::parse_json(body);
    if (json.is_object() && json.contains("message") && json["message"].is_string()) {
      const base::Bytes decoded = base::base64_decode(json["message"].get<std::string>());
      const Json inner =
          base::parse_json(std::string_view(reinterpret_cast<const char*>(decoded.data()), decoded.size()));
      if (inner.is_object() && inner.contains("token")) {
        json["message"] = base::kMasked;
        return base::mask_secrets(base::dump_json(json));
      }
    }
  } catch (const std::exception&) {
    // Not JSON, or a message that is no encoded token: masked by names alone.
  }
  return base::mask_secrets(body);
}

}  // namespace

void SdkV3dCallbackMessage::Log(const std::string& line) {
  engine::Log::write(engine::LogType::Log, base::mask_secrets(line));
}

void SdkV3dCallbackMessage::OnHubsdkCallback(const std::string& message) {
  Log("CallbackMessage - OnHubsdkCallback message: jsonstr=" + message);
  if (auto* s = slots(); s && s->hubsdkCallback) s->hubsdkCallback(message);
}

void SdkV3dCallbackMessage::OnSdkMsgCallback(const std::string& message) {
  constexpr const char* kWhat = "the SDK message";
  Log("CallbackMessage - OnGameSdkCallback message: jsonstr=" + message);
  const Json json = parse_object(message, kWhat);
  const std::string type = text_member(member(json, "callbackType", kWhat), "callbackType", kWhat);
  const int32_t code = integer(member(json, "code", kWhat), "code", kWhat);
  const Json& data = member(json, "data", kWhat);
  auto* s = slots();
  const auto data_text = [&] { return text_member(data, "data", kWhat); };
  const auto logged = [&](fmt::format_string<const int32_t&, const std::string&> line,
                          const std::string& msg) { Log(fmt::format(line, code, msg)); };

  if (type == "OnFinishInit") {
    const std::string msg = data_text();
    logged("CallbackMessage - OnFinishInit: code={}, msg={}", msg);
    if (s && s->onFinishInit) s->onFinishInit(code, msg, message);
  } else if (type == "OnLoginDone") {
    logged("CallbackMessage - OnLoginDone: code={}, msg={}", data_text());
    if (s && s->onLoginDone) {
      const std::string ticket =
          base::dump_json(parse(SdkV3d::getPropStr("ZEKRA_JSON"), "the SDK property ZEKRA_JSON"));
      s->onLoginDone(code, ticket, message);
    }
  } else if (type == "onLogoutDone") {
    const std::string msg = data_text();
    logged("CallbackMessage - OnLogoutDone: code={}, msg={}", msg);
    if (s && s->onLogOutDone) s->onLogOutDone(code, msg, message);
  } else if (type == "OnLeaveSdk") {
    logged("CallbackMessage - OnLeaveSdk: code={}, msg={}", data_text());
  } else if (type == "OnContinue") {
    logged("CallbackMessage - OnContinue: code={}, msg={}", data_text());
  } else if (type == "OnOrderCheck") {
    const auto order = CvOrderInfo::FromJsonData(data);
    const auto status = static_cast<int32_t>(order->orderStatus);
    Log(fmt::format("CallbackMessage - OnOrderCheck: code={} order={} status={}", code, order->orderId,
                    order_status_name(order->orderStatus)));
    Log(status == 1 || status == 2 ? "pay successfully" : "pay fail");
    if (s && s->OnOrderCheck) s->OnOrderCheck(code, order->orderId, status, message);
  } else if (type == "OnExitView") {
    logged("CallbackMessage - OnExitView: code={}, msg={}", data_text());
    SdkV3d::exit();
    engine::Application::current().quit(0);
  } else if (type == "OnIsDarenUpdated") {
    if (!data.is_boolean()) base::fail(base::FailureKind::Parse, "{}: \"data\" is not a truth value", kWhat);
    logged("CallbackMessage - OnIsDarenUpdated: code={}, msg={}", data.get<bool>() ? "True" : "False");
  } else if (type == "OnShare") {
    logged("CallbackMessage - OnShare: code={}, msg={}", message);
    if (s && s->onShareCall) s->onShareCall(code, message);
  } else if (type == "OnExtendFuncCall") {
    const std::string msg = data_text();
    logged("CallbackMessage - OnExtendFuncCall: code={}, msg={}", msg);
    if (s && s->onExtendFuncCall) s->onExtendFuncCall(code, msg, message);
  } else if (type == "OnSuccess") {
    const auto [inner, said] = outcome(data);
    Log(fmt::format("CallbackMessage - OnSuccess: code={}, message={}", inner, said));
  } else if (type == "OnFailure") {
    const auto [inner, said] = outcome(data);
    Log(fmt::format("CallbackMessage - OnFailure: code={}, message={}", inner, said));
  } else if (type == "OnCodeScannerFinish") {
    if (!data.is_object()) base::fail(base::FailureKind::Parse, "{}: \"data\" is not an object", kWhat);
    const int32_t inner = integer(member(data, "code", kWhat), "code", kWhat);
    const std::string extra = text_member(member(data, "extra", kWhat), "extra", kWhat);
    Log(fmt::format("CallbackMessage - OnCodeScannerFinish: code={}, extra={}", inner, extra));
  } else if (type == "OnProtocolFinish") {
    const std::string msg = data.is_string() ? data.get<std::string>() : base::dump_json(data);
    logged("CallbackMessage - OnProtocolFinish: code={}, msg={}", msg);
    if (s && s->onProtocolFinish) s->onProtocolFinish(code, msg, message);
  }
  // "OnExitViewFailed", "OnQueryFriendList", "OnQueryAvailablesInvitees", "OnQueryMyAccount",
  // "OnApplyFriend", "OnQueryRank" and unknown types: nothing to do.
}

void SdkV3dCallbackMessage::notification(const std::string& line) {
  engine::Log::write(engine::LogType::Log, line);
  Log(line + "\n");
}

void SdkV3dCallbackMessage::CV_NOTIFICATION_REGISTER(const std::string&) {
  notification("CV_NOTIFICATION_REGISTER");
}
void SdkV3dCallbackMessage::CV_NOTIFICATION_LOGIN(const std::string&) {
  engine::Log::write(engine::LogType::Log, "CV_NOTIFICATION_LOGIN");
  Log("CV_NOTIFICATION_LOGIN\nUID:" + SdkV3d::getPropStr("UIN") +
      "\nUserName:" + SdkV3d::getPropStr("USR_NAME") + "\n");
}
void SdkV3dCallbackMessage::CV_NOTIFICATION_LOGOUT(const std::string&) {
  notification("CV_NOTIFICATION_LOGOUT");
}
void SdkV3dCallbackMessage::CV_NOTIFICATION_CLOSE_MANAGERVIEW(const std::string&) {
  notification("CV_NOTIFICATION_CLOSE_MANAGERVIEW");
}
void SdkV3dCallbackMessage::CV_NOTIFICATION_CLOSE_FFVIEW(const std::string&) {
  notification("CV_NOTIFICATION_CLOSE_FFVIEW");
}
void SdkV3dCallbackMessage::CV_NOTIFICATION_CLOSE_PAUSEVIEW(const std::string&) {
  notification("CV_NOTIFICATION_CLOSE_PAUSEVIEWR");
}
void SdkV3dCallbackMessage::CV_NOTIFICATION_FINISH_INIT(const std::string&) {
  notification("CV_NOTIFICATION_FINISH_INIT");
}
void SdkV3dCallbackMessage::CV_NOTIFICATION_FINSIH_SHARE(const std::string&) {
  notification("CV_NOTIFICATION_FINSIH_SHARE");
}

reflect::Ref<engine::StepHandle> SdkV3dCallbackMessage::validateAccessTokenUsingOauthCodeGAS() {
  return validate_session().unstarted();
}

reflect::Ref<engine::StepHandle> SdkV3dCallbackMessage::validateVorlResult(
    const reflect::Ref<CvOrderInfo>& order) {
  return validate_order(order).unstarted();
}

engine::Step SdkV3dCallbackMessage::validate_session() {
  constexpr const char* kWhat = "the session answer";
  Release held;
  try {
    Log("validateAccessTokenUsingOauthCodeGAS");
    Json ticket = parse_object(SdkV3d::getPropStr("ZEKRA_JSON"), "the SDK property ZEKRA_JSON");
    ticket["ip"] = kLoopback;
    ticket["hostid"] = 60;
    const std::string sent = base::dump_json(ticket);
    held.request = engine::WebRequest::Post(address(kSessionUrlKey, kSessionHostKey, "/dm0/gb/zekra"),
                                            base::Bytes(sent.begin(), sent.end()), "application/json");
    held.request->timeout = timeout_seconds();
    held.request->SendWebRequest();
    const engine::WaitUntil done = held.request->wait();
    co_await done;

    const std::string body = held.request->text();
    if (held.request->error) {
      Log("WWW error: " + *held.request->error + "content: " + masked_session_body(body));
      co_return;
    }
    Log("validateAccessTokenUsingOauthCodeGAS " + masked_session_body(body));
    Json answer;
    int32_t code = -1;
    try {
      answer = parse_object(body, kWhat);
      code = integer(member(answer, "code", kWhat), "code", kWhat);
    } catch (const base::Failure&) {
      code = -1;
    }
    switch (code) {
      case 200: {
        const std::string username = text_member(member(answer, "username", kWhat), "username", kWhat);
        const size_t at = username.rfind('@');
        if (at == std::string::npos)
          base::fail(base::FailureKind::Argument, "{}: the user name has no \"@\"", kWhat);
        const int32_t aid = integer(member(answer, "aid", kWhat), "aid", kWhat);
        std::optional<std::string> session;
        if (SdkV3d::getChannel() == "coolpad_sdk") {
          const base::Bytes decoded =
              base::base64_decode(text_member(member(answer, "message", kWhat), "message", kWhat));
          const Json inner =
              parse_object(std::string_view(reinterpret_cast<const char*>(decoded.data()), decoded.size()),
                           "the session answer's message");
          const Json& token = member(inner, "token", kWhat);
          if (!token.is_object())
            base::fail(base::FailureKind::Parse, "{}: \"token\" is not an object", kWhat);
          session = text_member(member(token, "access_token", kWhat), "access_token", kWhat);
        }
        // Everything is read before anything is stored, so that a failure changes nothing.
        Log("jfLogin OK!");
        SdkV3d::setPropInt("USERINFO_AID", aid);
        const std::string uid = username.substr(0, at);
        Log("uid=" + uid);
        SdkV3d::setPropStr("UIN", uid);
        if (session) SdkV3d::setPropStr("SESSION", *session);
        break;
      }
      case 400: {
        int32_t subcode = -1;
        if (answer.contains("subcode") && answer["subcode"].is_number_integer())
          subcode = answer["subcode"].get<int32_t>();
        Log(subcode == 0   ? "validateAccessTokenUsingOauthCodeGAS code 400: unknown cmd"
            : subcode == 1 ? "validateAccessTokenUsingOauthCodeGAS code 400: invalid param"
                           : "validateAccessTokenUsingOauthCodeGAS code 400: bad gameid");
        break;
      }
      case 401:
        Log("validateAccessTokenUsingOauthCodeGAS code 401: auth fail");
        break;
      case 501:
        Log("validateAccessTokenUsingOauthCodeGAS code 501: internal error");
        break;
      case 502:
        Log("validateAccessTokenUsingOauthCodeGAS code 502: external system error");
        break;
      case -1:
        Log("validateAccessTokenUsingOauthCodeGAS :parse code error");
        break;
      default:
        break;
    }
  } catch (const std::exception& failure) {
    log_error(std::string("validateAccessTokenUsingOauthCodeGAS failed: ") + failure.what());
  }
}

engine::Step SdkV3dCallbackMessage::validate_order(reflect::Ref<CvOrderInfo> order) {
  Release held;
  try {
    Log("validateVorlResult");
    if (!order) base::fail(base::FailureKind::NullReference, "validateVorlResult: no order");
    const std::string channel = SdkV3d::getFFChannel();
    const std::string platform = SdkV3d::getPlatform();
    const std::string account = SdkV3d::getPropStr("UIN") + "@" + platform + "." + channel +
                                Settings::current().get_string(kAccountSuffixKey);
    std::string device = SdkV3d::getPropStr("DEVICE_ID");
    if (device.empty()) device = "iphone";
    const std::string price = fmt::format("{}", order->productCurrentPrice);
    std::vector<std::pair<std::string, std::string>> fields = {
        {"channel", channel},
        {"platform", platform},
        {"app_channel", channel + "_appchannel"},
        {"gameid", "g0"},
        {"hostnum", "600"},
        {"userip", kLoopback},
        {"username", account},
        {"unum", account},
        {"aid", "123456789"},
        {"sessionid", SdkV3d::getPropStr("SESSION")},
        {"devname", device},
        {"channel_gameid", "g0"},
        {"sn", order->orderId},
        {"goodsid", order->productId},
        {"goodsinfo", order->orderDesc},
        {"goodscount", std::to_string(order->productCount)},
        {"originalmoney", price},
        {"ordermoney", price},
        {"amount", std::to_string(int64_t{order->productCount} * 10)},
        {"currency", "CNY"},
        {"uinistest", "1"},
    };
    if (platform == "ios" && channel == "app_store")
      fields.emplace_back("receipt-data", order->transactionReceipt);

    auto form = reflect::make<engine::WebForm>();
    for (const auto& [name, value] : fields) form->AddField(name, value);
    held.request = engine::WebRequest::PostForm(
        address(kOrderResultUrlKey, kOrderResultHostKey, "/mp/vorl_result"), form);
    held.request->timeout = timeout_seconds();
    held.request->SendWebRequest();
    for (const auto& [name, value] : fields)
      if (name != "sessionid") Log(name + "=" + value);
    const engine::WaitUntil done = held.request->wait();
    co_await done;

    const std::string body = held.request->text();
    if (held.request->error) {
      Log("WWW error: " + *held.request->error + "content: " + body);
      co_return;
    }
    Log("validateVorlResult " + body);
    const Json answer = parse_object(body, "the order-result answer");
    const Json& ret = member(answer, "ret", "the order-result answer");
    const std::string ret_text = ret.is_string() ? ret.get<std::string>() : base::dump_json(ret);
    Log(ret_text == "1" ? "jfOrder OK!" : "jfOrder fail!");
  } catch (const std::exception& failure) {
    log_error(std::string("validateVorlResult failed: ") + failure.what());
  }
}

}  // namespace CvHubSdk::Vello3d

VUSK_CLASS(CvHubSdk::Vello3d::SdkV3dCallbackMessage, engine::Component) {
  type.constructor<>();
  type.method("OnHubsdkCallback", &Self::OnHubsdkCallback);
  type.method("OnSdkMsgCallback", &Self::OnSdkMsgCallback);
  type.method("CV_NOTIFICATION_REGISTER", &Self::CV_NOTIFICATION_REGISTER);
  type.method("CV_NOTIFICATION_LOGIN", &Self::CV_NOTIFICATION_LOGIN);
  type.method("CV_NOTIFICATION_LOGOUT", &Self::CV_NOTIFICATION_LOGOUT);
  type.method("CV_NOTIFICATION_CLOSE_MANAGERVIEW", &Self::CV_NOTIFICATION_CLOSE_MANAGERVIEW);
  type.method("CV_NOTIFICATION_CLOSE_FFVIEW", &Self::CV_NOTIFICATION_CLOSE_FFVIEW);
  type.method("CV_NOTIFICATION_CLOSE_PAUSEVIEW", &Self::CV_NOTIFICATION_CLOSE_PAUSEVIEW);
  type.method("CV_NOTIFICATION_FINISH_INIT", &Self::CV_NOTIFICATION_FINISH_INIT);
  type.method("CV_NOTIFICATION_FINSIH_SHARE", &Self::CV_NOTIFICATION_FINSIH_SHARE);
  type.method("validateAccessTokenUsingOauthCodeGAS", &Self::validateAccessTokenUsingOauthCodeGAS);
  type.method("validateVorlResult", &Self::validateVorlResult);
}

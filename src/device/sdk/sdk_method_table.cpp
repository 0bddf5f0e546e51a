// Every method of the stand-in's three classes, one row each: the argument kinds it takes and what
// it does. A row without a body is a call that has nothing to do on a desktop; it is logged.
#include <memory>
#include <nlohmann/json.hpp>
#include <variant>

#include "base/failure.h"
#include "device/facts.h"
#include "device/gateway.h"
#include "device/sdk/sdk_stand_in.h"
#include "engine/log/log.h"

namespace device {

namespace {

enum class Kind { Text, Bool, Int, Float, Double };

// The arguments of a call, unboxed by the row's kinds.
class Params {
 public:
  using Arg = std::variant<std::string, bool, int32_t, float, double>;
  explicit Params(std::vector<Arg> args) : args_(std::move(args)) {}
  const std::string& text(size_t i) const { return std::get<std::string>(args_.at(i)); }
  float real(size_t i) const { return std::get<float>(args_.at(i)); }
  int32_t int32(size_t i) const { return std::get<int32_t>(args_.at(i)); }

 private:
  std::vector<Arg> args_;
};

using Body = reflect::Value (*)(SdkStandIn&, const Params&);  // a call with a result
using Action = void (*)(SdkStandIn&, const Params&);          // a call without one

struct Row {
  std::string_view class_name;
  std::string_view method;
  bool instance;
  std::vector<Kind> kinds;
  Body body = nullptr;
  Action action = nullptr;  // with neither, the call is only logged
};

constexpr auto S = Kind::Text;
constexpr auto B = Kind::Bool;
constexpr auto I = Kind::Int;
constexpr auto F = Kind::Float;
constexpr auto D = Kind::Double;

constexpr std::string_view kSdk = kSdkClass;
constexpr std::string_view kOrder = kOrderInfoClass;
constexpr std::string_view kPlugin = kAndroidPluginClass;

// Instance methods of the SDK object, then the classes' statics.
Row instance(std::string_view method, std::vector<Kind> kinds = {}, Body body = nullptr) {
  return {kSdk, method, true, std::move(kinds), body};
}
Row instance(std::string_view method, std::vector<Kind> kinds, Action action) {
  return {kSdk, method, true, std::move(kinds), nullptr, action};
}
Row statics(std::string_view class_name, std::string_view method, std::vector<Kind> kinds, Body body) {
  return {class_name, method, false, std::move(kinds), body};
}
Row statics(std::string_view class_name, std::string_view method, std::vector<Kind> kinds, Action action) {
  return {class_name, method, false, std::move(kinds), nullptr, action};
}

const std::vector<Row>& rows() {
  using P = const Params&;
  using Sdk = SdkStandIn&;
  static const std::vector<Row> table = {
      // The property store and the account.
      instance("getPropStr", {S},
               [](Sdk sdk, P p) {
                 const auto value = sdk.property(p.text(0));
                 return value ? reflect::Value(*value) : reflect::Value();
               }),
      instance("setPropStr", {S, S}, [](Sdk sdk, P p) { sdk.set_property(p.text(0), p.text(1)); }),
      instance("getPropInt", {S, I},
               [](Sdk sdk, P p) { return reflect::Value(sdk.integer_property(p.text(0), p.int32(1))); }),
      instance("setPropInt", {S, I},
               [](Sdk sdk, P p) { sdk.set_property(p.text(0), std::to_string(p.int32(1))); }),
      instance("getUserInfo", {S}, [](Sdk sdk, P p) { return reflect::Value(sdk.user_info(p.text(0))); }),
      instance("setUserInfo", {S, S}, [](Sdk sdk, P p) { sdk.set_user_info(p.text(0), p.text(1)); }),
      instance("cvLogin", {}, [](Sdk sdk, P) { sdk.login(); }),
      instance("cvLogout", {}, [](Sdk sdk, P) { sdk.logout(); }),
      instance("hasLogin", {}, [](Sdk sdk, P) { return reflect::Value(sdk.signed_in()); }),
      instance("isBinded", {S},
               [](Sdk sdk, P p) { return reflect::Value(sdk.signed_in() && p.text(0) == "local"); }),
      instance("getAuthTypeName", {}, [](Sdk, P) { return reflect::Value("local"); }),
      instance("getAuthType", {}, [](Sdk, P) { return reflect::Value(0); }),

      // Channels, ids and features.
      instance("getChannel", {}, [](Sdk sdk, P) { return reflect::Value(sdk.channel()); }),
      instance("cvGetChannelID", {}, [](Sdk sdk, P) { return reflect::Value(sdk.channel()); }),
      instance("getChannelByImsi", {}, [](Sdk sdk, P) { return reflect::Value(sdk.channel()); }),
      instance("getChannelByImsiEx", {}, [](Sdk sdk, P) { return reflect::Value(sdk.channel()); }),
      instance("getAppChannel", {}, [](Sdk sdk, P) { return reflect::Value(sdk.app_channel()); }),
      instance("getFFChannel", {}, [](Sdk sdk, P) { return reflect::Value(sdk.ff_channel()); }),
      instance("getFFChannelByPid", {S}, [](Sdk sdk, P) { return reflect::Value(sdk.ff_channel()); }),
      instance("getPlatform", {}, [](Sdk sdk, P) { return reflect::Value(sdk.platform()); }),
      instance("cvHasPlatform", {S},
               [](Sdk sdk, P p) { return reflect::Value(p.text(0) == sdk.platform()); }),
      instance("getCCTypeByImsi", {},
               [](Sdk, P) { return reflect::Value(Facts::current().text("sdk.cc_type")); }),
      instance("getUdid", {}, [](Sdk sdk, P) { return reflect::Value(sdk.device_id()); }),
      instance("getSDKVersion", {S},
               [](Sdk, P) { return reflect::Value(Facts::current().text("sdk.version", "desktop")); }),
      instance("hasFeature", {S}, [](Sdk sdk, P p) { return reflect::Value(sdk.has_feature(p.text(0))); }),
      instance("cvHasNotification", {},
               [](Sdk, P) { return reflect::Value(Facts::current().flag("sdk.notification")); }),
      // Nothing records the screen here.
      instance("isVQRecording", {}, [](Sdk, P) { return reflect::Value(false); }),
      instance("isVQRecordMic", {}, [](Sdk, P) { return reflect::Value(false); }),
      instance("getVQWindowState", {}, [](Sdk, P) { return reflect::Value(0); }),
      instance("getVQPerformance", {}, [](Sdk, P) { return reflect::Value(0); }),

      // Calls answered later.
      instance("cvOpenExitView", {}, [](Sdk sdk, P) { sdk.open_exit_view(); }),
      instance("cvExtendFunc", {S}, [](Sdk sdk, P) { sdk.extend_function(); }),
      instance("cvIsDarenUpdated", {}, [](Sdk sdk, P) { sdk.answer_empty("OnIsDarenUpdated", false); }),
      instance("cvQueryFriendList", {},
               [](Sdk sdk, P) { sdk.answer_empty("OnQueryFriendList", base::Json::array()); }),
      instance("cvQueryFriendListInGame", {},
               [](Sdk sdk, P) { sdk.answer_empty("OnQueryFriendList", base::Json::array()); }),
      instance("cvQueryAvailablesInvitees", {},
               [](Sdk sdk, P) { sdk.answer_empty("OnQueryAvailablesInvitees", base::Json::array()); }),

      // Calls with nothing to do on a desktop.
      instance("exit"),
      instance("cvOpenManager"),
      instance("cvOpenPauseView"),
      instance("resetCommonProp"),
      instance("cvUpLoadUserInfo"),
      instance("cvDoSdkRealNameRegister"),
      instance("cvGuestBind"),
      instance("cvQueryMyAccount"),
      instance("cvGameLoginSuccess"),
      instance("cvShowDaren"),
      instance("handleOnPause"),
      instance("handleOnResume"),
      instance("cvGetAnnouncementInfo"),
      instance("cvVQStartService"),
      instance("cvVQStopService"),
      instance("cvShowFAQs"),
      instance("cvShowConversation"),
      instance("cvPresentQRCodeScanner"),
      instance("cvOpenNearby"),
      instance("cvDisplayAchievement"),
      instance("cvSwitchAccount"),
      instance("cvMoreGame"),
      instance("cvFlushCustomEvents"),
      instance("cvCloseFlash"),
      instance("cvPrePay"),
      instance("cvVerifyOrder"),
      instance("cvOpenEchoes"),
      instance("setDebugMode", {B}),
      instance("cvSetFloatBtnVisible", {B}),
      instance("cvAntiAddiction", {S}),
      instance("cvApplyFriend", {S}),
      instance("cvUpdateRank", {S, D}),
      instance("cvShowWeb", {S}),
      instance("cvCollectEvent", {S}),
      instance("cvGetNotice", {B}),
      instance("cvvGenericFunctionCall", {S}),
      instance("cvSetUserIdentifier", {S}),
      instance("cvPresentQRCodeScanner", {S, I}),
      instance("cvCallbackFail", {S}),
      instance("cvCallbackSuccess", {S}),
      instance("cvUpdateEvent", {S, I}),
      instance("cvUpdateAchievement", {S, I}),
      instance("cvDisplayLeaderboard", {S}),
      instance("cvOpenWebView", {S}),
      instance("cvShowCompactView", {B}),
      instance("cvTrackCustomEvent", {S, S}),
      instance("cvSendProfile", {S, B}),
      instance("cvVerifyMobile", {I}),
      instance("cvUpdateApi", {S, S}),
      instance("cvScannerQRCode", {S}),
      instance("cvCreateQRCode", {S, I, I, S}),
      instance("cvCreateQRCode", {S, I, I, S, S}),
      instance("cvShowBoard", {S, S, S}),

      // The SDK class's statics.
      statics(kSdk, "setCallbackModule", {S}, [](Sdk sdk, P p) { sdk.set_callback_module(p.text(0)); }),
      statics(kSdk, "cvCheckOrder", {S}, [](Sdk sdk, P p) { sdk.check_order(p.text(0)); }),
      statics(kSdk, "cvConsume", {S}, [](Sdk sdk, P p) { sdk.consume(p.text(0)); }),
      statics(kSdk, "cvQueryRank", {S},
              [](Sdk sdk, P) { sdk.answer_empty("OnQueryRank", base::Json::array()); }),
      statics(kSdk, "cvShare", {S}, [](Sdk sdk, P) { sdk.share(); }),

      // The product registry.
      statics(kOrder, "regProduct", {S},
              [](Sdk sdk, P p) {
                base::Json product = base::parse_json(p.text(0));
                if (!product.is_object() || !product.contains("pid") || !product["pid"].is_string())
                  base::fail(base::FailureKind::Argument,
                             "regProduct needs a product object with a text \"pid\"");
                sdk.register_product(product["pid"].get<std::string>(), product);
              }),
      statics(kOrder, "regProduct", {S, S, F, I},
              [](Sdk sdk, P p) {
                const base::Json product = {{"pid", p.text(0)},
                                            {"productName", p.text(1)},
                                            {"productPrice", p.real(2)},
                                            {"eRatio", p.int32(3)}};
                sdk.register_product(p.text(0), product);
              }),
      statics(kOrder, "hasProduct", {S},
              [](Sdk sdk, P p) { return reflect::Value(sdk.has_product(p.text(0))); }),

      // The plug-in of the client itself.
      statics(kPlugin, "init", {}, [](Sdk sdk, P) { sdk.init(); }),
      statics(kPlugin, "QMTR", {S}, [](Sdk sdk, P p) { sdk.report(p.text(0)); }),
      statics(kPlugin, "getMobileIMEI", {}, [](Sdk sdk, P) { return reflect::Value(sdk.imei()); }),
  };
  return table;
}

Params unbox_all(const Row& row, const Arguments& args) {
  std::vector<Params::Arg> out;
  for (size_t i = 0; i < row.kinds.size(); ++i) {
    const std::string what = std::string(row.method) + " argument " + std::to_string(i + 1);
    switch (row.kinds[i]) {
      case Kind::Text:
        out.emplace_back(unbox<std::string>(args[i], what));
        break;
      case Kind::Bool:
        out.emplace_back(unbox<bool>(args[i], what));
        break;
      case Kind::Int:
        out.emplace_back(unbox<int32_t>(args[i], what));
        break;
      case Kind::Float:
        out.emplace_back(unbox<float>(args[i], what));
        break;
      case Kind::Double:
        out.emplace_back(unbox<double>(args[i], what));
        break;
    }
  }
  return Params(std::move(out));
}

// One of the three classes: its rows of the table, over the state they share.
class StandInClass final : public Plugin {
 public:
  StandInClass(std::string_view class_name, std::shared_ptr<SdkStandIn> sdk)
      : class_name_(class_name), sdk_(std::move(sdk)) {}

  reflect::Value call(std::string_view method, const Arguments& args, bool on_instance) override {
    const Row* named = nullptr;
    for (const Row& row : rows()) {
      if (row.class_name != class_name_ || row.method != method || row.instance != on_instance) continue;
      named = &row;
      if (row.kinds.size() == args.size()) return run(row, args);
    }
    if (!named)
      base::fail(base::FailureKind::NotFound, "the device class {} has no {}method {}", class_name_,
                 on_instance ? "instance " : "", method);
    base::fail(base::FailureKind::Argument, "{}.{} takes no {} arguments", class_name_, method, args.size());
  }

 private:
  reflect::Value run(const Row& row, const Arguments& args) {
    const Params params = unbox_all(row, args);
    if (row.body) return row.body(*sdk_, params);
    if (row.action) {
      row.action(*sdk_, params);
      return {};
    }
    engine::Log::write(engine::LogType::Log,
                       "SDK stand-in: " + std::string(row.method) + " has nothing to do here");
    return {};
  }

  std::string_view class_name_;
  std::shared_ptr<SdkStandIn> sdk_;
};

}  // namespace

void install_sdk_stand_in() {
  auto sdk = std::make_shared<SdkStandIn>();
  for (const std::string_view name : {kSdk, kOrder, kPlugin})
    Gateway::current().install(std::string(name), std::make_shared<StandInClass>(name, sdk));
}

}  // namespace device

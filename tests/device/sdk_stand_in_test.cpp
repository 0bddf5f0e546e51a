// The publisher SDK's desktop stand-in, driven through the gateway as the client drives it: answers
// arrive a frame later as "OnSdkMsgCallback" texts, the settings decide sign-in and payment, wrong
// calls fail, and no secret reaches a file in the clear.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "base/failure.h"
#include "base/file.h"
#include "base/json.h"
#include "base/text.h"
#include "device/facts.h"
#include "device/gateway.h"
#include "device/sdk/sdk_stand_in.h"
#include "engine/scene/world.h"
#include "engine/storage/folders.h"
#include "reflect/builder.h"

namespace {

class SdkListener : public engine::Component {
 public:
  std::vector<std::string> heard;
  void OnSdkMsgCallback(std::string message) { heard.push_back(std::move(message)); }
};

}  // namespace

VUSK_CLASS(SdkListener, engine::Component) {
  type.constructor<>();
  type.method("OnSdkMsgCallback", &Self::OnSdkMsgCallback);
}

namespace {

using device::Arguments;
using device::Gateway;
using reflect::Value;
const std::string kSdk(device::kSdkClass);
const std::string kOrderInfo(device::kOrderInfoClass);
const std::string kPlugin(device::kAndroidPluginClass);

struct SdkStandIn : ::testing::Test {
  engine::World world;
  reflect::Ref<SdkListener> listener = world.create_object("HubSdkManager")->AddComponent<SdkListener>();

  SdkStandIn() {
    device::install_sdk_stand_in();
    // Names the object that answers are sent to. It has to follow each install, as the payment
    // test does for every case, and to match the name of the object created above.
    call(kSdk, "setCallbackModule", {Value("HubSdkManager")});
  }
  ~SdkStandIn() override {
    device::Facts::current().load(base::Json::object());
    device::install_sdk_stand_in();
  }

  static void facts(const base::Json& sdk) { device::Facts::current().load({{"sdk", sdk}}); }
  // Calls the static form of a method, while sdk() below calls the instance form. The gateway
  // keeps them apart: "cvLogin" called through here is NotFound.
  static Value call(const std::string& class_name, const std::string& method, const Arguments& args = {}) {
    return Gateway::current().call(class_name, method, args, false);
  }
  static Value sdk(const std::string& method, const Arguments& args = {}) {
    return Gateway::current().call(kSdk, method, args, true);
  }
  // For properties that are expected to hold text. One that is not set comes back nil, so a check
  // for absence goes through sdk("getPropStr") and is_nil() instead.
  static std::string prop(const std::string& name) { return sdk("getPropStr", {Value(name)}).as_text(); }

  // The one answer of the next frame.
  base::Json answer() {
    // Dropping what was heard before makes the count below cover this frame alone, so a second or
    // a late answer shows up as a failure.
    listener->heard.clear();
    world.frame(0.016);
    EXPECT_EQ(listener->heard.size(), 1u);
    // The EXPECT above does not end the function, and front() on an empty vector is undefined, so
    // an empty object goes back and the caller's own checks report the rest.
    if (listener->heard.empty()) return base::Json::object();
    const base::Json message = base::parse_json(listener->heard.front());
    for (const char* key : {"callbackType", "code", "data"}) EXPECT_TRUE(message.contains(key)) << key;
    return message;
  }

  base::Json order(const std::string& pid) {
    call(kSdk, "cvCheckOrder",
         {Value(R"({"orderId":"","pid":")" + pid +
                R"(","productCurrentPrice":6.0,)"
                R"("productCount":1,"orderDesc":"gems","orderStatus":0})")});
    return answer();
  }
};

TEST_F(SdkStandIn, SignInAnswersAFrameLaterWithASessionTicketInTheStore) {
  EXPECT_FALSE(sdk("hasLogin").as_bool());
  EXPECT_EQ(prop("ZEKRA_JSON"), "{}");  // JSON before any sign-in, as the client reads it
  EXPECT_TRUE(sdk("getPropStr", {Value("UIN")}).is_nil());

  sdk("cvLogin");
  EXPECT_TRUE(listener->heard.empty());  // never within the call
  const base::Json done = answer();
  EXPECT_EQ(done["callbackType"], "OnLoginDone");
  EXPECT_EQ(done["code"], 0);
  EXPECT_TRUE(done["data"].is_string());
  EXPECT_TRUE(sdk("hasLogin").as_bool());

  // The ticket text and the single properties have to describe the same session: accountId is UIN
  // and accessToken is SESSION.
  const base::Json ticket = base::parse_json(prop("ZEKRA_JSON"));
  EXPECT_EQ(ticket["accountId"], prop("UIN"));
  EXPECT_EQ(ticket["ticket"].get<std::string>().size(), 32u);
  EXPECT_EQ(ticket["accessToken"], prop("SESSION"));
  EXPECT_EQ(prop("DEVICE_ID"), sdk("getUdid").as_text());
  EXPECT_FALSE(prop("USR_NAME").empty());

  // Signs in again without a sign-out between. The account id must stay while the ticket changes.
  sdk("cvLogin");  // a new session for the same local account
  answer();
  const base::Json again = base::parse_json(prop("ZEKRA_JSON"));
  EXPECT_EQ(again["accountId"], ticket["accountId"]);
  EXPECT_NE(again["ticket"], ticket["ticket"]);

  sdk("cvLogout");
  const base::Json out = answer();
  EXPECT_EQ(out["callbackType"], "onLogoutDone");
  // Code 0 because somebody was signed in. The same call with nobody signed in answers 1, as the
  // table of answering calls below has it.
  EXPECT_EQ(out["code"], 0);
  EXPECT_FALSE(sdk("hasLogin").as_bool());
  EXPECT_EQ(prop("ZEKRA_JSON"), "{}");
  EXPECT_TRUE(sdk("getPropStr", {Value("SESSION")}).is_nil());
}

TEST_F(SdkStandIn, TheSettingsDecideSignInAndPaymentAndNothingIsPaidUnasked) {
  const struct {
    base::Json sdk;
    // Codes run 0 for done, 1 for failed and 2 for cancelled, for sign-in and order alike.
    int login_code;
    int order_code;
    // 0 is still unpaid, 2 is paid and 3 is failed or cancelled. An unpaid order therefore answers
    // code 0 with status 0: the code alone does not tell that money was paid.
    int order_status;
  } cases[] = {
      {base::Json::object(), 0, 0, 0},  // by default the order stays unpaid
      {{{"order", "unpaid"}}, 0, 0, 0},
      {{{"order", "paid"}}, 0, 0, 2},
      {{{"order", "fail"}}, 0, 1, 3},
      {{{"order", "cancel"}}, 0, 2, 3},
      {{{"order", "Paid"}}, 0, 1, 3},  // a misspelt setting pays nothing
      {{{"login", "ok"}, {"order", "paid"}}, 0, 0, 2},
      {{{"login", "fail"}, {"order", "paid"}}, 1, 1, 3},  // no order before a sign-in
      {{{"login", "cancel"}, {"order", "paid"}}, 2, 1, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(base::dump_json(c.sdk));
    device::install_sdk_stand_in();
    call(kSdk, "setCallbackModule", {Value("HubSdkManager")});
    facts(c.sdk);
    sdk("cvLogin");
    const base::Json login = answer();
    EXPECT_EQ(login["callbackType"], "OnLoginDone");
    EXPECT_EQ(login["code"], c.login_code);
    EXPECT_EQ(sdk("hasLogin").as_bool(), c.login_code == 0);
    // The client parses this property whatever came of the sign-in, so it must be JSON after a
    // failed or cancelled one too.
    EXPECT_NO_THROW(base::parse_json(prop("ZEKRA_JSON")));

    // The order is tried even when the sign-in failed. With {"login": "fail", "order": "paid"} it
    // answers code 1 and status 3, so the missing sign-in outweighs the payment setting.
    const base::Json checked = order("gems_60");
    EXPECT_EQ(checked["callbackType"], "OnOrderCheck");
    EXPECT_EQ(checked["code"], c.order_code);
    const base::Json& data = checked["data"];
    EXPECT_EQ(data["orderStatus"], c.order_status);
    EXPECT_EQ(data["pid"], "gems_60");
    EXPECT_EQ(data["orderDesc"], "gems");
    EXPECT_FALSE(
        data["orderId"].get<std::string>().empty());  // the SDK names an order the client left unnamed
    EXPECT_FALSE(data["sdkOrderId"].get<std::string>().empty());
    EXPECT_TRUE(data["orderErrReason"].is_string());

    // Only a paid order can be confirmed as delivered, and only once.
    const Value consume(base::dump_json(data));
    // With status 2 the first cvConsume passes and the one below is the second, which must fail.
    // With status 0 or 3 the one below is the first and must fail already.
    if (c.order_status == 2) {
      EXPECT_NO_THROW(call(kSdk, "cvConsume", {consume}));
    }
    EXPECT_THROW(call(kSdk, "cvConsume", {consume}), base::Failure);
  }
}

TEST_F(SdkStandIn, EachAnsweringCallGetsTheAnswerTheClientHandles) {
  const struct {
    std::string class_name;
    std::string method;
    // The table mixes static and instance methods, so the loop calls the gateway directly rather
    // than through call() or sdk().
    bool on_instance;
    Arguments args;
    base::Json sdk;
    // The type can change with the outcome: leaving answers "OnExitView", while both a cancel and
    // a failure answer "OnExitViewFailed" and differ only in their code.
    const char* type;
    int code;
  } cases[] = {
      {kPlugin, "init", false, {}, base::Json::object(), "OnFinishInit", 0},
      {kPlugin, "init", false, {}, {{"init", "fail"}}, "OnFinishInit", 1},
      {kSdk, "cvOpenExitView", true, {}, base::Json::object(), "OnExitView", 0},
      {kSdk, "cvOpenExitView", true, {}, {{"exit", "cancel"}}, "OnExitViewFailed", 2},
      {kSdk, "cvOpenExitView", true, {}, {{"exit", "fail"}}, "OnExitViewFailed", 1},
      {kSdk, "cvLogout", true, {}, base::Json::object(), "onLogoutDone", 1},  // nobody signed in
      {kSdk, "cvShare", false, {Value("{}")}, base::Json::object(), "OnShare", 1},
      {kSdk, "cvShare", false, {Value("{}")}, {{"share", "ok"}}, "OnShare", 0},
      {kSdk, "cvExtendFunc", true, {Value("{}")}, base::Json::object(), "OnExtendFuncCall", 1},
      {kSdk, "cvQueryRank", false, {Value("{}")}, base::Json::object(), "OnQueryRank", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method + " " + base::dump_json(c.sdk));
    facts(c.sdk);
    Gateway::current().call(c.class_name, c.method, c.args, c.on_instance);
    const base::Json message = answer();
    EXPECT_EQ(message["callbackType"], c.type);
    EXPECT_EQ(message["code"], c.code);
  }
}

TEST_F(SdkStandIn, UnknownMethodsAndWrongArgumentsFail) {
  const struct {
    std::string class_name;
    std::string method;
    bool on_instance;
    Arguments args;
    // NotFound means that the class has no such method in the form asked for. Argument means that
    // the method is there but the count, type or content of its arguments is wrong: "3" is not
    // taken for a number, 1 not for a bool, 2.5 not for an integer, and "[1]" is JSON but no
    // object.
    base::FailureKind kind;
  } cases[] = {
      {kSdk, "cvTeleport", true, {}, base::FailureKind::NotFound},
      {kSdk, "cvLogin", false, {}, base::FailureKind::NotFound},  // an instance method, called as a static
      {kSdk, "cvCheckOrder", true, {Value("{}")}, base::FailureKind::NotFound},
      {kOrderInfo, "cvLogin", false, {}, base::FailureKind::NotFound},
      {kSdk, "setPropInt", true, {Value("level"), Value("3")}, base::FailureKind::Argument},
      {kSdk, "setDebugMode", true, {Value(1)}, base::FailureKind::Argument},
      {kSdk, "getPropInt", true, {Value("level"), Value(2.5)}, base::FailureKind::Argument},
      {kSdk, "getPropStr", true, {}, base::FailureKind::Argument},
      {kSdk, "cvCreateQRCode", true, {Value("x"), Value(1), Value(1)}, base::FailureKind::Argument},
      {kSdk, "cvCheckOrder", false, {Value(5)}, base::FailureKind::Argument},
      {kSdk, "cvCheckOrder", false, {Value("not json")}, base::FailureKind::Argument},
      {kSdk, "cvCheckOrder", false, {Value("[1]")}, base::FailureKind::Argument},
      {kOrderInfo,
       "regProduct",
       false,
       {Value("p"), Value("n"), Value("6"), Value(1)},
       base::FailureKind::Argument},
      {kPlugin, "QMTR", false, {Value(true)}, base::FailureKind::Argument},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.class_name + "." + c.method);
    // A plain try block instead of EXPECT_THROW, because the kind inside the failure has to be
    // compared as well.
    try {
      Gateway::current().call(c.class_name, c.method, c.args, c.on_instance);
      ADD_FAILURE() << "no failure";
    } catch (const base::Failure& failure) {
      EXPECT_EQ(failure.kind(), c.kind) << failure.what();
    }
  }
  // One frame after all the rows is enough: an answer queued by any refused call would be
  // delivered here.
  world.frame(0.016);
  EXPECT_TRUE(listener->heard.empty());  // a refused call answers nothing

  // Both forms of the overloaded calls are there.
  EXPECT_NO_THROW(sdk("cvCreateQRCode", {Value("x"), Value(64), Value(64), Value("qr.png")}));
  // The longer form adds a logo file after the picture's path. Three arguments, as in the table
  // above, fit neither form.
  EXPECT_NO_THROW(
      sdk("cvCreateQRCode", {Value("x"), Value(64), Value(64), Value("qr.png"), Value("logo.png")}));
  EXPECT_NO_THROW(sdk("cvPresentQRCodeScanner"));
  EXPECT_NO_THROW(sdk("cvPresentQRCodeScanner", {Value("extra"), Value(7)}));
}

TEST_F(SdkStandIn, KeepsPropertiesProductsAndTheFactsItIsGiven) {
  sdk("setPropInt", {Value("USERINFO_AID"), Value(42)});
  sdk("setPropStr", {Value("nick"), Value("Ann")});
  sdk("setUserInfo", {Value("roleId"), Value("r1")});
  EXPECT_EQ(sdk("getPropInt", {Value("USERINFO_AID"), Value(-1)}).as_int(), 42);
  // "nick" is set, but as text, so the caller's default comes back just as it does for a missing
  // name.
  EXPECT_EQ(sdk("getPropInt", {Value("nick"), Value(-1)}).as_int(), -1);  // not a number
  EXPECT_EQ(sdk("getPropInt", {Value("missing"), Value(7)}).as_int(), 7);
  EXPECT_EQ(prop("nick"), "Ann");
  EXPECT_EQ(sdk("getUserInfo", {Value("roleId")}).as_text(), "r1");

  EXPECT_FALSE(call(kOrderInfo, "hasProduct", {Value("gems_60")}).as_bool());
  // A product can be registered from four separate arguments or, as in the next call, from one
  // JSON text whose "pid" names it. hasProduct must find both.
  call(kOrderInfo, "regProduct", {Value("gems_60"), Value("Gems"), Value(6.0f), Value(10)});
  call(kOrderInfo, "regProduct", {Value(R"({"pid":"gems_300","productName":"Gems","sdkPids":{}})")});
  EXPECT_TRUE(call(kOrderInfo, "hasProduct", {Value("gems_60")}).as_bool());
  EXPECT_TRUE(call(kOrderInfo, "hasProduct", {Value("gems_300")}).as_bool());

  const std::string generated = sdk("getUdid").as_text();
  EXPECT_EQ(generated.size(), 32u);
  EXPECT_EQ(sdk("getUdid").as_text(), generated);  // stable
  EXPECT_EQ(call(kPlugin, "getMobileIMEI").as_text(), generated);
  EXPECT_FALSE(sdk("hasFeature", {Value("FEATURE_EXIT_VIEW")}).as_bool());

  facts({{"channel", "store_a"},
         {"app_channel", "store_a_app"},
         {"platform", "android"},
         {"udid", "u-1"},
         {"imei", "860000000000001"},
         {"features", {"FEATURE_EXIT_VIEW"}}});
  EXPECT_EQ(sdk("getChannel").as_text(), "store_a");
  EXPECT_EQ(sdk("getFFChannel").as_text(), "store_a");
  EXPECT_EQ(sdk("getAppChannel").as_text(), "store_a_app");
  EXPECT_EQ(sdk("getPlatform").as_text(), "android");
  EXPECT_TRUE(sdk("cvHasPlatform", {Value("android")}).as_bool());
  EXPECT_EQ(sdk("getUdid").as_text(), "u-1");
  EXPECT_EQ(call(kPlugin, "getMobileIMEI").as_text(), "860000000000001");
  EXPECT_TRUE(sdk("hasFeature", {Value("FEATURE_EXIT_VIEW")}).as_bool());
}

TEST_F(SdkStandIn, ReportsReachTheFileOneLineEachAndNoSecretInTheClear) {
  sdk("cvLogin");
  answer();
  const std::string token = prop("SESSION");
  const auto ticket = base::parse_json(prop("ZEKRA_JSON"))["ticket"].get<std::string>();
  // The reports file may already hold lines from earlier tests. Its text is kept so that only what
  // this test adds is looked at.
  const std::string before = base::file_exists(device::SdkStandIn::reports_path())
                                 ? base::read_file_text(device::SdkStandIn::reports_path())
                                 : std::string();

  // The token sits under a key of its own, so the whole value becomes "***" while "type" and
  // "level" stay as they were.
  call(kPlugin, "QMTR", {Value(R"({"type": "Activation", "access_token": ")" + token + R"(", "level": 3})")});
  // The harder case: the ticket's JSON is itself a text inside the report, so its quotes are
  // escaped and its keys are not keys of the outer object.
  const base::Json quoted = {{"type", "PlayFab"}, {"zekra", prop("ZEKRA_JSON")}};  // JSON inside a text
  call(kPlugin, "QMTR", {Value(base::dump_json(quoted))});
  call(kPlugin, "QMTR", {Value("not json, ticket=" + ticket)});

  // Cutting off the old length works because reports are appended. A file written anew would lose
  // or garble the lines.
  const std::string added = base::read_file_text(device::SdkStandIn::reports_path()).substr(before.size());
  const auto lines = base::split(added, "\n");
  // Each report ends with a line break, so three reports split into three lines and an empty last
  // piece.
  ASSERT_EQ(lines.size(), 4u);  // three lines and the end
  const base::Json first = base::parse_json(lines[0]);
  EXPECT_EQ(first["type"], "Activation");
  EXPECT_EQ(first["access_token"], "***");
  EXPECT_EQ(first["level"], 3);
  // A report that is not JSON is written as a JSON string, which keeps every line of the file
  // parseable, and the value after "ticket=" is masked there too.
  EXPECT_EQ(base::parse_json(lines[2]).get<std::string>(), "not json, ticket=***");

  // Nothing the stand-in wrote holds the session in the clear.
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(engine::Folders::current().persistent())) {
    if (!entry.is_regular_file()) continue;
    const std::string text = base::read_file_text(entry.path());
    // Searches for the real values of this session, so a secret kept in any other file of the
    // folder, or under a key no one thought of, is found as well.
    EXPECT_EQ(text.find(token), std::string::npos) << entry.path();
    EXPECT_EQ(text.find(ticket), std::string::npos) << entry.path();
  }
}

}  // namespace

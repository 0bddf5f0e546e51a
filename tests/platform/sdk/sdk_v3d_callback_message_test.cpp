// The SDK's answers: messages that the test plug-in sends through the gateway reach the scripts'
// callbacks with the arguments they expect; malformed ones are logged and call nothing; the exit
// answer quits; the two verification steps over loopback HTTP; no secret reaches the log.
#include <nlohmann/json.hpp>

#include "base/base64.h"
#include "base/bytes.h"
#include "base/json.h"
#include "engine/app/application.h"
#include "host/settings/settings.h"
#include "platform/sdk/cv_order_info.h"
#include "sdk_fixture.h"
#include "support/http_server.h"

namespace sdk_test {
namespace {

using device::Arguments;
using device::Gateway;

/// Every callback the receiver may call, each appending "name|arg|arg..." to `heard`.
constexpr const char* kListeners = R"(
  heard = {}
  local N = Host.LumoManager.notifyCallback
  for _, name in ipairs({"hubsdkCallback", "onFinishInit", "onLoginDone", "onLogOutDone", "OnOrderCheck",
                         "onProtocolFinish", "onExtendFuncCall", "onShareCall"}) do
    N[name] = function(...)
      local parts = {name}
      for _, v in ipairs({...}) do parts[#parts + 1] = tostring(v) end
      heard[#heard + 1] = table.concat(parts, "|")
    end
  end
)";

struct Answers : Sdk {
  reflect::Ref<engine::SceneObject> object = holder();
  Answers() { run(kListeners); }
  std::vector<std::string> heard() {
    std::vector<std::string> out;
    const auto n = run("return #heard").at(0).as_int();
    for (int64_t i = 1; i <= n; ++i)
      out.push_back(run("return heard[" + std::to_string(i) + "]").at(0).as_text());
    run("heard = {}");
    return out;
  }
  void deliver(const std::string& method, const std::string& message) {
    Gateway::answer("HubSdkManager", method, message);
    frame();
  }
};

TEST_F(Answers, AScriptSignsInAndPlacesAnOrderAndHearsBothAnswers) {
  sdk.props["ZEKRA_JSON"] = R"({ "uid": 5, "ticket": "t-1" })";
  sdk.sdk().on_instance("cvLogin", [](const Arguments&) {
    Gateway::answer("HubSdkManager", "OnSdkMsgCallback",
                    R"({"callbackType":"OnLoginDone","code":0,"data":"signed in"})");
    return reflect::Value();
  });
  std::string placed;
  sdk.sdk().on("cvCheckOrder", [&](const Arguments& a) {
    placed = a.at(0).as_text();
    base::Json order = base::parse_json(placed);
    order["orderId"] = "o-77";
    order["orderStatus"] = 2;
    base::Json answer = {{"callbackType", "OnOrderCheck"}, {"code", 0}, {"data", order}};
    Gateway::answer("HubSdkManager", "OnSdkMsgCallback", base::dump_json(answer));
    return reflect::Value();
  });

  run("Host.CvHubSdk.Vello3d.SdkV3d.cvLogin()");
  EXPECT_TRUE(heard().empty());  // answers come at the next frame
  frame();
  EXPECT_EQ(heard(),
            std::vector<std::string>{R"(onLoginDone|0|{"uid":5,"ticket":"t-1"}|)"
                                     R"({"callbackType":"OnLoginDone","code":0,"data":"signed in"})"});

  run(R"(Host.HubSdkManager.checkOrder("coins.10", "10 coins", "ext-1"))");
  EXPECT_EQ(base::parse_json(placed)["pid"], "coins.10");
  EXPECT_EQ(base::parse_json(placed)["jfExtInfo"], "ext-1");
  frame();
  const auto got = heard();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_TRUE(got[0].starts_with("OnOrderCheck|0|o-77|2|{\"callbackType\":\"OnOrderCheck\"")) << got[0];
  EXPECT_EQ(logged("CallbackMessage - OnOrderCheck: code=0 order=o-77 status=OS_SDK_CHECK_OK"), 1u);
  EXPECT_EQ(logged("pay successfully"), 1u);
}

TEST_F(Answers, EachCallbackTypeReachesItsOwnSlot) {
  const struct {
    std::string message;
    std::string heard;  // empty: no callback
    std::string line;
  } cases[] = {
      {R"({"callbackType":"onLogoutDone","code":3,"data":"bye"})", "onLogOutDone|3|bye|",
       "OnLogoutDone: code=3, msg=bye"},
      {R"({"callbackType":"OnLogoutDone","code":3,"data":"bye"})", "", ""},
      {R"({"callbackType":"OnFinishInit","code":0,"data":"ok"})", "onFinishInit|0|ok|",
       "OnFinishInit: code=0, msg=ok"},
      {R"({"callbackType":"OnShare","code":1,"data":{"x":1}})", "onShareCall|1|", "OnShare: code=1, msg={"},
      {R"({"callbackType":"OnExtendFuncCall","code":0,"data":"r"})", "onExtendFuncCall|0|r|",
       "CallbackMessage - OnExtendFuncCall: code=0, msg=r"},
      {R"({"callbackType":"OnProtocolFinish","code":0,"data":{"a":[1,2]}})",
       R"(onProtocolFinish|0|{"a":[1,2]}|)",
       R"(CallbackMessage - OnProtocolFinish: code=0, msg={"a":[1,2]})"},
      {R"({"callbackType":"OnContinue","code":2,"data":"go"})", "",
       "CallbackMessage - OnContinue: code=2, msg=go"},
      {R"({"callbackType":"OnLeaveSdk","code":1,"data":"left"})", "",
       "CallbackMessage - OnLeaveSdk: code=1, msg=left"},
      {R"({"callbackType":"OnFailure","code":0,"data":{"code":9,"message":"no"}})", "",
       "CallbackMessage - OnFailure: code=9, message=no"},
      {R"({"callbackType":"OnIsDarenUpdated","code":0,"data":true})", "",
       "OnIsDarenUpdated: code=0, msg=True"},
      {R"({"callbackType":"OnSuccess","code":0,"data":{"code":7,"message":"m"}})", "",
       "OnSuccess: code=7, message=m"},
      {R"({"callbackType":"OnQueryRank","code":0,"data":[1]})", "", ""},
      {R"({"callbackType":"OnApplyFriend","code":0,"data":"f"})", "", ""},
      {R"({"callbackType":"OnQueryMyAccount","code":0,"data":null})", "", ""},
      {R"({"callbackType":"OnOrderCheck","code":4,"data":{"orderId":"o2","sdkOrderId":"","pid":"p","orderDesc":"",)"
       R"("orderErrReason":"","productCurrentPrice":1,"productCount":1,"orderStatus":3}})",
       "OnOrderCheck|4|o2|3|", "pay fail"},
  };
  for (const auto& c : cases) {
    const size_t before = log.entries().size();
    deliver("OnSdkMsgCallback", c.message);
    const auto got = heard();
    if (c.heard.empty()) {
      EXPECT_TRUE(got.empty()) << c.message;
    } else {
      ASSERT_EQ(got.size(), 1u) << c.message;
      EXPECT_EQ(got[0], c.heard + c.message);  // the whole message comes last
    }
    if (!c.line.empty()) {
      EXPECT_EQ(logged(c.line), 1u) << c.line;
    }
    if (c.heard.empty() && c.line.empty()) {
      EXPECT_EQ(log.entries().size() - before, 1u) << c.message;  // the received line only
    }
  }
  // The raw road is not parsed.
  deliver("OnHubsdkCallback", "not json at all");
  EXPECT_EQ(heard(), std::vector<std::string>{"hubsdkCallback|not json at all"});
}

TEST_F(Answers, MalformedMessagesAreLoggedAndCallNothing) {
  sdk.props["ZEKRA_JSON"] = "no ticket";
  const char* cases[] = {
      "not json",
      "[1,2]",
      R"({"code":0,"data":"x"})",
      R"({"callbackType":"OnFinishInit","data":"x"})",
      R"({"callbackType":"OnFinishInit","code":"0","data":"x"})",
      R"({"callbackType":"OnFinishInit","code":0})",
      R"({"callbackType":"OnFinishInit","code":0,"data":5})",
      R"({"callbackType":"OnOrderCheck","code":0,"data":{"pid":"p"}})",
      R"({"callbackType":"OnLoginDone","code":0,"data":"x"})",  // the ticket is not JSON
  };
  for (const char* message : cases) {
    const size_t errors = logged(engine::LogType::Exception);
    deliver("OnSdkMsgCallback", message);
    EXPECT_EQ(logged(engine::LogType::Exception), errors + 1) << message;
    EXPECT_TRUE(heard().empty()) << message;
  }
  EXPECT_EQ(logged("CallbackMessage - OnOrderCheck"), 0u);  // an unreadable order ends before its lines
}

TEST_F(Answers, TheExitAnswerTellsTheSdkAndQuits) {
  engine::Application application;
  engine::Current<engine::Application>::Scope scope(application);
  deliver("OnSdkMsgCallback", R"({"callbackType":"OnExitView","code":-3,"data":""})");
  EXPECT_EQ(sdk.calls.back(), "exit()");
  EXPECT_TRUE(application.is_quitting());
  EXPECT_EQ(application.exit_code(), 0);
}

TEST_F(Answers, NotificationsLogTwiceAndReadTheAccount) {
  sdk.props = {{"UIN", "1001"}, {"USR_NAME", "ann"}};
  deliver("CV_NOTIFICATION_CLOSE_PAUSEVIEW", "");
  deliver("CV_NOTIFICATION_LOGIN", "");
  EXPECT_EQ(logged("CV_NOTIFICATION_CLOSE_PAUSEVIEWR"), 2u);
  EXPECT_EQ(logged("CV_NOTIFICATION_LOGIN\nUID:1001\nUserName:ann\n"), 1u);
}

/// The two verification services on loopback, with the settings that name them.
struct Verification : Answers {
  test_support::HttpServer server;
  std::string session_answer = R"({"code":200,"aid":77,"username":"ann@zone@host"})";
  std::string order_answer = R"({"ret":"1"})";
  httplib::Params form;
  std::string session_sent;

  Verification() {
    Settings::current().load_text(
        base::dump_json(base::Json{{"sdk",
                                    {{"verify",
                                      {{"session_host", server.url("/")},
                                       {"order_result_host", server.url("")},
                                       {"account_domain_suffix", ".accounts.test"}}}}}}));
    server.routes().Post("/dm0/gb/zekra",
                         [this](const httplib::Request& request, httplib::Response& response) {
                           session_sent = request.body;
                           response.set_content(session_answer, "application/json");
                         });
    server.routes().Post("/mp/vorl_result",
                         [this](const httplib::Request& request, httplib::Response& response) {
                           form = request.params;
                           response.set_content(order_answer, "application/json");
                         });
    sdk.props = {{"ZEKRA_JSON", R"({"ticket":"t-9"})"}, {"UIN", "1001"}, {"SESSION", "sess-5"}};
    LumoManager::m_LuaEnv->state().set_global(
        "recv", reflect::Value(reflect::Ref<reflect::Object>(
                    object->GetComponent<CvHubSdk::Vello3d::SdkV3dCallbackMessage>())));
  }
  ~Verification() override { Settings::current().load_text("{}"); }
  /// Frames until the step has ended.
  void finish(const std::string& start) {
    run("step = " + start);
    for (int i = 0; i < 2000 && !run("return step.done").at(0).as_bool(); ++i) frame(0.01);
    ASSERT_TRUE(run("return step.done").at(0).as_bool());
  }
};

TEST_F(Verification, TheSessionCheckStoresTheAccountOnlyForAUserNameWithAnAt) {
  finish("recv:StartCoroutine(recv:validateAccessTokenUsingOauthCodeGAS())");
  EXPECT_EQ(session_sent, R"({"ticket":"t-9","ip":"127.0.0.1","hostid":60})");
  EXPECT_EQ(sdk.int_props.at("USERINFO_AID"), 77);
  EXPECT_EQ(sdk.props.at("UIN"), "ann@zone");
  EXPECT_EQ(logged("jfLogin OK!"), 1u);

  const struct {
    std::string answer;
    std::string line;
  } refused[] = {
      {R"({"code":200,"aid":78,"username":"bob"})", "the user name has no \"@\""},
      {R"({"code":400,"subcode":1})", "code 400: invalid param"},
      {R"({"code":401})", "code 401: auth fail"},
      {"<html>", ":parse code error"},
  };
  for (const auto& r : refused) {
    session_answer = r.answer;
    sdk.int_props.clear();
    finish("recv:StartCoroutine(recv:validateAccessTokenUsingOauthCodeGAS())");
    EXPECT_TRUE(sdk.int_props.empty()) << r.answer;
    EXPECT_EQ(sdk.props.at("UIN"), "ann@zone") << r.answer;
    EXPECT_GE(logged(r.line), 1u) << r.line;
  }
}

TEST_F(Verification, TheOrderReportCarriesTheAccountAndTheOrder) {
  sdk.sdk().on_instance("getPlatform", [](const Arguments&) { return reflect::Value(std::string("ios")); });
  sdk.channel = "app_store";
  run(R"(
    order = Host.CvHubSdk.Vello3d.CvOrderInfo()
    order.orderId, order.productId, order.productCount, order.productCurrentPrice = "o-1", "gems", 3, 6.5
    order.transactionReceipt = "rcpt+/=="
  )");
  finish("recv:StartCoroutine(recv:validateVorlResult(order))");
  const auto field = [&](const char* name) {
    const auto found = form.find(name);
    return found == form.end() ? std::string("<none>") : found->second;
  };
  EXPECT_EQ(field("username"), "1001@ios.app_store.accounts.test");
  EXPECT_EQ(field("app_channel"), "app_store_appchannel");
  EXPECT_EQ(field("devname"), "iphone");
  EXPECT_EQ(field("ordermoney"), "6.5");
  EXPECT_EQ(field("amount"), "30");
  EXPECT_EQ(field("sessionid"), "sess-5");
  EXPECT_EQ(field("receipt-data"), "rcpt+/==");
  EXPECT_EQ(logged("jfOrder OK!"), 1u);
  EXPECT_EQ(logged("sessionid"), 0u);
  EXPECT_EQ(logged("rcpt+/=="), 0u);

  order_answer = R"({"ret":0})";
  finish("recv:StartCoroutine(recv:validateVorlResult(order))");
  EXPECT_EQ(logged("jfOrder fail!"), 1u);
}

TEST_F(Verification, NoSecretOfASignInOrAnOrderStandsInTheLog) {
  const std::string token = "tok-SECRET-1";
  const std::string inner = base::dump_json(base::Json{{"token", {{"access_token", token}}}});
  session_answer = base::dump_json(base::Json{{"code", 200},
                                              {"aid", 5},
                                              {"username", "ann@h"},
                                              {"message", base::base64_encode(base::as_bytes(inner))}});
  sdk.channel = "coolpad_sdk";
  sdk.props["ZEKRA_JSON"] = R"({"ticket":"tkt-SECRET-2","session":"ses-SECRET-3"})";
  sdk.props["SESSION"] = "ses-SECRET-3";
  sdk.sdk().on_instance("getPlatform", [](const Arguments&) { return reflect::Value(std::string("ios")); });
  sdk.sdk().on("cvCheckOrder", [](const Arguments& a) {
    base::Json answer = {
        {"callbackType", "OnOrderCheck"}, {"code", 0}, {"data", base::parse_json(a.at(0).as_text())}};
    Gateway::answer("HubSdkManager", "OnSdkMsgCallback", base::dump_json(answer));
    return reflect::Value();
  });

  deliver("OnSdkMsgCallback",
          R"({"callbackType":"OnLoginDone","code":0,"data":"{\"access_token\":\"acc-SECRET-4\"}"})");
  run(R"(
    order = Host.CvHubSdk.Vello3d.CvOrderInfo()
    order.orderId, order.signature, order.transactionReceipt = "o-1", "sig-SECRET-5", "rcp-SECRET-6"
    Host.CvHubSdk.Vello3d.SdkV3d.cvCheckOrder(order)
  )");
  frame();
  finish("recv:StartCoroutine(recv:validateAccessTokenUsingOauthCodeGAS())");
  sdk.channel = "app_store";
  finish("recv:StartCoroutine(recv:validateVorlResult(order))");

  // The scripts and the SDK still got the exact texts.
  EXPECT_EQ(sdk.props.at("SESSION"), token);
  const auto got = heard();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_NE(got[0].find("tkt-SECRET-2"), std::string::npos);
  EXPECT_NE(got[1].find("sig-SECRET-5"), std::string::npos);
  EXPECT_GT(log.entries().size(), 20u);
  for (const auto& e : log.entries()) EXPECT_EQ(e.text.find("SECRET"), std::string::npos) << e.text;
}

}  // namespace
}  // namespace sdk_test

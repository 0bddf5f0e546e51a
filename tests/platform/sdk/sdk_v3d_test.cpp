// The SDK facade from Lua: every call reaches the SDK's device classes by its own name with its
// arguments boxed in order, failures come back as script errors; the records' JSON forms and the
// product registry.
#include <nlohmann/json.hpp>

#include "base/failure.h"
#include "base/json.h"
#include "engine/app/application.h"
#include "host/logging/d.h"
#include "platform/sdk/cv_order_info.h"
#include "platform/sdk/sdk_records.h"
#include "sdk_fixture.h"

namespace sdk_test {
namespace {

using device::Gateway;
using test_support::SdkPlugins;

/// "Class.method[:instance](kinds and values)" of a call as the gateway saw it.
std::string seen(const Gateway::Call& call) {
  // Keeps what follows the last dot. A name without a dot stays whole, because npos + 1 wraps to
  // 0. The colon is added for instance calls only, so "SdkV3d.cvLogin:()" went to an object and
  // "SdkV3d.cvShare(s:{})" to the class.
  std::string out = call.class_name.substr(call.class_name.rfind('.') + 1) + "." + call.method +
                    (call.on_instance ? ":" : "") + "(";
  for (size_t i = 0; i < call.args.size(); ++i) {
    const auto& a = call.args[i];
    using Kind = reflect::Value::Kind;
    out += i ? "," : "";
    // The prefix keeps values apart that would print alike: the text "42" becomes s:42 and the
    // integer 42 becomes i:42. Whatever is not text, bool or integer falls through to n:, so 2.5
    // is written n:2.5.
    out += a.kind() == Kind::Text      ? "s:" + a.as_text()
           : a.kind() == Kind::Bool    ? std::string(a.as_bool() ? "b:true" : "b:false")
           : a.kind() == Kind::Integer ? "i:" + std::to_string(a.as_int())
                                       : "n:" + D::text_of(a);
  }
  return out + ")";
}

// Records the gateway's calls as strings while a test runs, and leaves the facade class in the Lua
// global SDK, where later chunks can reach it.
struct SdkFacade : Sdk {
  std::vector<std::string> calls;
  SdkFacade() {
    // The recorder captures this and writes into calls, while the gateway belongs to someone else.
    // It must therefore not stay installed longer than the fixture lives.
    Gateway::current().set_recorder([this](const Gateway::Call& c) { calls.push_back(seen(c)); });
    run("SDK = Host.CvHubSdk.Vello3d.SdkV3d");
  }
  // An empty recorder takes the place of the capturing one before calls is destroyed, so a later
  // gateway call cannot write into a dead vector.
  ~SdkFacade() override { Gateway::current().set_recorder({}); }
};

TEST_F(SdkFacade, EachOperationMakesOneCallByItsOwnNameWithItsArgumentsInOrder) {
  // Pairs a Lua chunk with the one call it must cause. The target can differ from the Lua name:
  // cvQMTR arrives as QMTR on AndroidPlugin, and init goes there as well. An omitted logo is left
  // out of the argument list rather than passed as a null, so cvCreateQRCode arrives with four or
  // five arguments.
  const struct {
    const char* lua;
    const char* call;
  } cases[] = {
      {"SDK.cvLogin()", "SdkV3d.cvLogin:()"},
      {"SDK.setPropStr('UIN', '42')", "SdkV3d.setPropStr:(s:UIN,s:42)"},
      {"SDK.cvSetFloatBtnVisible(false)", "SdkV3d.cvSetFloatBtnVisible:(b:false)"},
      {"SDK.cvUpdateRank('score', 2.5)", "SdkV3d.cvUpdateRank:(s:score,n:2.5)"},
      {"SDK.cvPresentQRCodeScanner()", "SdkV3d.cvPresentQRCodeScanner:()"},
      {"SDK.cvCreateQRCode('x', 64, 32, 'q.png')", "SdkV3d.cvCreateQRCode:(s:x,i:64,i:32,s:q.png)"},
      {"SDK.cvCreateQRCode('x', 64, 32, 'q.png', 'logo.png')",
       "SdkV3d.cvCreateQRCode:(s:x,i:64,i:32,s:q.png,s:logo.png)"},
      {"SDK.setCallbackModule('HubSdkManager')", "SdkV3d.setCallbackModule(s:HubSdkManager)"},
      {"SDK.cvShare('{}')", "SdkV3d.cvShare(s:{})"},
      {"SDK.init()", "AndroidPlugin.init()"},
      {"SDK.cvQMTR('{\"a\":1}')", "AndroidPlugin.QMTR(s:{\"a\":1})"},
      {"return SDK.getMobileIMEI()", "AndroidPlugin.getMobileIMEI()"},
  };
  for (const auto& c : cases) {
    // Emptied per row, so that the size check counts this row's calls alone. The ASSERT then
    // guards the access to calls[0].
    calls.clear();
    run(c.lua);
    ASSERT_EQ(calls.size(), 1u) << c.lua;
    EXPECT_EQ(calls[0], c.call) << c.lua;
  }

  calls.clear();
  // Seeds the device side for the queries below. LEVEL is not set here, so getPropInt has to
  // answer with the default 7 that the script passes along.
  sdk.props["UIN"] = "1001";
  sdk.features = {"FEATURE_EXIT_VIEW"};
  const auto results = run(R"(return SDK.getPropStr("UIN"), SDK.hasFeature("FEATURE_EXIT_VIEW"),
                                     SDK.getPropInt("LEVEL", 7), SDK.getUdid(), #SDK.getCheckedOrders())");
  EXPECT_EQ(results.at(0).as_text(), "1001");
  EXPECT_TRUE(results.at(1).as_bool());
  EXPECT_EQ(results.at(2).as_int(), 7);
  EXPECT_EQ(results.at(3).as_text(), "udid-7");
  EXPECT_EQ(results.at(4).as_int(), 0);
  EXPECT_EQ(calls.size(), 4u);  // the checked orders never reach the SDK
  // The log covers the whole test and is not emptied with calls: the getPropStr line comes from
  // the queries just above, the getMobileIMEI line from the last row of the table.
  EXPECT_EQ(logged("callSdkApiReturnString Vello3D getPropStr calling..."), 1u);
  EXPECT_EQ(logged("callAndroidPluginApiReturnString Vello3D getMobileIMEI calling..."), 1u);
}

TEST_F(SdkFacade, AMissingSdkMethodIsAScriptErrorAfterTheLogLine) {
  // pcall turns the failure into two values, false and the error. tostring makes the error text
  // whatever Lua type it was raised as.
  const auto result = run(R"(local ok, err = pcall(SDK.cvOpenEchoes) return ok, tostring(err))");
  EXPECT_FALSE(result.at(0).as_bool());
  EXPECT_NE(result.at(1).as_text().find("has no instance method cvOpenEchoes"), std::string::npos)
      << result.at(1).as_text();
  // The log line is there although the call failed, so it is written before the method is looked
  // up.
  EXPECT_EQ(logged("callSdkApi Vello3D cvOpenEchoes calling..."), 1u);

  // A typed result of another kind fails too; there is no default.
  sdk.sdk().on_instance("getPropStr", [](const device::Arguments&) { return reflect::Value(5); });
  // getPropStr now answers with the integer 5, which is neither converted to "5" nor replaced by a
  // default: the script gets an error.
  EXPECT_FALSE(run("return pcall(SDK.getPropStr, 'UIN')").at(0).as_bool());
}

TEST_F(SdkFacade, ProductsRegisterHereOnceAndWithTheSdk) {
  // Four registrations, of which two must reach the SDK. The names are Lua globals on purpose,
  // since first, bare and Order are used again by a later chunk and locals would end with this
  // one.
  run(R"(
    Order = Host.CvHubSdk.Vello3d.CvOrderInfo
    SDK.regProduct("coins.10", "Coins", 0.5, 10)
    first = pcall(Order.regProduct, "coins.10", "Again", 1.5, 1)
    Order.regProduct("gems.5", "Gems", 4.5, 2, {google = "g5"})
    bare = pcall(Order.regProduct, "gems.6", "Gems", 1, 1, nil)
  )");
  ASSERT_EQ(calls.size(), 2u);
  // SDK.regProduct sends its four values one by one, the price as a number and the ratio as an
  // integer. Order.regProduct sends one text that holds the whole record as JSON.
  EXPECT_EQ(calls[0], "OrderInfo.regProduct(s:coins.10,s:Coins,n:0.5,i:10)");
  EXPECT_EQ(calls[1],
            R"(OrderInfo.regProduct(s:{"pid":"gems.5","productName":"Gems","productPrice":4.5,"eRatio":2,)"
            R"("sdkPids":{"google":"g5"}}))");
  // gems.6 is looked up although its registration raised an error. The record is stored before the
  // failure, so a failed pcall does not mean that the product is unknown.
  const auto r = run(R"(
    local p, q, r = Order.getProduct("coins.10"), Order.getProduct("gems.5"), Order.getProduct("gems.6")
    return first, bare, p.name, p.sdkPids == nil, q.sdkPids.google, r ~= nil, Order.getProduct("none") == nil,
           Order.hasProduct("coins.10"))");
  EXPECT_FALSE(r.at(0).as_bool());  // the second registration fails before the SDK is told
  EXPECT_FALSE(r.at(1).as_bool());  // without sdkPids: registered here, never sent
  EXPECT_EQ(r.at(2).as_text(), "Coins");
  EXPECT_TRUE(r.at(3).as_bool());
  EXPECT_EQ(r.at(4).as_text(), "g5");
  EXPECT_TRUE(r.at(5).as_bool());
  EXPECT_TRUE(r.at(6).as_bool());
  EXPECT_TRUE(r.at(7).as_bool());
  EXPECT_EQ(calls.back(), "OrderInfo.hasProduct(s:coins.10)");  // asked although registered here
}

using CvHubSdk::Vello3d::CvOrderInfo;

TEST_F(Sdk, AnOrderIsWrittenInDeclaredOrderAndReadByItsRules) {
  EXPECT_EQ(
      reflect::make<CvOrderInfo>()->ToJsonText(),
      R"({"orderId":"","sdkOrderId":"","pid":"","productCurrentPrice":-1.0,"productCount":1,"orderDesc":"",)"
      R"("orderStatus":0,"orderErrReason":"","orderEtc":"","jfExtInfo":"","signature":"",)"
      R"("orderChannel":"","transactionReceipt":"","userData":""})");

  // Ends right after the price key, so that a row supplies the price value first and then the
  // remaining fields.
  const std::string base =
      R"("orderId":"o1","sdkOrderId":"s1","pid":"p1","orderDesc":"d","orderErrReason":"","productCurrentPrice":)";
  // Numbers may come as text, so "3" reads as 3, but 3.5 is refused for the integer count. Leaving
  // out orderStatus or orderId fails. signature may be absent, yet fails when it is present with a
  // number. The count is compared only in rows that read.
  const struct {
    std::string json;
    bool reads;
    int32_t count;
  } cases[] = {
      {"{" + base + R"(6.5,"productCount":3,"orderStatus":2})", true, 3},
      {"{" + base + R"("6.5","productCount":"3","orderStatus":"2","userData":"u"})", true, 3},
      {"{" + base + R"(6.5,"productCount":3.5,"orderStatus":2})", false, 0},
      {"{" + base + R"(6.5,"productCount":3})", false, 0},
      {"{" + base + R"(6.5,"productCount":3,"orderStatus":2,"signature":7})", false, 0},
      {R"({"sdkOrderId":"s1","pid":"p1","orderDesc":"d","orderErrReason":"","productCurrentPrice":1,)"
       R"("productCount":1,"orderStatus":0})",
       false, 0},
  };
  for (const auto& c : cases) {
    if (!c.reads) {
      EXPECT_THROW(CvOrderInfo::FromJsonText(c.json), base::Failure) << c.json;
      continue;
    }
    const auto order = CvOrderInfo::FromJsonText(c.json);
    EXPECT_EQ(order->productCount, c.count) << c.json;
    // 6.5 has an exact float form, so plain equality holds for both the number and the text "6.5".
    EXPECT_EQ(order->productCurrentPrice, 6.5f);
    EXPECT_EQ(order->orderStatus, CvHubSdk::Vello3d::OrderStatus::OS_SDK_CHECK_OK);
    EXPECT_EQ(order->userData, c.json.find("userData") != std::string::npos ? "u" : "");
  }
}

TEST_F(Sdk, ShareAccountAndRankRecordsWriteTheirOwnForms) {
  engine::Application android;
  android.platform = engine::RuntimePlatform::Android;
  // Makes the Android application the current one for the rest of the test. The scope is declared
  // after the application and so ends before it, which leaves no current pointer to a destroyed
  // object.
  engine::Current<engine::Application>::Scope scope(android);
  const auto share = run(R"(
    local s = Host.CvHubSdk.Vello3d.ShareInfo()
    s.title, s.link, s.shareScope, s.shareType, s.shareChannel = "T", "https://x", "SCOPE_TOUSER", "TYPE_LINK", 3
    s.toUserList = {"ann", "bo"}
    local Q = Host.CvHubSdk.Vello3d.QueryRankInfo
    local q = Q()
    q.queryRankType, q.queryRankScope = Q.QUERY_RANK_TYPE_SCORE, Q.QUERY_RANK_SCOPE_FRIEND
    return s:ToJsonData(), q:ToJsonData())");
  // The JSON keys differ from the field names: shareScope is written as scope and shareType as
  // type. toUserList is a string that itself contains a JSON array, hence the escaped quotes.
  EXPECT_EQ(
      share.at(0).as_text(),
      R"({"toUser":"","title":"T","desc":"","image":"","text":"","link":"https://x",)"
      R"("toUserList":"[\"ann\",\"bo\"]","v3dshareThumb":"","v3dShareBitmap":"","scope":"SCOPE_TOUSER",)"
      R"("type":"TYPE_LINK","shareChannel":3})");
  EXPECT_EQ(share.at(1).as_text(),
            R"({"queryRankType":"QUERY_RANK_TYPE_SCORE","queryRankScope":"QUERY_RANK_SCOPE_FRIEND"})");

  using CvHubSdk::Vello3d::AccountInfo;
  // The first entry gives its flag, score and rank as text, the second as plain JSON values. The
  // rank 9007199254740993 is 2^53 + 1, which a double would round to 9007199254740992, so it must
  // stay a 64-bit integer all the way.
  const auto list = AccountInfo::ListFromJsonData(base::parse_json(
      R"([{"accountId":"a1","idType":"qq","nickname":"N","icon":"i","inGame":"TRUE","rankScore":"12.5",)"
      R"("rank":"9007199254740993","remark":"r"},)"
      R"({"accountId":"a2","idType":"qq","nickname":"M","icon":"","inGame":false,"rankScore":1,"rank":2,"remark":""}])"));
  ASSERT_EQ(list.size(), 2u);
  // Values that came in as text go out as a JSON bool and numbers. remark is accepted on reading
  // but not written back.
  EXPECT_EQ(base::dump_json(list[0]->toJsonData()),
            R"({"accountId":"a1","idType":"qq","nickname":"N","icon":"i","inGame":true,"rankScore":12.5,)"
            R"("rank":9007199254740993})");
  EXPECT_FALSE(list[1]->inGame);
  EXPECT_THROW(AccountInfo::fromJsonData(base::parse_json(R"({"accountId":"a1"})")), base::Failure);
}

}  // namespace
}  // namespace sdk_test

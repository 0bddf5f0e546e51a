// Order creation at the payment service over loopback: the signed text, the headers and the form,
// the order id of the answer, and the failures a script sees.
#include <chrono>

#include "engine/time/clock.h"
#include "host/settings/settings.h"
#include "sdk_fixture.h"
#include "support/http_server.h"

namespace sdk_test {
namespace {

struct Orders : Sdk {
  test_support::HttpServer server;
  std::string answer = R"({"order":{"id":"ord-31"}})";
  int status = 200;
  httplib::Headers headers;
  httplib::Params params;

  Orders() {
    configure(true);
    server.routes().Post("/vorl/games/g7/orders",
                         [this](const httplib::Request& request, httplib::Response& response) {
                           headers = request.headers;
                           params = request.params;
                           response.status = status;
                           response.set_content(answer, "application/json");
                         });
    engine::Current<engine::UtcClock>::get().set(
        engine::UtcClock::TimePoint(std::chrono::seconds(1'700'000'000) + std::chrono::milliseconds(999)));
  }
  ~Orders() override {
    engine::Current<engine::UtcClock>::get().use_system();
    Settings::current().load_text("{}");
  }
  void configure(bool with_key) {
    std::string sdk = R"({"game_id": "g7", "url": ")" + server.url("/vorl/games/g7/orders") + "\"";
    if (with_key) sdk += R"(, "api_key": "k3y0123456789abcdefghijklmnopq")";
    Settings::current().load_text(R"({"sdk": {"order_apply": )" + sdk + "}}}");
  }
  reflect::ValueList apply() {
    return run(R"(
      local ok, p = pcall(function() return Host.CvHubSdk.Vello3d.OrderApply():apply("u 1&x", "Gem & Co=1", "6.50") end)
      if not ok then return false, tostring(p) end
      return true, p.success, p.order_id, p.error_msg)");
  }
};

TEST_F(Orders, TheRequestIsSignedOverTheQueryInItsOrderAndTheAnswerGivesTheOrderId) {
  const auto r = apply();
  ASSERT_TRUE(r.at(0).as_bool()) << r.at(1).as_text();
  EXPECT_TRUE(r.at(1).as_bool());
  EXPECT_EQ(r.at(2).as_text(), "ord-31");
  const auto one = [](const auto& map, const char* key) {
    const auto found = map.find(key);
    return found == map.end() ? std::string("<none>") : found->second;
  };
  EXPECT_EQ(one(headers, "Authorization"), "VORL :dKi7wByU3POQUvq6HO2QvwEGifQ=");
  EXPECT_EQ(one(headers, "X-Vorl-Timestamp"), "1700000000");
  EXPECT_EQ(one(headers, "Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
  EXPECT_EQ(one(params, "uid"), "u 1&x");
  EXPECT_EQ(one(params, "goods_name"), "Gem & Co=1");
  EXPECT_EQ(one(params, "price"), "6.50");
}

TEST_F(Orders, FailuresAreReportedOrRaised) {
  status = 500;
  auto r = apply();
  ASSERT_TRUE(r.at(0).as_bool());
  EXPECT_FALSE(r.at(1).as_bool());
  EXPECT_FALSE(r.at(3).as_text().empty());

  status = 200;
  for (const char* body : {"not json", R"({"id":"x"})"}) {
    answer = body;
    r = apply();
    EXPECT_FALSE(r.at(0).as_bool()) << body;  // a script error
  }

  configure(false);
  const int hits = server.hits("/vorl/games/g7/orders");
  r = apply();
  ASSERT_TRUE(r.at(0).as_bool());
  EXPECT_FALSE(r.at(1).as_bool());
  EXPECT_NE(r.at(3).as_text().find("sdk.order_apply.api_key"), std::string::npos);
  EXPECT_EQ(server.hits("/vorl/games/g7/orders"), hits);  // nothing was sent
}

}  // namespace
}  // namespace sdk_test

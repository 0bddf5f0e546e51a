// The geo-IP lookup against a loopback service: the stored answer, the token, retries within the
// shared frame-time budget, and the time-out that ends the lookup.
#include "net/ip_country_service_mgr.h"

#include <gtest/gtest.h>

#include <thread>

#include "../host/app/app_fixture.h"
#include "../support/http_server.h"
#include "base/digest.h"
#include "host/coroutine/coroutine_starter.h"
#include "host/settings/settings.h"

namespace {

// Runs the lookup against a route that checks each token and plays back scripted answers. The
// manager, the stored record and the answers can be swapped during a test, so one fixture serves
// several lookups.
struct GeoIP : apptest::Client {
  test_support::HttpServer server;
  reflect::Ref<IPCountryServiceMgr> manager = reflect::make<IPCountryServiceMgr>();
  reflect::Ref<VUSK::Engine::LocalData> stored = fresh_record();
  std::vector<std::string> answers;  // one a request, the last repeated
  // One entry a request: the time sent when the token was right, otherwise "bad". Its size
  // therefore also counts the requests.
  std::vector<std::string> tokens_ok;

  GeoIP() {
    // {0} is filled with the time and {1} with the token made from it.
    configure(server.url("/v1/ipdetail?t={0}&token={1}"));
    server.routes().Get("/v1/ipdetail", [this](const httplib::Request& request, httplib::Response& response) {
      const std::string t = request.get_param_value("t");
      // The expected token is the MD5, in hex, of the time followed directly by the salt. The
      // timestamp parameter must be there as well.
      tokens_ok.push_back(
          request.get_param_value("token") ==
                      base::digest_hex(base::DigestKind::Md5,
                                       base::as_bytes(t + "salt-agreed-with-the-service!!")) &&
                  request.has_param("timestamp")
              ? t
              : "bad");
      // With two answers, requests 1, 2 and 3 take entries 0, 1 and 1. The list must be filled
      // before the first request, because an empty one has no entry to take.
      const std::string& answer = answers[std::min(tokens_ok.size(), answers.size()) - 1];
      // A marker for a failing status, not a body to send.
      if (answer == "500") {
        response.status = 500;
      } else {
        response.set_content(answer, "application/json");
      }
    });
    server.stall("/never");
  }
  ~GeoIP() override { Settings::current().load_text("{}"); }

  void configure(const std::string& format) {
    Settings::current().load_text(R"({"web": {"timestamp_exempt_prefixes": []}, "geoip": {
        "detail_url_format": ")" + format +
                                  R"(", "token_salt": "salt-agreed-with-the-service!!"}})");
  }
  /// Runs the lookup to its end, with frames of `seconds`; the promise resolves the frame after.
  /// Frames take no time by default, so that a slow loopback answer never spends the budget.
  void run(double seconds = 0) {
    // Starting comes first, because the loop below reads the coroutine it creates.
    manager->StartLoadIPInfo();
    auto promise = manager->WaitForFinishNew();
    for (int i = 0; i < 1'000'000 && !manager->m_IPCountryCo->done(); ++i) {
      frame(seconds);
      std::this_thread::yield();
    }
    ASSERT_TRUE(manager->m_IPCountryCo->done());
    // Pending when the lookup ends and resolved after one more frame: waiters are told a frame
    // late, and this order is checked on every run.
    EXPECT_EQ(promise->State(), PromiseState::Pending);
    frame(seconds);
    EXPECT_EQ(promise->State(), PromiseState::Resolved);
  }
};

TEST_F(GeoIP, AnAnswerIsTakenStoredAndNotAskedForAgain) {
  answers = {R"({"status": 200, "data": ["DE", "BE", 7]})"};
  run();
  EXPECT_EQ(manager->GetCountryCode(), "DE");
  EXPECT_EQ(manager->GetRegionCode(), "BE");
  EXPECT_TRUE(manager->m_Complete);
  // The time sent is still the fixture's start time, since frames of no length leave the clock
  // alone.
  EXPECT_EQ(tokens_ok, std::vector<std::string>{std::to_string(apptest::kStartSeconds)});
  EXPECT_EQ(stored->get_CountryCode(), "DE");
  EXPECT_EQ(stored->get_RegionCode(), "BE");

  // A new manager with the same stored record: it finds DE there, and the count of requests stays
  // at one.
  auto later = reflect::make<IPCountryServiceMgr>();  // a later start reads the preferences
  manager = later;
  run();
  EXPECT_EQ(later->GetCountryCode(), "DE");
  EXPECT_EQ(tokens_ok.size(), 1u);
  EXPECT_TRUE(logged_text("!!! LoadCountryCodeWithRetry load Saved CountryCode: DE RegionCode: BE"));
}

TEST_F(GeoIP, UnusableAnswersAreRetriedThreeTimesAndNothingIsStored) {
  struct Case {
    std::vector<std::string> answers;
    size_t requests;
    std::string country;
  };
  // Data of two elements is unusable, so it is asked for three times. Next come a failing status,
  // a failing status inside the body and a text that is no JSON. In the last case the second
  // answer is accepted, its null region read as empty.
  const Case cases[] = {
      {{R"({"status": 200, "data": ["DE", "BE"]})"}, 3, ""},
      {{"500", R"({"status": 500, "data": ["DE", "BE", 1]})", "not json"}, 3, ""},
      {{"500", R"({"status": 200, "data": ["FR", null, 1]})"}, 2, "FR"},
  };
  for (const auto& c : cases) {
    // Each case gets a new manager and record, as a country already stored would keep the requests
    // from going out.
    manager = reflect::make<IPCountryServiceMgr>();
    stored = fresh_record();
    answers = c.answers;
    tokens_ok.clear();
    run();
    EXPECT_EQ(tokens_ok.size(), c.requests) << c.answers[0];
    // Reads the field, because GetCountryCode() gives "US" when nothing was found and would hide
    // the empty value.
    EXPECT_EQ(manager->m_UserCountryCode, c.country);
    EXPECT_EQ(manager->m_UserRegionCode, "");
    EXPECT_EQ(stored->get_CountryCode(), c.country);
  }
  EXPECT_TRUE(logged_text("tryTime: 3"));
  EXPECT_TRUE(logged_text("tryTime: 2"));
}

TEST_F(GeoIP, ASilentServiceEndsTheLookupAfterTenSecondsOfFrameTime) {
  configure(server.url("/never?t={0}&token={1}"));
  manager->StartLoadIPInfo();
  frame(0.25);
  // Waits in real time for the request to arrive, without drawing frames, so the wait uses up none
  // of the budget.
  for (int i = 0; i < 10'000'000 && server.hits("/never") == 0; ++i) std::this_thread::yield();
  // 0.25 s and 35 frames of 0.25 s make 9 s, still within the limit. The 8 frames after the check
  // bring it to 11 s, past it.
  for (int i = 0; i < 35; ++i) frame(0.25);
  EXPECT_FALSE(manager->m_IPCountryCo->done());
  for (int i = 0; i < 8; ++i) frame(0.25);
  EXPECT_TRUE(manager->m_IPCountryCo->done());
  EXPECT_TRUE(manager->m_Complete);
  EXPECT_GT(manager->GetGeoIPRequestTime(), 10.f);
  // The time-out used up the budget that the attempts share, so no second request follows.
  EXPECT_EQ(server.hits("/never"), 1);
  EXPECT_TRUE(logged_text("tryTime: 1"));  // no further attempt
  EXPECT_EQ(manager->GetCountryCode(), "US");
  EXPECT_TRUE(logged_text("!!! return default GetCountryCode US"));
}

TEST_F(GeoIP, WithoutAConfiguredServiceTheLookupEndsAtOnce) {
  // Once without any service settings and once with an address but no salt. Either way no request
  // is sent and the default country is given.
  for (const std::string& settings :
       {std::string("{}"),
        R"({"geoip": {"detail_url_format": ")" + server.url("/v1/ipdetail?t={0}&token={1}") + R"("}})"}) {
    Settings::current().load_text(settings);
    manager = reflect::make<IPCountryServiceMgr>();
    run();
    EXPECT_TRUE(tokens_ok.empty()) << settings;
    EXPECT_EQ(manager->GetCountryCode(), "US");
  }

  // Never started: the promise still resolves, a frame later.
  auto idle = reflect::make<IPCountryServiceMgr>();
  auto promise = idle->WaitForFinishNew();
  frame(0.016);
  EXPECT_EQ(promise->State(), PromiseState::Resolved);
}

}  // namespace

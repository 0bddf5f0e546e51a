// HTTPS against a loopback server with its own certificate: refused as untrusted, then accepted
// once the settings name that certificate as the trust store.
#include <gtest/gtest.h>

#include <thread>

#include "../engine_core/support.h"
#include "../support/certificate.h"
#include "../support/http_server.h"
#include "engine/web/web_request.h"
#include "host/settings/settings.h"
#include "net/web_settings.h"

namespace {

using engine::WebRequest;
using engine::WebResult;

struct WebTrust : ::testing::Test {
  core_test::TempFolder folder;
  test_support::SelfSigned files = test_support::make_self_signed(folder.path());
  test_support::HttpServer server{files.certificate_file, files.key_file};
  core_test::Frames frames;
  engine::Current<engine::Time>::Scope installed{frames.time};
  engine::StepRunner runner{{}, &frames.time};

  WebTrust() {
    server.routes().Get("/hello", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("secure", "text/plain");
    });
  }
  ~WebTrust() override {
    Settings::current().load_text("{}");
    ApplyWebSettings();
  }

  reflect::Ref<WebRequest> fetch() {
    auto request = WebRequest::Get(server.url("/hello"));
    request->SendWebRequest(&runner);
    for (int i = 0; i < 10'000'000 && !request->isDone(); ++i) std::this_thread::yield();
    EXPECT_TRUE(request->isDone());
    return request;
  }
};

TEST_F(WebTrust, ASelfSignedServerIsTrustedOnlyThroughTheSetting) {
  ApplyWebSettings();
  auto untrusted = fetch();
  EXPECT_EQ(untrusted->result(), WebResult::ConnectionError);
  ASSERT_TRUE(untrusted->error);
  EXPECT_NE(untrusted->error->find("certificate"), std::string::npos) << *untrusted->error;
  EXPECT_TRUE(untrusted->text().empty());

  Settings::current().load_text(R"({"web": {"trust_store": ")" + files.certificate_file + R"("}})");
  ApplyWebSettings();
  auto trusted = fetch();
  EXPECT_EQ(trusted->result(), WebResult::Success) << trusted->error.value_or("");
  EXPECT_EQ(trusted->text(), "secure");

  // Another server's certificate in the store does not vouch for this one.
  const auto other = test_support::make_self_signed(folder.path(), "other");
  Settings::current().load_text(R"({"web": {"trust_store": ")" + other.certificate_file + R"("}})");
  ApplyWebSettings();
  EXPECT_EQ(fetch()->result(), WebResult::ConnectionError);
}

}  // namespace

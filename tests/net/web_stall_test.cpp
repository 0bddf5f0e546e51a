// A server that accepts a request and then sends nothing: the transfer ends as a connection
// error once no byte has moved for the stall limit, lowered here from its 60 s to one second.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../engine_core/support.h"
#include "../support/http_server.h"
#include "engine/web/web_request.h"
#include "engine/web/web_transport.h"

namespace {

using engine::WebRequest;
using engine::WebResult;

TEST(WebStall, ATransferThatMovesNoByteEndsAsAConnectionError) {
  test_support::HttpServer server;
  server.stall("/stalled");
  core_test::Frames frames;
  engine::Current<engine::Time>::Scope installed{frames.time};
  engine::StepRunner runner{{}, &frames.time};
  ASSERT_EQ(engine::web::kStallSeconds, 60);
  WebRequest::SetStallLimit(1);

  auto request = WebRequest::Get(server.url("/stalled"));  // no time-out of its own
  request->SendWebRequest(&runner);
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!request->isDone() && std::chrono::steady_clock::now() < limit) {
    frames.run({&runner}, 0);  // the injected clock stands still: only the stall limit can end it
    std::this_thread::yield();
  }
  WebRequest::SetStallLimit(engine::web::kStallSeconds);
  ASSERT_TRUE(request->isDone());
  EXPECT_EQ(request->result(), WebResult::ConnectionError);
  ASSERT_TRUE(request->error);
  EXPECT_NE(*request->error, "Request timeout");
  EXPECT_FALSE(request->error->empty());
  EXPECT_EQ(request->responseCode(), 0);
}

}  // namespace

// Resumable downloads against a loopback server: a cut transfer resumes where it stopped, and the
// chunk survives every answer except a whole one.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <thread>

#include "../engine_core/support.h"
#include "../support/http_server.h"
#include "base/base64.h"
#include "base/digest.h"
#include "base/file.h"
#include "base/json.h"
#include "launch/download/range_download_handler.h"
#include "platform/sdk/hub_sdk_manager.h"
#include "support/sdk_plugins.h"

namespace {

using engine::WebRequest;
using reflect::Ref;
using VUSK::Engine::RangeDownloadHandler;

// Each test gets its own server, clock and body. The route reads mode and cutAt when a request
// arrives, so a test picks the server's behaviour by setting them before download(), and can
// change it between two downloads of the same address.
struct RangeDownloads : ::testing::Test {
  test_support::SdkPlugins sdk;
  test_support::HttpServer server;
  core_test::Frames frames;
  // Members are built in the order written: the scope and the runner both refer to frames.time, so
  // frames has to come before them and outlive them.
  engine::Current<engine::Time>::Scope installed{frames.time};
  engine::StepRunner runner{{}, &frames.time};
  std::string body;
  std::string mode = "ranges";
  size_t cutAt = 0;

  RangeDownloads() {
    // Steps of 7 through 26 letters (a, h, o, v, c) repeat only after 26 bytes. The offsets 1800
    // and 2000 used below are not multiples of 26, so joining the file's start to a chunk gives a
    // different text.
    for (int i = 0; i < 5000; ++i) body.push_back(static_cast<char>('a' + i * 7 % 26));
    // The list is static and outlives a test; without this, partial_events() would also count
    // records left by earlier ones.
    HubSdkManager::CacheQMTRList.clear();
    server.routes().Get("/file", [this](const httplib::Request& request, httplib::Response& response) {
      // The route answers ranges itself: each mode is one kind of server.
      const_cast<httplib::Request&>(request).ranges.clear();
      const std::string range = request.get_header_value("Range");
      // Skips the six characters of "bytes="; stoul then stops at the dash, so "bytes=1800-" gives
      // 1800.
      const size_t from = range.empty() ? 0 : std::stoul(range.substr(6));
      if (mode == "error") {
        response.status = 503;
        response.set_content("busy", "text/plain");
      } else if (mode == "416") {
        response.status = 416;
      } else if (mode == "cut") {
        response.status = 200;
        response.set_content_provider(body.size(), "application/octet-stream",
                                      [this](size_t offset, size_t, httplib::DataSink& sink) {
                                        // The response promises all 5000 bytes. With cutAt 1800
                                        // the call at offset 0 sends 1800 bytes, and the next one,
                                        // at offset 1800, returns false, which breaks the transfer
                                        // off short of the promised length.
                                        if (offset >= cutAt) return false;
                                        sink.write(body.data() + offset, cutAt - offset);
                                        return true;
                                      });
      } else if (mode == "whole" || range.empty()) {
        response.status = 200;
        response.set_content(body, "application/octet-stream");
      } else {
        // For a request from 2000, "ranges" answers "bytes 2000-4999/5000" with 3000 bytes, while
        // "misplaced" answers "bytes 0-4999/5000" with the whole body, still as a 206.
        const size_t start = mode == "misplaced" ? 0 : from;
        response.status = 206;
        if (mode != "quiet") response.set_header("Accept-Ranges", "bytes");
        response.set_header("Content-Range", "bytes " + std::to_string(start) + "-" +
                                                 std::to_string(body.size() - 1) + "/" +
                                                 std::to_string(body.size()));
        response.set_content(body.substr(start), "application/octet-stream");
      }
    });
  }

  std::string url() const { return server.url("/file"); }
  std::string chunk() const { return RangeDownloadHandler::GetCachePath(url()) + "_d"; }
  void cache(size_t length) const {
    // substr clamps the length, so a value above 5000 writes just the body. Zero writes an empty
    // file, which cached() tells apart from a missing one.
    base::write_file_atomic(chunk(), std::string_view(body).substr(0, length));
  }
  std::string cached() const { return base::file_exists(chunk()) ? base::read_file_text(chunk()) : "<none>"; }

  struct Run {
    Ref<WebRequest> request;
    Ref<RangeDownloadHandler> handler;
  };
  Run download(int64_t total) {
    Run run;
    run.request = WebRequest::Get(url());
    run.handler = reflect::make<RangeDownloadHandler>(run.request, total);
    run.request->SendWebRequest(&runner);
    // The server answers on another thread, so the loop steps the runner and yields until the
    // request is done. The bound turns a hang into a failed expectation.
    for (int i = 0; i < 1'000'000 && !run.request->isDone(); ++i) {
      frames.run({&runner}, 0);
      std::this_thread::yield();
    }
    EXPECT_TRUE(run.request->isDone());
    return run;
  }
  int partial_events() const {
    int count = 0;
    for (const std::string& record : HubSdkManager::CacheQMTRList)
      if (base::parse_json(record)["eventName"] == "client_app_partial_download") ++count;
    return count;
  }
  // Looks at the latest request alone. An empty string means that it had no Range header, or that
  // no request came at all.
  std::string range_asked() const {
    const auto seen = server.seen();
    return seen.empty() || !seen.back().headers.count("Range") ? ""
                                                               : seen.back().headers.find("Range")->second;
  }
};

TEST_F(RangeDownloads, ACutTransferResumesWhereItStopped) {
  mode = "cut";
  cutAt = 1800;
  Run first = download(body.size());
  EXPECT_TRUE(first.request->error);
  EXPECT_EQ(cached(), body.substr(0, 1800));
  EXPECT_EQ(RangeDownloadHandler::GetCacheFileLength(url()), 1800);

  mode = "ranges";
  Run second = download(body.size());
  EXPECT_EQ(range_asked(), "bytes=1800-");
  EXPECT_EQ(base::as_text(second.handler->GetData()), body);
  EXPECT_EQ(partial_events(), 1);  // once, however many blocks came
  const base::Json event = base::parse_json(HubSdkManager::CacheQMTRList.back());
  EXPECT_EQ(event["url"], url());
  EXPECT_EQ(event["local_len"], "1800");
  EXPECT_EQ(event["total_len"], "5000");
  // 1800 / 5000 = 0.36, sent as text like the two lengths.
  EXPECT_EQ(event["progress"], "0.36");
  EXPECT_TRUE(base::file_exists(chunk()));  // the creator removes it
  RangeDownloadHandler::RemoveCacheFile(url());
  EXPECT_FALSE(base::file_exists(chunk()));
}

TEST_F(RangeDownloads, EachAnswerKeepsOrRestartsTheChunk) {
  struct Case {
    const char* mode;
    std::string want;  // the data once done
  };
  const Case cases[] = {
      {"ranges", body},
      {"quiet", body},                  // 206 without "Accept-Ranges": still the tail of the chunk
      {"whole", body},                  // 200 to a range request: the chunk restarts
      {"error", body.substr(0, 2000)},  // the cached part waits for the next try
      {"416", body.substr(0, 2000)},
      {"misplaced", body.substr(0, 2000)},  // a 206 from elsewhere in the file is not appended
  };
  for (const Case& c : cases) {
    mode = c.mode;
    // Every case starts from 2000 bytes again, since the cases that succeed grow the chunk to
    // 5000.
    cache(2000);
    Run run = download(body.size());
    EXPECT_EQ(range_asked(), "bytes=2000-") << c.mode;
    EXPECT_EQ(base::as_text(run.handler->GetData()), c.want) << c.mode;
    // The file must match the data too: neither the "busy" text of the 503 nor the misplaced bytes
    // may reach the chunk.
    EXPECT_EQ(cached(), c.want) << c.mode;
    RangeDownloadHandler::RemoveCacheFile(url());
  }
}

TEST_F(RangeDownloads, FreshOrCompleteChunksAskForTheWholeFile) {
  for (size_t length : {size_t{0}, body.size(), body.size() + 3}) {
    cache(length);
    // cache() cannot write more than the body, so the chunk of 5003 bytes is made here.
    if (length > body.size()) base::write_file_atomic(chunk(), std::string_view(body + "xyz"));
    Run run = download(body.size());
    EXPECT_EQ(range_asked(), "") << length;
    EXPECT_EQ(base::as_text(run.handler->GetData()), body) << length;
    EXPECT_EQ(partial_events(), 0);
    RangeDownloadHandler::RemoveCacheFile(url());
  }
}

TEST_F(RangeDownloads, ProgressChunkNamesAndEarlyData) {
  cache(1000);
  auto request = WebRequest::Get(url());
  auto handler = reflect::make<RangeDownloadHandler>(request, 4000);
  // Nothing has been sent yet: the 1000 cached bytes over the total of 4000 passed in give 0.25.
  EXPECT_FLOAT_EQ(handler->GetProgress(), 0.25f);
  EXPECT_EQ(handler->GetProgressLength(), 1000);
  // 1000 fits although the total is 4000, so the size is compared with what is cached, not with
  // what is expected.
  EXPECT_TRUE(handler->IsFileSizeFit(1000));
  EXPECT_FALSE(handler->IsFileSizeFit(999));
  EXPECT_THROW(handler->GetData(), base::Failure);
  // A total of 0 must give a progress of 0, not the result of a division by zero.
  auto none = reflect::make<RangeDownloadHandler>(WebRequest::Get(server.url("/other")), 0);
  EXPECT_EQ(none->GetProgress(), 0.f);
  RangeDownloadHandler::RemoveCacheFile(url());
  RangeDownloadHandler::RemoveCacheFile(server.url("/other"));

  // Names: the digest's Base64 with "_" for "/", the same for the same address.
  int slashes = 0;
  for (int i = 0; i < 64; ++i) {
    const std::string address = "https://example.test/" + std::to_string(i);
    const base::Bytes sha1 =
        base::digest(base::DigestKind::Sha1,
                     base::ByteView(reinterpret_cast<const uint8_t*>(address.data()), address.size()));
    std::string want = base::base64_encode(base::ByteView(sha1));
    slashes += std::count(want.begin(), want.end(), '/');
    // A "/" left in the name would act as a folder separator in the path.
    std::replace(want.begin(), want.end(), '/', '_');
    EXPECT_EQ(RangeDownloadHandler::GetCachePath(address), RangeDownloadHandler::WebChunkPath() + want);
  }
  // Makes sure that at least one of the 64 digests held a "/", so the replacement was really
  // exercised.
  EXPECT_GT(slashes, 0);
}

}  // namespace

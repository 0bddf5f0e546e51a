// Downloads kept with their entity tag: revalidation with "If-None-Match", the kept body on a 304,
// replacement on a new 200, and a cache that never confirms a body it did not finish writing.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "../../engine_core/support.h"
#include "../../support/http_server.h"
#include "base/file.h"
#include "resource/cacheable_download_handler.h"
#include "support/picture.h"

namespace {

using reflect::Ref;
using Handler = CacheableDownloadHandler;

// Two pixels wide, so a decoded picture can be told from the blank texture, which is one pixel
// wide.
const std::string kPng = test_support::png(2, 2);

// The route reads tag, body and status anew at each request, so a test changes what the server
// holds by assigning these fields between downloads. The scope and the runner use frames.time and
// therefore stand after frames.
struct Cacheable : ::testing::Test {
  core_test::LogCapture log;
  test_support::HttpServer server;
  core_test::Frames frames;
  engine::Current<engine::Time>::Scope installed{frames.time};
  engine::StepRunner runner{{}, &frames.time};
  std::string tag = "\"v1\"";
  std::string body = "first body";
  int status = 200;

  Cacheable() {
    server.routes().Get("/doc", [this](const httplib::Request& request, httplib::Response& response) {
      // Checked before the tag, so a 404 goes out even when the client's tag matches.
      if (status != 200) {
        response.status = status;
        return;
      }
      if (request.get_header_value("If-None-Match") == tag) {
        response.status = 304;
        return;
      }
      response.set_header("ETag", tag);
      response.set_content(body, "application/octet-stream");
    });
  }

  std::string url() const { return server.url("/doc"); }
  /// One cacheable download, run to its end.
  template <class H = Handler>
  Ref<H> download() {
    // Handler and caching are set up before the send, because If-None-Match has to be among the
    // headers that go out.
    auto request = reflect::make<engine::WebRequest>(url(), "GET");
    auto handler = reflect::make<H>(request);
    VelloWebRequestCachingExtensions::SetCacheable(request, handler);
    request->SendWebRequest(&runner);
    // Frames pass with no elapsed time, and the yield lets other threads work. The cap turns a
    // stuck download into a failed expectation instead of a hang.
    for (int i = 0; i < 1'000'000 && !request->isDone(); ++i) {
      frames.run({&runner}, 0);
      std::this_thread::yield();
    }
    EXPECT_TRUE(request->isDone());
    return handler;
  }
  std::string sent_tag() {
    // Looks at the newest request only, so at least one download must have run.
    return server.seen().back().headers.count("If-None-Match")
               ? server.seen().back().headers.find("If-None-Match")->second
               : std::string("(none)");
  }
  static std::string text(const base::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }
};

TEST_F(Cacheable, RevalidatesAndServesTheKeptBody) {
  const std::string path = Handler::GetCachePath(url());
  const std::string name = std::filesystem::path(path).filename().string();
  EXPECT_EQ(name.size(), 28u);
  EXPECT_EQ(name.find('/'), std::string::npos);
  EXPECT_TRUE(base::folder_exists(std::filesystem::path(path).parent_path()));

  auto first = download();
  EXPECT_EQ(sent_tag(), "(none)");
  EXPECT_EQ(text(first->GetData()), "first body");
  // The cache path is a stem: the tag lies under "_e", the body under "_d".
  EXPECT_EQ(base::read_file_text(path + "_e"), tag);
  EXPECT_EQ(Handler::GetCacheEtag(url()), tag);

  auto second = download();
  EXPECT_EQ(sent_tag(), tag);
  EXPECT_EQ(text(second->GetData()), "first body");  // from the 304, byte for byte
  EXPECT_EQ(text(second->GetData()), "first body");  // produced once

  // The client still offers "v1", which no longer matches, so the route answers 200 with the new
  // body and tag.
  tag = "\"v2\"";
  body = "second body";
  auto third = download();
  EXPECT_EQ(text(third->GetData()), "second body");
  EXPECT_EQ(Handler::GetCacheEtag(url()), "\"v2\"");
  EXPECT_EQ(text(*Handler::LoadCache(url())), "second body");

  status = 404;
  auto missing = download();
  EXPECT_TRUE(missing->GetData().empty());
  EXPECT_EQ(Handler::GetCacheEtag(url()), "\"v2\"");  // untouched
}

TEST_F(Cacheable, ATagWithoutItsBodyIsNotCached) {
  download()->GetData();
  const std::string path = Handler::GetCachePath(url());
  // The "_e" file stays behind. Were its tag still sent, the server would answer 304 and there
  // would be no body to serve.
  std::filesystem::remove(path + "_d");
  EXPECT_EQ(Handler::GetCacheEtag(url()), std::nullopt);
  auto again = download();
  EXPECT_EQ(sent_tag(), "(none)");
  EXPECT_EQ(text(again->GetData()), "first body");
}

TEST_F(Cacheable, ABodyThatCouldNotBeWrittenIsNeverConfirmed) {
  download()->GetData();
  const std::string path = Handler::GetCachePath(url());
  // The body's place cannot take a file now: the next save fails midway.
  std::filesystem::remove(path + "_d");
  std::filesystem::create_directory(path + "_d");
  // With an entry inside, the directory cannot be cleared away by a plain remove either.
  std::filesystem::create_directory(path + "_d/keep");
  Handler::SaveCache(url(), "\"v9\"", base::as_bytes("new"));
  // Had the old tag survived a broken write, a later 304 could confirm a damaged body.
  EXPECT_FALSE(base::file_exists(path + "_e"));  // the old tag went first
  EXPECT_EQ(Handler::GetCacheEtag(url()), std::nullopt);
  // The failed write is logged and does not reach the caller as an exception.
  EXPECT_GE(log.count(engine::LogType::Exception), 1u);
  // Nothing is written without a tag or a body.
  std::filesystem::remove_all(path + "_d");
  Handler::SaveCache(url(), "", base::as_bytes("x"));
  Handler::SaveCache(url(), "\"t\"", {});
  EXPECT_FALSE(base::path_exists(path + "_d"));
}

TEST_F(Cacheable, DataBeforeCompletionFailsAndTexturesAlwaysComeBack) {
  auto request = reflect::make<engine::WebRequest>(url(), "GET");
  auto early = reflect::make<CacheableDownloadHandlerTexture>(request);
  try {
    early->GetData();
    FAIL();
  } catch (const base::Failure& e) {
    EXPECT_EQ(std::string(e.what()), "Downloading is not completed. " + url());
  }
  // Unlike GetData, texture() does not throw on this request, which was never sent.
  auto blank = early->texture();
  ASSERT_TRUE(blank);
  EXPECT_EQ(blank->width(), 1);
  EXPECT_EQ(early->texture(), blank);  // made once

  body = kPng;
  auto picture = download<CacheableDownloadHandlerTexture>();
  ASSERT_TRUE(picture->texture());
  EXPECT_EQ(picture->texture()->width(), 2);
  // The tag is unchanged, so the server answers 304 without a body, and the width of 2 comes from
  // the kept bytes.
  auto revalidated = download<CacheableDownloadHandlerTexture>();
  EXPECT_EQ(sent_tag(), tag);
  EXPECT_EQ(revalidated->texture()->width(), 2);
  early->Dispose();
}

}  // namespace

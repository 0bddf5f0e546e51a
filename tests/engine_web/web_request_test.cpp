// Web requests against a loopback server: answers, failures told apart, redirects and the schemes
// they may reach, local files, time-outs on the injected clock, streaming handlers and pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "../engine_core/support.h"
#include "../support/http_server.h"
#include "base/file.h"
#include "engine/storage/folders.h"
#include "engine/web/web_request.h"
#include "script/state.h"
#include "support/picture.h"

namespace {

using engine::WebRequest;
using engine::WebResult;
using reflect::Ref;

// A picture that decodes to a width of 2. Other answers are cut from it: huge_png copies its first
// 33 bytes and /garbled sends the first 40, so a replacement must keep the standard PNG layout at
// its start.
const base::Bytes kPng = {0x89, 0x50, 0x4e, 0x47, 0xd,  0xa,  0x1a, 0xa,  0x0,  0x0,  0x0,  0xd,  0x49,
                          0x48, 0x44, 0x52, 0x0,  0x0,  0x0,  0x2,  0x0,  0x0,  0x0,  0x2,  0x8,  0x6,
                          0x0,  0x0,  0x0,  0x72, 0xb6, 0xd,  0x24, 0x0,  0x0,  0x0,  0x13, 0x49, 0x44,
                          0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0x0,  0x42, 0x60, 0xea, 0x3f,
                          0x10, 0x34, 0x0,  0x0,  0x49, 0x49, 0x9,  0x78, 0xce, 0x28, 0x96, 0x3d, 0x0,
                          0x0,  0x0,  0x0,  0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

/// "stored as sent", gzip-compressed.
constexpr std::string_view kGzipped(
    "\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\x2b\x2e\xc9\x2f\x4a\x4d\x51\x48\x2c\x56\x28\x4e\xcd\x2b\x01\x00"
    "\x45\x7e\x71\xf4\x0e\x00\x00\x00",
    34);

/// A PNG header claiming `side` x `side` pixels, followed by nothing a decoder could use.
std::string huge_png(uint32_t side) {
  // In a PNG the signature takes 8 bytes and the header chunk 25, which makes 33.
  std::string bytes(kPng.begin(), kPng.begin() + 33);
  // Width is stored at offset 16 and height at 20, both with the highest byte first. A side of
  // 10000 is 0x2710, so each field becomes 00 00 27 10.
  for (int i = 0; i < 4; ++i) {
    bytes[16 + i] = static_cast<char>(side >> (24 - 8 * i));
    bytes[20 + i] = static_cast<char>(side >> (24 - 8 * i));
  }
  return bytes + std::string(64, 'x');
}

// Each test gets its own server, clock and runner. Member order matters: installed and runner both
// refer to frames.time, so frames must be built before them and destroyed after them. Tests send
// requests on runner and then step it through frame, settle or fetch, and the clock moves by just
// the seconds they pass.
struct WebRequests : ::testing::Test {
  test_support::HttpServer server;
  core_test::Frames frames;
  engine::Current<engine::Time>::Scope installed{frames.time};
  engine::StepRunner runner{{}, &frames.time};

  WebRequests() {
    // A request without X-Who is answered with "hello " and its trailing space, because the header
    // reads as an empty string. Several tests compare against exactly that.
    server.routes().Get("/hello", [](const httplib::Request& request, httplib::Response& response) {
      response.set_header("X-Tag", "one");
      response.set_content("hello " + request.get_header_value("X-Who"), "text/plain");
    });
    server.routes().Get("/missing", [](const httplib::Request&, httplib::Response& response) {
      response.status = 404;
      response.set_content("no such page", "text/plain");
    });
    // The redirect has httplib's default status, 302, which RedirectsAreFollowedWithinTheLimit
    // expects to see. The route captures this because the server's address is known at run time.
    server.routes().Get("/moved", [this](const httplib::Request&, httplib::Response& response) {
      response.set_redirect(server.url("/hello"));
    });
    server.routes().Get("/to-file", [](const httplib::Request&, httplib::Response& response) {
      response.set_redirect("file:///etc/hostname");
    });
    // Body and type both go back as they came, so one request checks what was sent and what is
    // received.
    server.routes().Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
      response.set_content(request.body, request.get_header_value("Content-Type"));
    });
    // A matching If-None-Match gets a bare 304 with neither body nor ETag; anything else gets the
    // full answer with the tag to send next time.
    server.routes().Get("/etag", [](const httplib::Request& request, httplib::Response& response) {
      if (request.get_header_value("If-None-Match") == "\"v1\"") {
        response.status = 304;
        return;
      }
      response.set_header("ETag", "\"v1\"");
      response.set_content("body", "text/plain");
    });
    server.routes().Get("/picture", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(std::string(kPng.begin(), kPng.end()), "image/png");
    });
    // Forty bytes keep the header whole and break off soon after it, so the size can be read but
    // the pixels cannot.
    server.routes().Get("/garbled", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(std::string(kPng.begin(), kPng.begin() + 40), "image/png");
    });
    server.routes().Get("/huge", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(huge_png(10000), "image/png");
    });
    // The body is taken through the reader and returned undecoded, so a test can compare the form
    // encoding itself. The request's type travels back in X-Type, since the answer has a
    // Content-Type of its own.
    server.routes().Post("/raw", [](const httplib::Request& request, httplib::Response& response,
                                    const httplib::ContentReader& read) {
      std::string body;
      read([&](const char* data, size_t length) {
        body.append(data, length);
        return true;
      });
      response.set_content(body, "text/plain");
      response.set_header("X-Type", request.get_header_value("Content-Type"));
    });
    // Lists the parts of a multipart body in arrival order: "name|file name|type|data;" each.
    server.routes().Post("/parts", [](const httplib::Request& request, httplib::Response& response,
                                      const httplib::ContentReader& read) {
      std::string listed;
      if (request.is_multipart_form_data()) {
        // The first callback runs once for each part's headers and the second for its data,
        // perhaps in several blocks. Appending to one string joins the blocks again.
        read(
            [&](const httplib::MultipartFormData& part) {
              listed += part.name + "|" + part.filename + "|" + part.content_type + "|";
              return true;
            },
            [&](const char* data, size_t length) {
              listed.append(data, length);
              return true;
            });
      }
      // Nothing is put between parts, so the fields a=1 and b=2 would be listed as "a|||1b|||2".
      response.set_content(listed, "text/plain");
      response.set_header("X-Type", request.get_header_value("Content-Type"));
    });
    // The handler gives the whole body whatever was asked; httplib itself cuts it to a requested
    // range and turns the status into 206.
    server.routes().Get("/digits", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("0123456789abcdef", "application/octet-stream");
    });
    server.routes().Get("/big", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(std::string(300000, 'b'), "application/octet-stream");
    });
    // X-Asked reports the Accept-Encoding the client sent. The brackets make an absent header
    // visible as "[]", which can be told from an X-Asked that never arrived.
    server.routes().Get("/gzipped", [](const httplib::Request& request, httplib::Response& response) {
      response.set_header("Content-Encoding", "gzip");
      response.set_header("X-Asked", "[" + request.get_header_value("Accept-Encoding") + "]");
      response.set_content(std::string(kGzipped), "application/octet-stream");
    });
    server.stall("/stalled");
  }

  void frame(double seconds = 0) { frames.run({&runner}, seconds); }
  /// Frames without time passing until the request is done; the loopback answer arrives meanwhile.
  bool settle(const Ref<WebRequest>& request) {
    // The count is a bound that turns a request that never finishes into a failed test instead of
    // a hang. The clock stands still here, so a request's own time-out cannot end the wait;
    // yielding gives the server's thread room to answer.
    for (int i = 0; i < 1'000'000 && !request->isDone(); ++i) {
      frame();
      std::this_thread::yield();
    }
    return request->isDone();
  }
  // Hands back the request it was given, so a caller may build one in place and read the result,
  // or configure one first and go on using its own reference. The check is an EXPECT because
  // gtest's ASSERT macros need a function returning void.
  Ref<WebRequest> fetch(Ref<WebRequest> request) {
    request->SendWebRequest(&runner);
    EXPECT_TRUE(settle(request)) << request->url;
    return request;
  }
};

TEST_F(WebRequests, AnAnswerArrivesInALaterFrameWithStatusHeadersAndBody) {
  auto request = WebRequest::Get(server.url("/hello"));
  request->SetRequestHeader("X-Who", "alice");
  request->SetRequestHeader("x-who", "bob");  // one header, the later value
  bool told = false, resumed = false;
  request->completed.add(reflect::Delegate<void(Ref<engine::AsyncOperation>)>::from(
      [&](Ref<engine::AsyncOperation>) { told = true; }));
  // The request is a parameter, so the coroutine's frame holds its own reference while suspended.
  // The flag is a reference to the test's local, which must outlive the coroutine.
  auto waiter = [](Ref<WebRequest> r, bool& flag) -> engine::Step {
    const engine::WaitUntil done = r->wait();
    co_await done;
    flag = true;
  };
  runner.start(waiter(request, resumed));
  request->SendWebRequest(&runner);
  EXPECT_FALSE(told);  // never inside the sending call
  ASSERT_TRUE(settle(request));
  // The extra frame gives the waiting coroutine a step after the request is done, in case it had
  // its turn earlier in the frame that finished it.
  frame();
  EXPECT_TRUE(told);
  EXPECT_TRUE(resumed);
  EXPECT_EQ(request->result(), WebResult::Success);
  EXPECT_FALSE(request->error);
  EXPECT_EQ(request->responseCode(), 200);
  EXPECT_EQ(request->text(), "hello bob");
  EXPECT_EQ(request->GetResponseHeader("x-tag"), "one");
  EXPECT_EQ(request->GetResponseHeader("X-Absent"), std::nullopt);
  // Nine is the length of "hello bob".
  EXPECT_EQ(request->downloadedBytes(), 9u);
  EXPECT_EQ(request->progress(), 1.f);
  EXPECT_THROW(request->SendWebRequest(&runner), base::Failure);  // once only
}

TEST_F(WebRequests, FailuresAreToldApartFromHttpErrors) {
  std::string refused;
  {
    // The server lives just long enough to hand out an address. Leaving the block closes it, so
    // the connection to that port is refused.
    test_support::HttpServer closed;
    refused = closed.url("/");
  }
  struct Case {
    std::string url;
    WebResult result;
    int64_t code;
    std::string error_part;
  };
  const Case cases[] = {
      {server.url("/missing"), WebResult::ProtocolError, 404, "404 Not Found"},
      {refused, WebResult::ConnectionError, 0, ""},
      {"", WebResult::ConnectionError, 0, ""},
      {"not a url", WebResult::ConnectionError, 0, "Malformed"},
      {"127.0.0.1/hello", WebResult::ConnectionError, 0, "Malformed"},  // no scheme is guessed
      {"http://", WebResult::ConnectionError, 0, "Malformed"},
      {"ftp://127.0.0.1/x", WebResult::ConnectionError, 0, ""},
      {server.url("/to-file"), WebResult::ConnectionError, 0, ""},  // a redirect may not leave HTTP
      {"file:///etc/hostname", WebResult::ConnectionError, 0, "outside the client's folders"},
      {"/etc/hostname", WebResult::ConnectionError, 0, "outside the client's folders"},
  };
  // Apart from the 404, every case has code 0, meaning that no HTTP answer is reported. That
  // includes /to-file, where a 302 did arrive before the redirect was turned down.
  for (const auto& c : cases) {
    auto request = fetch(WebRequest::Get(c.url));
    EXPECT_EQ(request->result(), c.result) << c.url;
    EXPECT_EQ(request->responseCode(), c.code) << c.url;
    // The ASSERT guards the lines below, which dereference the optional error.
    ASSERT_TRUE(request->error) << c.url;
    EXPECT_FALSE(request->error->empty()) << c.url;
    EXPECT_NE(request->error->find(c.error_part), std::string::npos) << c.url << ": " << *request->error;
  }
  auto missing = fetch(WebRequest::Get(server.url("/missing")));
  EXPECT_EQ(missing->text(), "no such page");  // the body of an HTTP error is kept
}

TEST_F(WebRequests, RedirectsAreFollowedWithinTheLimit) {
  auto followed = fetch(WebRequest::Get(server.url("/moved")));
  EXPECT_EQ(followed->responseCode(), 200);
  EXPECT_EQ(followed->text(), "hello ");
  auto kept = WebRequest::Get(server.url("/moved"));
  // With a limit of 0 the redirect is itself the answer: 302 with no error. The server therefore
  // counts a single visit to /hello, from the first request.
  kept->redirectLimit = 0;
  fetch(kept);
  EXPECT_EQ(kept->responseCode(), 302);
  EXPECT_FALSE(kept->error);
  EXPECT_EQ(server.hits("/hello"), 1);
}

TEST_F(WebRequests, BodiesMethodsAndRevalidation) {
  // The zero byte in the middle shows that bodies are carried by length and do not end at the
  // first zero, on the way out or back.
  auto post = fetch(WebRequest::Post(server.url("/echo"), base::Bytes{'a', 0, 'b'}, "application/x-test"));
  EXPECT_EQ(post->data(), (base::Bytes{'a', 0, 'b'}));
  EXPECT_EQ(post->GetResponseHeader("Content-Type"), "application/x-test");

  auto head = fetch(WebRequest::Head(server.url("/hello")));
  EXPECT_EQ(head->responseCode(), 200);
  EXPECT_TRUE(head->data().empty());

  auto first = fetch(WebRequest::Get(server.url("/etag")));
  ASSERT_EQ(first->GetResponseHeader("etag"), "\"v1\"");
  auto again = WebRequest::Get(server.url("/etag"));
  again->SetRequestHeader("If-None-Match", "\"v1\"");
  fetch(again);
  // A 304 counts as a success without an error, unlike the 404 of the test before, so a caller
  // must look at the code to learn that its stored copy still holds.
  EXPECT_EQ(again->responseCode(), 304);
  EXPECT_EQ(again->result(), WebResult::Success);
  EXPECT_FALSE(again->error);

  auto request = WebRequest::Get(server.url("/hello"));
  // A line break in a name or value would end the header line early, so that "Injected: yes" would
  // go out as a header of its own. The call throws when the header is set, before anything is
  // sent.
  EXPECT_THROW(request->SetRequestHeader("X-Evil", "a\r\nInjected: yes"), base::Failure);
  EXPECT_THROW(request->SetRequestHeader("X-Evil\n", "a"), base::Failure);
  EXPECT_THROW(request->SetRequestHeader("", "a"), base::Failure);
}

TEST_F(WebRequests, TimeOutsRunOnTheInjectedClock) {
  auto request = WebRequest::Get(server.url("/stalled"));
  request->timeout = 10;
  request->SendWebRequest(&runner);
  // Nine frames of one second stay under the limit of 10. The next two bring the clock to 11, so
  // the test does not depend on whether the limit is met at 10 exactly or passed. No real seconds
  // are spent waiting.
  for (int i = 0; i < 9; ++i) frame(1.0);
  EXPECT_FALSE(request->isDone());
  frame(1.0);
  frame(1.0);
  ASSERT_TRUE(request->isDone());
  EXPECT_EQ(request->result(), WebResult::ConnectionError);
  EXPECT_EQ(request->error, "Request timeout");

  auto aborted = WebRequest::Get(server.url("/stalled"));
  aborted->SendWebRequest(&runner);
  frame();
  // Abort finishes the request within the call; no further frame is needed to see it done.
  aborted->Abort();
  EXPECT_TRUE(aborted->isDone());
  EXPECT_EQ(aborted->error, "Request aborted");
}

TEST_F(WebRequests, LocalFilesOnlyInsideTheClientsFolders) {
  const std::filesystem::path cache = engine::Folders::current().temporary_cache();
  base::write_file_atomic(cache / "inside.txt", std::string_view("kept"));
  auto inside = fetch(WebRequest::Get("file://" + (cache / "inside.txt").string()));
  EXPECT_EQ(inside->result(), WebResult::Success);
  EXPECT_EQ(inside->text(), "kept");

  // A file missing from an allowed folder fails with the same result as a forbidden path.
  auto missing = fetch(WebRequest::Get("file://" + (cache / "none.txt").string()));
  EXPECT_EQ(missing->result(), WebResult::ConnectionError);
  EXPECT_TRUE(missing->data().empty());

  core_test::TempFolder outside;
  base::write_file_atomic(outside.path() / "secret.txt", std::string_view("secret"));
  std::filesystem::create_symlink(outside.path() / "secret.txt", cache / "link.txt");
  // The link and the path with ".." both begin with the cache folder's own path, so comparing the
  // start of the text would let them through. The check has to hold for the place a path really
  // leads to. Empty data shows that nothing was read from there.
  for (const auto& path : {outside.path() / "secret.txt", cache / "link.txt", cache / ".." / ".." / "x"}) {
    auto refused = fetch(WebRequest::Get("file://" + path.string()));
    EXPECT_EQ(refused->result(), WebResult::ConnectionError) << path;
    EXPECT_TRUE(refused->data().empty()) << path;
  }
}

/// Records what it is handed, and the request's state at the first block.
class Recorder final : public engine::DownloadHandler {
 public:
  // The owner is held as a reference to the test's pointer variable, because the request exists
  // before its handler and the test points the variable at another request later. It must be set
  // before the first block arrives. With refuse_after left at -1 all blocks are accepted.
  explicit Recorder(WebRequest*& owner, int refuse_after = -1) : owner_(owner), refuse_after_(refuse_after) {}
  bool ReceiveData(const uint8_t*, int32_t length) override {
    // The count goes up before the comparison below. With refuse_after 0 the first block makes
    // blocks 1, and 1 <= 0 fails, so it is refused; with 2, the third block would be the first one
    // refused.
    if (blocks++ == 0) {
      code_at_first = owner_->responseCode();
      type_at_first = owner_->GetResponseHeader("Content-Type").value_or("");
    }
    bytes += length;
    return refuse_after_ < 0 || blocks <= refuse_after_;
  }
  void ReceiveContentLength(uint64_t length) override { announced = length; }
  void CompleteContent() override { ++completions; }
  int blocks = 0, completions = 0;
  int64_t bytes = 0, code_at_first = 0;
  uint64_t announced = 0;
  std::string type_at_first;

 private:
  WebRequest*& owner_;
  int refuse_after_;
};

TEST_F(WebRequests, HandlersStreamTheBodyOnTheMainThread) {
  WebRequest* owner = nullptr;
  auto request = reflect::make<WebRequest>(server.url("/big"), "GET");
  // A plain pointer, not a Ref: the request already holds the handler, and a counted reference
  // back would keep both alive for good.
  owner = request.get();
  auto recorder = reflect::make<Recorder>(owner);
  request->downloadHandler = recorder;
  fetch(request);
  // Status and headers can be read by the time the first block is handed over, so a handler may
  // choose what to do with the body from them.
  EXPECT_EQ(recorder->code_at_first, 200);
  EXPECT_EQ(recorder->type_at_first, "application/octet-stream");
  EXPECT_EQ(recorder->announced, 300000u);
  EXPECT_EQ(recorder->bytes, 300000);
  EXPECT_EQ(recorder->completions, 1);
  EXPECT_EQ(request->result(), WebResult::Success);

  auto refused = reflect::make<WebRequest>(server.url("/big"), "GET");
  // Moving owner to the second request also changes what the first recorder sees, which is
  // harmless as that request has finished.
  owner = refused.get();
  auto stopper = reflect::make<Recorder>(owner, 0);
  refused->downloadHandler = stopper;
  fetch(refused);
  // A handler that returns false ends the transfer: the request fails, no second block is
  // delivered, and CompleteContent is not called.
  EXPECT_EQ(refused->result(), WebResult::ConnectionError);
  EXPECT_EQ(stopper->blocks, 1);
  EXPECT_EQ(stopper->completions, 0);
}

TEST_F(WebRequests, PicturesDecodeAndBadOnesFail) {
  auto good = fetch(WebRequest::GetTexture(server.url("/picture")));
  auto texture = good->downloadHandler.as<engine::DownloadHandlerTexture>()->texture();
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width(), 2);
  EXPECT_EQ(good->result(), WebResult::Success);

  // Three kinds of bad picture: one cut short, one claiming far too many pixels, and plain text.
  // Each is answered with status 200, so the failure is one of processing and not of the
  // connection or protocol.
  for (const char* path : {"/garbled", "/huge", "/hello"}) {
    auto bad = fetch(WebRequest::GetTexture(server.url(path)));
    EXPECT_EQ(bad->result(), WebResult::DataProcessingError) << path;
    EXPECT_TRUE(bad->error) << path;
    EXPECT_FALSE(bad->downloadHandler.as<engine::DownloadHandlerTexture>()->texture()) << path;
  }
  auto huge = fetch(WebRequest::GetTexture(server.url("/huge")));
  // The message names the claimed size, so it was taken from the header even though no pixels
  // follow it.
  EXPECT_NE(huge->error->find("10000x10000"), std::string::npos) << *huge->error;
}

TEST_F(WebRequests, ScriptsSendAndReadRequests) {
  script::ScriptState state;
  state.set_global("address", reflect::Value(server.url("/hello")));
  state.run(R"(
    request = Host.Engine.WebRequest.Get(address)
    request:SetRequestHeader("X-Who", "lua")
    request:SendWebRequest()
  )");
  auto request = state.global("request").as_object().as<WebRequest>();
  ASSERT_TRUE(request);
  // The script sends without naming a runner, so the request is driven by the global one. The
  // fixture's settle would step the wrong runner and never finish.
  for (int i = 0; i < 1'000'000 && !request->isDone(); ++i) {
    frames.run({&engine::StepRunner::global()}, 0);
    std::this_thread::yield();
  }
  auto r = state.run("return request.isDone, request.responseCode, request.text, request.error");
  EXPECT_TRUE(r[0].as_bool());
  EXPECT_EQ(r[1].as_int(), 200);
  EXPECT_EQ(r[2].as_text(), "hello lua");
  EXPECT_TRUE(r[3].is_nil());
  // The doubled backslash leaves \n for Lua to turn into a line break. The refusal reaches the
  // script as an ordinary error, which pcall reports as false.
  EXPECT_FALSE(state.run("return pcall(function() request:SetRequestHeader('A', 'b\\nc') end)")[0].as_bool());
}

TEST_F(WebRequests, PolledRequestsCompleteWithoutFrames) {
  // A caller that blocks the main thread polls; no frame runs meanwhile.
  WebRequest* owner = nullptr;
  auto request = reflect::make<WebRequest>(server.url("/big"), "GET");
  owner = request.get();
  auto recorder = reflect::make<Recorder>(owner);
  request->downloadHandler = recorder;
  request->SendWebRequest(&runner);
  // Nothing steps the runner in this loop, so asking isDone must itself move the request on and
  // deliver its blocks.
  for (int i = 0; i < 10'000'000 && !request->isDone(); ++i) std::this_thread::yield();
  ASSERT_TRUE(request->isDone());
  // Proof that the answer came without any frame having run.
  EXPECT_EQ(frames.time.frame_count(), 0);
  EXPECT_EQ(request->result(), WebResult::Success);
  EXPECT_EQ(recorder->code_at_first, 200);
  EXPECT_EQ(recorder->bytes, 300000);
  EXPECT_EQ(recorder->completions, 1);
  frame();
  frame();
  EXPECT_EQ(recorder->completions, 1);  // the frame step finds it done and delivers nothing again
}

TEST_F(WebRequests, FormsAreUrlEncodedOrMultipartInOrder) {
  auto fields = reflect::make<engine::WebForm>();
  fields->AddField("a b", "1&2=3");
  fields->AddField("name", "\xc3\xa9");
  auto encoded = fetch(WebRequest::PostForm(server.url("/raw"), fields));
  // Fields keep the order they were added in. The space becomes %20 and not a plus sign, & and =
  // inside a value become %26 and %3D so they cannot pass for separators, and the accented letter
  // is escaped as its two UTF-8 bytes.
  EXPECT_EQ(encoded->text(), "a%20b=1%262%3D3&name=%C3%A9");
  EXPECT_EQ(encoded->GetResponseHeader("X-Type"), "application/x-www-form-urlencoded");

  auto form = reflect::make<engine::WebForm>();
  form->AddField("key", "voices/a.amr");
  form->AddBinaryData("file", base::Bytes{'x', 0, 'y'}, "a.amr", "text/plain");
  form->AddField("file", "second");  // a text part may share a file part's name
  form->AddField("acl", "public-read");
  auto multipart = fetch(WebRequest::PostMultipart(server.url("/parts"), form));
  ASSERT_EQ(multipart->result(), WebResult::Success) << multipart->error.value_or("");
  const std::string type = multipart->GetResponseHeader("X-Type").value_or("");
  EXPECT_TRUE(type.starts_with("multipart/form-data; boundary=")) << type;
  // A text part has neither file name nor type, hence the three bars in a row. The length of 25 is
  // given because the file's data holds a zero byte, at which a string built from the bare literal
  // would stop: 22 characters up to the last bar and 3 of data.
  EXPECT_EQ(multipart->text(), "key|||voices/a.amr" + std::string("file|a.amr|text/plain|x\0y", 25) +
                                   "file|||second" + "acl|||public-read");

  auto texts = reflect::make<engine::WebForm>();  // no file at all
  texts->AddField("only", "text");
  // A form without files still goes out as multipart when PostMultipart is asked for it.
  EXPECT_EQ(fetch(WebRequest::PostMultipart(server.url("/parts"), texts))->text(), "only|||text");
  EXPECT_THROW(WebRequest::PostForm(server.url("/raw"), form), base::Failure);  // files have no URL form
}

TEST_F(WebRequests, RangesAskForPartOfTheBody) {
  auto request = WebRequest::Get(server.url("/digits"));
  // Counting from 0, byte 10 of the sixteen is "a", so the last six characters come back. The
  // partial status 206 is a success like 200.
  request->SetRequestHeader("Range", "bytes=10-");
  fetch(request);
  EXPECT_EQ(request->responseCode(), 206);
  EXPECT_EQ(request->result(), WebResult::Success);
  EXPECT_EQ(request->text(), "abcdef");
}

TEST_F(WebRequests, DotSegmentsAndEncodingsAreResolvedUnlessTheRequestSaysOtherwise) {
  // The client resolves the dots before sending, so the server sees /hello. With sendPathAsIs the
  // path goes out letter for letter and matches no route.
  EXPECT_EQ(fetch(WebRequest::Get(server.url("/x/../hello")))->text(), "hello ");
  auto as_is = WebRequest::Get(server.url("/x/./../hello"));
  as_is->sendPathAsIs = true;
  fetch(as_is);
  EXPECT_EQ(as_is->responseCode(), 404);
  EXPECT_EQ(server.seen().back().path, "/x/./../hello");

  auto decoded = fetch(WebRequest::Get(server.url("/gzipped")));
  EXPECT_EQ(decoded->text(), "stored as sent");
  EXPECT_NE(decoded->GetResponseHeader("X-Asked"), "[]");
  auto raw = WebRequest::Get(server.url("/gzipped"));
  // Turning decoding off changes both directions: no Accept-Encoding is sent, and the compressed
  // bytes are handed over as they came. The Content-Encoding header stays readable, so the caller
  // can tell that they still need unpacking.
  raw->decodeContent = false;
  fetch(raw);
  EXPECT_EQ(raw->text(), kGzipped);
  EXPECT_EQ(raw->GetResponseHeader("X-Asked"), "[]");
  EXPECT_EQ(raw->GetResponseHeader("Content-Encoding"), "gzip");
}

TEST_F(WebRequests, PackagedFilesArriveInALaterFrame) {
  core_test::TempFolder packaged;
  engine::Folders::current().set_packaged(packaged.path());
  base::write_file_atomic(packaged.path() / "version.txt", std::string_view("1.2.3\n"));
  auto request = WebRequest::Get(packaged.path().string() + "/version.txt");
  request->SendWebRequest(&runner);
  // Unlike a network request, which polling can complete, a packaged file must not report done
  // until a frame has run, however often it is asked.
  for (int i = 0; i < 10'000; ++i) ASSERT_FALSE(request->isDone());  // read meanwhile, held back
  ASSERT_TRUE(settle(request));
  EXPECT_EQ(request->result(), WebResult::Success);
  EXPECT_EQ(request->text(), "1.2.3\n");

  auto missing = fetch(WebRequest::Get(packaged.path().string() + "/none.txt"));
  EXPECT_TRUE(missing->data().empty());
  EXPECT_TRUE(missing->error);
  // The folder setting belongs to the shared current Folders and would otherwise go on naming a
  // temporary folder that ends with this test.
  engine::Folders::current().set_packaged({});
}

}  // namespace

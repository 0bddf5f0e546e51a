#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "engine/log/debug.h"
#include "support.h"

namespace {

using engine::Log;
using engine::LogType;

struct Received {
  std::string text;
  LogType type;
  std::thread::id thread;
};

// Records what a feed delivers; a listener method so that it can be removed by (function, target).
struct Feed {
  std::mutex lock;
  std::vector<Received> received;
  bool log_back = false;  // logs from inside its own call
  void on_entry(const std::string& text, const std::string&, LogType type) {
    {
      std::lock_guard guard(lock);
      received.push_back({text, type, std::this_thread::get_id()});
    }
    if (log_back) engine::Debug::Log("echo of " + text);
  }
  Log::Listener listener() { return Log::Listener(this, &Feed::on_entry); }
  size_t count(const std::string& text) {
    std::lock_guard guard(lock);
    size_t n = 0;
    for (const auto& r : received) n += r.text == text;
    return n;
  }
};

TEST(LogTest, TwoFeedsFromTwoThreadsNeitherReentering) {
  core_test::LogCapture sink;
  Feed threaded, main;
  threaded.log_back = main.log_back = true;
  Log::add_threaded_listener(threaded.listener());
  Log::add_listener(main.listener());
  Log::drain();  // whatever earlier tests left
  const auto main_thread = std::this_thread::get_id();
  std::thread worker([] {
    for (int i = 0; i < 50; ++i) engine::Debug::LogWarning("worker");
  });
  for (int i = 0; i < 50; ++i) engine::Debug::LogError("main");
  worker.join();

  EXPECT_EQ(threaded.count("worker"), 50u);
  EXPECT_EQ(threaded.count("main"), 50u);
  for (const auto& r : threaded.received) {
    if (r.text == "worker") {
      EXPECT_NE(r.thread, main_thread);
    }
  }
  EXPECT_EQ(threaded.count("echo of main"), 0u);  // its own echoes do not come back to it
  EXPECT_TRUE(main.received.empty());             // nothing before the main thread drains

  Log::drain();
  EXPECT_EQ(main.count("worker"), 50u);
  EXPECT_EQ(main.count("main"), 50u);
  EXPECT_EQ(main.count("echo of worker"), 50u);  // the threaded feed's echoes reach the main feed
  EXPECT_EQ(main.count("echo of echo of main"), 0u);
  EXPECT_EQ(main.received.size(), 200u);
  for (const auto& r : main.received) EXPECT_EQ(r.thread, main_thread);
  // The main feed's echoes reached the threaded feed, whose own echoes then stopped there.
  EXPECT_EQ(threaded.count("echo of main"), 50u);
  EXPECT_EQ(threaded.count("echo of echo of main"), 50u);
  Log::drain();
  EXPECT_EQ(main.received.size(), 200u);
  EXPECT_EQ(sink.count(LogType::Warning), 50u);
  // Every entry reached the handler: 100 logged, 100 threaded echoes, 200 main echoes, and the
  // threaded feed's 200 echoes of those.
  EXPECT_EQ(sink.entries().size(), 600u);

  Log::remove_threaded_listener(threaded.listener());
  Log::remove_listener(main.listener());
  engine::Debug::Log("after");
  Log::drain();
  EXPECT_EQ(threaded.count("after") + main.count("after"), 0u);
}

TEST(LogTest, DefaultHandlerWritesOneLineAndHookSeesUnhandled) {
  testing::internal::CaptureStderr();
  engine::Debug::LogAssertion("two\nlines stay one entry");
  engine::Debug::LogWarning("careful");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "[Assert] two\nlines stay one entry\n[Warning] careful\n");

  core_test::LogCapture sink;
  std::string hooked;
  Log::set_unhandled_hook([&](const std::exception& e) { hooked = e.what(); });
  auto context = reflect::make<reflect::Object>();
  Log::unhandled(std::runtime_error("lost"), context);
  Log::set_unhandled_hook({});
  EXPECT_EQ(hooked, "lost");
  ASSERT_EQ(sink.entries().size(), 1u);
  EXPECT_EQ(sink.entries()[0].type, LogType::Exception);
  EXPECT_EQ(sink.entries()[0].context, context);
}

}  // namespace

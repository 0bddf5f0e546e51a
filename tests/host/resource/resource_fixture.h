#pragma once
// A client that loads from a package the test writes: a world on a manual clock with the shared step
// host, the background work run by hand before each frame, a script state and the log recorded.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

#include "../../engine_core/support.h"
#include "engine/assets/async_operation.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "host/coroutine/coroutine_starter.h"
#include "script/state.h"
#include "support/held_resources.h"
#include "support/package.h"
#include "support/picture.h"

namespace resource_test {

struct Client : ::testing::Test {
  engine::ManualClock clock;
  engine::Time time{clock};
  engine::Current<engine::Time>::Scope time_scope{time};
  engine::World world;
  test_support::HeldResources leftovers;  // given back before the world goes
  core_test::LogCapture log;
  script::ScriptState lua;
  test_support::PackagedContent content;

  std::deque<std::function<void()>> jobs;

  Client() {
    engine::set_background_runner([this](std::function<void()> job) { jobs.push_back(std::move(job)); });
    world.create_object("CoroutineStarter")->AddComponent<CoroutineStarter>();
  }
  ~Client() override { engine::set_background_runner({}); }

  void frame() {
    while (!jobs.empty()) {
      auto job = std::move(jobs.front());
      jobs.pop_front();
      job();
    }
    clock.advance(0.016);
    world.frame(0.016);
  }
  template <class F>
  bool frames_until(F done) {
    for (int i = 0; i < 100 && !done(); ++i) frame();
    return done();
  }
  size_t logged(const std::string& text) {
    size_t n = 0;
    for (const auto& e : log.entries()) n += e.text.find(text) != std::string::npos;
    return n;
  }
};

}  // namespace resource_test

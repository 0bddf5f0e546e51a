#pragma once
// A client that loads from a package the test writes: a world on a manual clock with the shared step
// host, the background work run by hand before each frame, a script state and the log recorded.
#include <gtest/gtest.h>

#include <string>

#include "../../engine_core/support.h"
#include "engine/assets/async_operation.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "host/coroutine/coroutine_starter.h"
#include "script/state.h"
#include "support/frame_driver.h"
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
  test_support::FrameDriver driver{world, &clock};

  // The shared step host is looked up once per process unless told to look again: this world's.
  Client() {
    CoroutineStarter::initialized = false;
    world.create_object("CoroutineStarter")->AddComponent<CoroutineStarter>();
  }
  ~Client() override { CoroutineStarter::initialized = false; }

  void frame() { driver.frame(); }
  template <class F>
  bool frames_until(F done) {
    return driver.frames_until(done);
  }
  size_t logged(const std::string& text) {
    size_t n = 0;
    for (const auto& e : log.entries()) n += e.text.find(text) != std::string::npos;
    return n;
  }
};

}  // namespace resource_test

#pragma once
// A client that loads from a package the test writes: a world on a manual clock with the shared step
// host, the global step runner driven each frame, a script state and the log recorded.
#include <gtest/gtest.h>

#include <string>

#include "../../engine_core/support.h"
#include "engine/scene/world.h"
#include "engine/step/step_runner.h"
#include "engine/time/time.h"
#include "host/coroutine/coroutine_starter.h"
#include "script/state.h"
#include "support/package.h"
#include "support/picture.h"

namespace resource_test {

struct Client : ::testing::Test {
  engine::ManualClock clock;
  engine::Time time{clock};
  engine::Current<engine::Time>::Scope time_scope{time};
  engine::World world;
  core_test::LogCapture log;
  script::ScriptState lua;
  test_support::PackagedContent content;

  Client() { world.create_object("CoroutineStarter")->AddComponent<CoroutineStarter>(); }
  // The kept host must not outlive the engine's statics at exit.
  ~Client() override { CoroutineStarter::instance = nullptr; }

  void frame() {
    clock.advance(0.016);
    world.frame(0.016);
    for (auto moment : {engine::FrameMoment::Update, engine::FrameMoment::EndOfFrame})
      engine::StepRunner::global().advance(moment);
  }
  /// Frames until `done`; bundles open on a background thread, so the count is not fixed.
  template <class F>
  bool frames_until(F done) {
    for (int i = 0; i < 20000 && !done(); ++i) frame();
    return done();
  }
  size_t logged(const std::string& text) {
    size_t n = 0;
    for (const auto& e : log.entries()) n += e.text.find(text) != std::string::npos;
    return n;
  }
};

}  // namespace resource_test

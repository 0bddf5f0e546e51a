#pragma once
// Clips, players and animators driven by the world's frame loop on a manual clock, from scripts.
#include <gtest/gtest.h>

#include <string>

#include "../engine_core/support.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "script/state.h"

namespace anim_test {

struct AnimationFixture : ::testing::Test {
  core_test::LogCapture log;
  engine::ManualClock clock;
  engine::Time time{clock};
  engine::Current<engine::Time>::Scope use_time{time};
  engine::World world;
  script::ScriptState state;

  /// Frames of an eighth of a second, which adds up exactly.
  void frames(int count, double seconds = 0.125) {
    for (int i = 0; i < count; ++i) {
      clock.advance(seconds);
      world.frame(seconds);
    }
  }
  void run(const std::string& code) { state.run(code); }
  double number(const std::string& expression) {
    return state.run("return (" + expression + ") + 0.0")[0].as_number();
  }
  bool flag(const std::string& expression) { return state.run("return " + expression)[0].as_bool(); }
  std::string text(const std::string& expression) {
    return state.run("return tostring(" + expression + ")")[0].as_text();
  }
};

}  // namespace anim_test

#pragma once
// Tweens driven by the world's frame loop on a manual clock, reached from scripts through the bridge.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/world.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "engine/tween/tween_manager.h"
#include "script/state.h"

namespace tween_test {

struct TweenFixture : ::testing::Test {
  engine::ManualClock clock;
  engine::Time time{clock};
  engine::Current<engine::Time>::Scope use_time{time};
  engine::TweenManager tweens;
  engine::Current<engine::TweenManager>::Scope use_tweens{tweens};
  engine::World world;
  script::ScriptState state;

  /// Frames of `seconds` each, the clock moving with them; an eighth of a second adds up exactly.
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
  std::string text(const std::string& expression) {
    return state.run("return tostring(" + expression + ")")[0].as_text();
  }
};

}  // namespace tween_test

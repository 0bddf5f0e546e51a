// Steps started and written by scripts, on components, over injected frame time.
#include <gtest/gtest.h>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "script/state.h"

namespace {

// The order of the members matters. The time needs the clock and has to be current before the
// world and the script state are built, and as members go in reverse order, it is still current
// while those two are destroyed.
struct StepsFromScripts : ::testing::Test {
  engine::ManualClock clock;
  engine::Time time{clock};
  engine::Current<engine::Time>::Scope use_time{time};
  engine::World world;
  script::ScriptState state;

  void frames(int count, double seconds = 0.1) {
    for (int i = 0; i < count; ++i) world.frame(seconds);
  }
};

// With frames of 0.1 s, frame 1 logs "next" and starts the inner step, which begins its wait of
// 0.25 s there. Frames 2 and 3 bring the wait to 0.2 s, and frame 4 passes it with 0.3 s. The
// outer step follows in frame 5, so five frames are the fewest that finish it.
TEST_F(StepsFromScripts, ScriptCoroutinesWaitFramesSecondsAndOtherSteps) {
  auto host = world.create_object("Host");
  auto component = host->AddComponent<engine::Component>();
  state.set_global("host", reflect::Value(component));
  state.run(R"(
    log = {}
    local inner = bridge.step(function()
      coroutine.yield(Host.Engine.WaitForSeconds(0.25))
      log[#log + 1] = "inner " .. Host.Engine.Time.frameCount
    end)
    handle = host:StartCoroutine(bridge.step(function(tag)
      log[#log + 1] = tag .. " " .. Host.Engine.Time.frameCount
      coroutine.yield()
      log[#log + 1] = "next " .. Host.Engine.Time.frameCount
      coroutine.yield(host:StartCoroutine(inner))
      log[#log + 1] = "after " .. Host.Engine.Time.frameCount
    end, "first"))
  )");
  EXPECT_EQ(state.run("return table.concat(log, ',')")[0].as_text(), "first 0");  // ran inside the start call
  frames(5);
  // A step waiting on a handle goes on in the pass after the one in which that step ended.
  EXPECT_EQ(state.run("return table.concat(log, ',')")[0].as_text(), "first 0,next 1,inner 4,after 5");
  EXPECT_TRUE(state.run("return handle.done")[0].as_bool());
}

// The counting step runs once inside its start call and once in each of three frames, which makes
// 4. The other step fails in the first of those frames without holding it up.
TEST_F(StepsFromScripts, AFailingScriptStepEndsAloneAndStopWorks) {
  auto component = world.create_object("Host")->AddComponent<engine::Component>();
  state.set_global("host", reflect::Value(component));
  state.run(R"(
    count = 0
    bad = host:StartCoroutine(bridge.step(function() coroutine.yield() error("broken") end))
    good = host:StartCoroutine(bridge.step(function() while true do count = count + 1 coroutine.yield() end end))
  )");
  frames(3);
  state.run("host:StopCoroutine(good)");
  // These frames would raise the count to 7 if the stopped step still ran.
  frames(3);
  // A step that failed and a step that was stopped both report done.
  auto r = state.run("return count, bad.done, good.done, good.running");
  EXPECT_EQ(r[0].as_int(), 4);
  EXPECT_TRUE(r[1].as_bool());
  EXPECT_TRUE(r[2].as_bool());
  EXPECT_FALSE(r[3].as_bool());
}

}  // namespace

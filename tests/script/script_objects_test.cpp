// Objects that scripts make: a new object belongs to the active scene, so its components wake and
// run their steps as those of loaded objects do.
#include <gtest/gtest.h>

#include "engine/scene/world.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "script/state.h"

namespace {

TEST(ScriptObjects, ANewObjectIsARootOfTheActiveSceneAndRunsItsComponentsSteps) {
  engine::ManualClock clock;
  engine::Time time{clock};
  engine::Current<engine::Time>::Scope use_time{time};
  engine::World world;
  script::ScriptState state;
  state.run(R"(
    made = Host.Engine.SceneObject("Made")
    ticks = 0
    local host = made:AddComponent("Component")
    host:StartCoroutine(bridge.step(function()
      while true do ticks = ticks + 1 coroutine.yield() end
    end))
  )");
  for (int i = 0; i < 3; ++i) world.frame(0.1);
  EXPECT_EQ(state.run("return Host.Engine.SceneObject.Find('Made') == made, made.activeInHierarchy, ticks"),
            (reflect::ValueList{reflect::Value(true), reflect::Value(true), reflect::Value(4)}));
}

}  // namespace

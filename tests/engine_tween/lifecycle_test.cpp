// How tweens die: the kill callback runs once whatever the cause, and callbacks may kill and make
// tweens while the manager walks its list.
#include "tween_fixture.h"

#include "engine/log/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine_core/support.h"

namespace {

using tween_test::TweenFixture;

// A, B and C reach scripts twice: under their names as transforms, which tweens animate, and as
// go_A, go_B and go_C, the scene objects a script can destroy. The counted helper zeroes its entry
// and hands back what OnKill returns, so more settings can be chained and a tween that never dies
// reads 0 rather than nil.
struct Lifecycle : TweenFixture {
  reflect::Ref<engine::SceneObject> a = world.create_object("A"), b = world.create_object("B"),
                                    c = world.create_object("C");
  void SetUp() override {
    for (auto* o : {&a, &b, &c})
      state.set_global((*o)->name(), reflect::Value(reflect::Ref<engine::Transform>(&(*o)->transform())));
    for (auto* o : {&a, &b, &c}) state.set_global("go_" + (*o)->name(), reflect::Value(*o));
    run(R"(
      T = Host.Engine.Tweens; E = Host.Engine.Ease; kills = {}; log = {}
      function note(s) log[#log + 1] = s end
      function counted(name, tw)
        kills[name] = 0
        return tw:OnKill(function() kills[name] = kills[name] + 1 end)
      end
    )");
  }
};

// Each name has its own cause of death: "auto" runs out after 0.2 s, T.Kill(B) takes both tweens
// on B, destroying C takes "destroyed", "inner" goes with its sequence, and KillAll takes what is
// left, which is "request".
TEST_F(Lifecycle, KillRunsOnceWhateverEndsTheTween) {
  run(R"(
    counted("auto", T.LocalMoveX(A, 1, 0.2))
    counted("byTarget", T.LocalMoveY(B, 1, 5))
    counted("byTarget2", T.Scale(B, 2, 5))
    counted("destroyed", T.LocalMoveZ(C, 1, 5))
    counted("request", T.Float(function() return 0 end, function() end, 1, 5)):OnComplete(function() note("request done") end)
    completed = counted("completed", T.Float(function() return 0 end, function(x) last = x end, 1, 5))
      :OnComplete(function() note("completed done") end)
    local inner = counted("inner", T.LocalMoveX(A, 3, 5))
    seq = counted("seq", T.Sequence():Append(inner))
  )");
  frames(1);
  run("T.Kill(B); Host.Engine.SceneObject.Destroy(go_C)");
  run("completed:Kill(true); completed:Kill(true)");  // completes, then dies; the second call is ignored
  frames(3);
  run("seq:Kill()");
  run("T.KillAll()");
  // One more frame gives a second kill callback the chance to show up before the counts are read.
  frames(1);
  for (const char* name :
       {"auto", "byTarget", "byTarget2", "destroyed", "request", "completed", "inner", "seq"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(number(std::string("kills.") + name), 1);
  }
  EXPECT_EQ(text("table.concat(log, ',')"), "completed done");  // killing without completing stays silent
  EXPECT_EQ(number("last"), 1);
  EXPECT_EQ(tweens.TotalActive(), 0);
}

// The killer is made first, so its OnUpdate runs before the victim on B is reached. The made
// variable keeps that callback from doing its work again in later frames.
TEST_F(Lifecycle, CallbacksKillAndMakeTweensMidUpdate) {
  run(R"(
    killer = T.LocalMoveX(A, 10, 1):SetEase(E.Linear):OnUpdate(function()
      if made then return end
      T.Kill(B)
      made = counted("made", T.LocalMoveZ(C, 1, 1):SetEase(E.Linear))
    end)
    counted("victim", T.LocalMoveY(B, 10, 1):SetEase(E.Linear))
    selfTween = counted("self", T.Float(function() return 0 end, function() end, 1, 1))
    selfTween:OnUpdate(function() selfTween:Kill() end)
  )");
  frames(1);
  EXPECT_EQ(number("kills.victim"), 1);
  EXPECT_EQ(number("B.localPosition.y"), 0);  // killed before its turn in the same update
  EXPECT_EQ(number("C.localPosition.z"), 0);  // made during the update: moves from the next one
  EXPECT_EQ(number("kills.self"), 1);
  // Five frames move A by 5 x 1.25 = 6.25, while the tween on C has had four of them: 4 x 0.125 =
  // 0.5.
  frames(4);
  EXPECT_NEAR(number("C.localPosition.z"), 0.5, 1e-4);
  EXPECT_NEAR(number("A.localPosition.x"), 6.25, 1e-4);
  EXPECT_EQ(number("kills.made"), 0);
}

TEST_F(Lifecycle, AFailingCallbackIsLoggedAndEndsOnlyItsTween) {
  core_test::LogCapture logs;
  run(R"(
    counted("bad", T.LocalMoveX(A, 1, 1):OnUpdate(function() error("broken update") end))
    good = T.LocalMoveY(B, 1, 1):SetEase(E.Linear)
  )");
  // The callback would raise an error in every frame it ran. One logged exception after four
  // frames shows that the first error ended its tween, while B went on to 4 x 0.125 = 0.5.
  frames(4);
  EXPECT_EQ(number("kills.bad"), 1);
  EXPECT_NEAR(number("B.localPosition.y"), 0.5, 1e-4);
  EXPECT_EQ(logs.count(engine::LogType::Exception), 1u);
}

TEST_F(Lifecycle, ADestroyedTargetIsSurvivedByEveryCall) {
  // With auto-kill off on one tween and the other paused, neither ends by itself, so the kills
  // counted below come from the destroyed target.
  run("tw = counted('t', T.LocalMoveX(A, 1, 1)):SetAutoKill(false)");
  run("held = counted('held', T.LocalMoveY(A, 1, 1)); held:Pause()");
  frames(2);
  run("Host.Engine.SceneObject.DestroyImmediate(go_A)");
  run("tw:Complete(); tw:Rewind(); tw:Goto(0.5); tw:Restart()");
  frames(2);
  EXPECT_EQ(number("kills.t"), 1);
  EXPECT_EQ(number("kills.held"), 1);
  EXPECT_FALSE(state.run("return tw:IsActive()")[0].as_bool());
  // A tween on an already destroyed target is refused at once.
  EXPECT_THROW(run("T.LocalMoveX(A, 1, 1)"), std::exception);
}

}  // namespace

// When tweens start, how their loops, delays and time scales run, and how scripts control them.
#include "tween_fixture.h"

#include "engine/scene/transform.h"

namespace {

using tween_test::TweenFixture;

// The log works as a trace of callbacks in call order. Frames last an eighth of a second, so eight
// of them run a one-second tween to its end.
struct Timing : TweenFixture {
  reflect::Ref<engine::SceneObject> box = world.create_object("Box");
  void SetUp() override {
    state.set_global("box", reflect::Value(reflect::Ref<engine::Transform>(&box->transform())));
    run("T = Host.Engine.Tweens; E = Host.Engine.Ease; log = {}; function note(s) log[#log + 1] = s end");
  }
  std::string log() { return text("table.concat(log, ',')"); }
};

// The delay of 0.5 s is four frames. After three nothing has been noted, and the fourth starts the
// tween and reads x as 2. Half of the one-second run then gives 2 + 8 x 0.5 = 6.
TEST_F(Timing, NewTweensStartOnTheNextUpdateAndReadTheirStartAfterTheDelay) {
  run(R"(
    tw = T.LocalMoveX(box, 10, 1):SetDelay(0.5):SetEase(E.Linear)
      :OnStart(function() note("start " .. box.localPosition.x) end)
      :OnComplete(function() note("complete") end)
      :OnKill(function() note("kill") end)
  )");
  EXPECT_FALSE(state.run("return tw:IsInitialized()")[0].as_bool());
  frames(2);
  box->transform().set_local_position({2, 0, 0});  // moved during the delay: the tween starts from here
  frames(1);
  EXPECT_EQ(log(), "");
  frames(1);
  EXPECT_EQ(log(), "start 2.0");
  frames(4);
  EXPECT_NEAR(number("box.localPosition.x"), 6, 1e-4);
  frames(4);
  EXPECT_NEAR(number("box.localPosition.x"), 10, 1e-5);
  // The kill comes after the completion, since auto-kill is what ends a finished tween.
  EXPECT_EQ(log(), "start 2.0,complete,kill");
  EXPECT_FALSE(state.run("return tw:IsActive()")[0].as_bool());
  EXPECT_EQ(tweens.TotalActive(), 0);
}

TEST_F(Timing, LoopsRestartYoyoIncrementalAndEndless) {
  run(R"(
    v = {}
    local function make(k, loops, kind)
      v[k] = 0
      return T.Float(function() return v[k] end, function(x) v[k] = x end, 1, 1)
        :SetEase(E.Linear):SetLoops(loops, kind):OnComplete(function() note(k) end)
    end
    local L = Host.Engine.LoopType
    make("restart", 2, L.Restart)
    make("yoyo", 3, L.Yoyo)
    make("incremental", 2, L.Incremental)
    endless = make("endless", -1, L.Restart)
  )");
  // Frame counts are added to those before, so the samples fall at 0.5, 1.5, 2.5 and 3.5 s, in the
  // middle of a loop where the kinds differ most clearly. At 1.5 s restart is at 0.5 again, yoyo
  // is at 0.5 on its way back, and incremental has gone on to 1.5.
  struct Sample {
    int frames;  // further frames of 1/8 s
    double restart, yoyo, incremental, endless;
  } samples[] = {{4, 0.5, 0.5, 0.5, 0.5}, {8, 0.5, 0.5, 1.5, 0.5}, {8, 1, 0.5, 2, 0.5}, {8, 1, 1, 2, 0.5}};
  for (const auto& s : samples) {
    frames(s.frames);
    SCOPED_TRACE(number("Host.Engine.Time.time"));
    EXPECT_NEAR(number("v.restart"), s.restart, 1e-4);
    EXPECT_NEAR(number("v.yoyo"), s.yoyo, 1e-4);
    EXPECT_NEAR(number("v.incremental"), s.incremental, 1e-4);
    EXPECT_NEAR(number("v.endless"), s.endless, 1e-4);
  }
  // Restart and incremental both finish at 2 s and report in the order they were made; yoyo has a
  // third loop and follows at 3 s.
  EXPECT_EQ(log(), "restart,incremental,yoyo");  // endless loops never complete
  EXPECT_EQ(number("endless:CompletedLoops()"), 3);
  EXPECT_TRUE(state.run("return endless:IsPlaying()")[0].as_bool());
}

TEST_F(Timing, TimeScalesAndUnscaledTime) {
  run(R"(
    v = {0, 0, 0}
    local function make(k) return T.Float(function() return v[k] end, function(x) v[k] = x end, 1, 1):SetEase(E.Linear) end
    make(1)
    make(2):SetUpdate(true)
    make(3).timeScale = 3
    Host.Engine.Time.timeScale = 0.5
  )");
  // Half a second of clock time gives 0.5 x 0.5 = 0.25 under the global scale, 0.5 for the tween
  // on unscaled time, and 0.5 x 0.5 x 3 = 0.75 where the tween's own scale multiplies the global
  // one.
  frames(4);
  EXPECT_NEAR(number("v[1]"), 0.25, 1e-4);
  EXPECT_NEAR(number("v[2]"), 0.5, 1e-4);
  EXPECT_NEAR(number("v[3]"), 0.75, 1e-4);
}

TEST_F(Timing, HeldTweensPlayForwardBackwardRewindAndReplay) {
  run(R"(
    tw = T.LocalMoveY(box, 4, 1):SetEase(E.Linear):SetAutoKill(false):OnComplete(function() note("done") end)
    tw:Pause()
  )");
  box->transform().set_local_position({0, 1, 0});
  frames(5);
  EXPECT_EQ(number("box.localPosition.y"), 1);  // held: not even started
  run("tw:Play()");
  frames(4);
  EXPECT_NEAR(number("box.localPosition.y"), 2.5, 1e-4);
  run("tw:PlayBackwards()");
  frames(2);
  EXPECT_NEAR(number("box.localPosition.y"), 1.75, 1e-4);
  // Two of these four frames reach the start; the other two must leave y there instead of running
  // below it.
  frames(4);
  EXPECT_NEAR(number("box.localPosition.y"), 1, 1e-5);
  EXPECT_FALSE(state.run("return tw:IsPlaying()")[0].as_bool());  // stops at the start
  run("tw:PlayForward()");
  frames(8);
  EXPECT_EQ(log(), "done");
  EXPECT_TRUE(state.run("return tw:IsActive() and tw:IsComplete()")[0].as_bool());  // auto-kill off
  box->transform().set_local_position({0, 9, 0});
  run("tw:Rewind()");
  EXPECT_EQ(number("box.localPosition.y"), 1);  // the pose of the first start, not re-read
  run("tw:Restart()");
  frames(4);
  EXPECT_NEAR(number("box.localPosition.y"), 2.5, 1e-4);
  // Completing from half way notes "done" a second time, as Restart made the tween unfinished
  // again.
  run("tw:Complete()");
  EXPECT_EQ(number("box.localPosition.y"), 4);
  EXPECT_EQ(log(), "done,done");
  // The second argument leaves the tween playing after the jump to 0.25 s.
  run("tw:Goto(0.25, true)");
  EXPECT_NEAR(number("box.localPosition.y"), 1.75, 1e-5);
  EXPECT_TRUE(state.run("return tw:IsPlaying()")[0].as_bool());
}

TEST_F(Timing, NewTweensCanBeHeldByDefault) {
  // The default is put back before the first frame, and the tween stays held: the setting counts
  // when a tween is made, not when it would start.
  run("T.defaultAutoPlay = false; tw = T.LocalMoveX(box, 1, 0.2); T.defaultAutoPlay = true");
  frames(3);
  EXPECT_EQ(number("box.localPosition.x"), 0);
  EXPECT_EQ(tweens.TotalPlaying(), 0);
  run("T.PlayAll()");
  frames(3);
  EXPECT_EQ(number("box.localPosition.x"), 1);
}

TEST_F(Timing, UnsetTakesTheDefaultEaseAndCurvesEase) {
  run(R"(
    v = {0, 0, 0, 0}
    T.Float(function() return v[1] end, function(x) v[1] = x end, 1, 1)
    T.Float(function() return v[2] end, function(x) v[2] = x end, 1, 1):SetEase(function(t) return t * t * t end)
    T.Float(function() return v[4] end, function(x) v[4] = x end, 1, 1):SetEase(9)  -- by number: out-cubic
  )");
  // All three are half way, where the curves are easy to tell apart: out-quad is 1 - 0.5 x 0.5 =
  // 0.75, the script's cube is 0.125, and out-cubic is 1 - 0.125 = 0.875.
  frames(4);
  EXPECT_NEAR(number("v[1]"), 0.75, 1e-4);  // out-quad
  EXPECT_NEAR(number("v[2]"), 0.125, 1e-4);
  EXPECT_NEAR(number("v[4]"), 0.875, 1e-4);
  // The new default applies to tweens made after it, here in-quad with 0.5 x 0.5 = 0.25.
  run("T.defaultEase = E.InQuad; T.Float(function() return 0 end, function(x) v[3] = x end, 1, 1)");
  frames(4);
  EXPECT_NEAR(number("v[3]"), 0.25, 1e-4);
}

}  // namespace

// Sequences from scripts: placing tweens and callbacks, nested tweens' start values and callbacks,
// loops, and completing everything.
#include "tween_fixture.h"

#include "engine/scene/transform.h"

namespace {

using tween_test::TweenFixture;

// The log collects notes in call order and is compared as one comma-joined string. The at helper
// prints the frame's time with three decimals, so times such as 1.250 match exactly as text.
struct Sequences : TweenFixture {
  reflect::Ref<engine::SceneObject> box = world.create_object("Box");
  void SetUp() override {
    state.set_global("box", reflect::Value(reflect::Ref<engine::Transform>(&box->transform())));
    run(R"(
      T = Host.Engine.Tweens; E = Host.Engine.Ease; log = {}
      function note(s) log[#log + 1] = s end
      function at() return string.format("%.3f", Host.Engine.Time.time) end
    )");
  }
  std::string log() { return text("table.concat(log, ',')"); }
};

// The timeline: x fills 0 to 1, y joins it at 0 and ends at 0.5, the interval reaches 1.5, and z
// runs from there to 2.5, which is the whole duration.
TEST_F(Sequences, AppendJoinInsertIntervalAndCallbacksRunOnTheTimeline) {
  run(R"(
    local x = T.LocalMoveX(box, 2, 1):SetEase(E.Linear):OnStart(function() note("x start " .. at()) end)
      :OnComplete(function() note("x done " .. at()) end)
    local y = T.LocalMoveY(box, 3, 0.5):SetEase(E.Linear):OnStart(function() note("y start " .. at()) end)
    local z = T.LocalMoveZ(box, 4, 1):SetEase(E.Linear):OnStart(function() note("z start " .. at()) end)
    seq = T.Sequence():Append(x):Join(y):AppendInterval(0.5):Append(z)
      :InsertCallback(0, function() note("zero " .. at()) end)
      :InsertCallback(1.2, function() note("call " .. at()) end)
      :AppendCallback(function() note("end " .. at()) end)
      :OnComplete(function() note("seq done " .. at()) end)
  )");
  EXPECT_NEAR(number("seq:Duration()"), 2.5, 1e-5);
  frames(4);
  EXPECT_NEAR(number("box.localPosition.x"), 1, 1e-4);
  EXPECT_NEAR(number("box.localPosition.y"), 3, 1e-4);
  // Sixteen frames make 2.0 s, half a second into z's one-second move to 4, hence 2.
  frames(12);
  EXPECT_NEAR(number("box.localPosition.z"), 2, 1e-4);
  frames(4);
  // A note carries the time of the frame that reached its point, not the point itself: position 0
  // is logged at 0.125 and the callback at 1.2 is logged at 1.250. Within one frame the tweens'
  // starts come before the inserted callback.
  EXPECT_EQ(log(),
            "x start 0.125,y start 0.125,zero 0.125,x done 1.000,call 1.250,z start 1.500,end 2.500,"
            "seq done 2.500");
  EXPECT_FALSE(state.run("return seq:IsActive()")[0].as_bool());
}

TEST_F(Sequences, NestedTweensReadTheirStartWhenTheyBeginAndSequencesTakeOverLiveTweens) {
  run(R"(
    live = T.LocalMoveY(box, 8, 1):SetEase(E.Linear)
  )");
  frames(2);  // running alone for a while
  EXPECT_NEAR(number("box.localPosition.y"), 2, 1e-4);
  run(R"(
    first = T.LocalMoveX(box, 5, 0.5):SetEase(E.Linear)
    second = T.LocalMoveX(box, 1, 0.5):SetEase(E.Linear)  -- starts from where first ends
    seq = T.Sequence():Append(first):Append(second):Insert(0.5, live)
    seq:Pause()
  )");
  frames(8);
  EXPECT_NEAR(number("box.localPosition.y"), 2, 1e-4);  // held with its sequence
  EXPECT_EQ(number("box.localPosition.x"), 0);
  run("seq:Play()");
  // Half a second of play ends the first tween exactly at 5 and just reaches the point where live
  // was inserted, so y has not moved yet.
  frames(4);
  EXPECT_NEAR(number("box.localPosition.x"), 5, 1e-4);
  EXPECT_NEAR(number("box.localPosition.y"), 2, 1e-4);  // taken over: starts afresh when reached
  // Another 0.375 s is three quarters of the second tween, 5 - 4 x 0.75 = 2. The live tween
  // restarts from the y it finds, 2 + 6 x 0.375 = 4.25, and not from its old start at 0.
  frames(3);
  EXPECT_NEAR(number("box.localPosition.x"), 2, 1e-4);
  EXPECT_NEAR(number("box.localPosition.y"), 4.25, 1e-4);
  frames(8);
  EXPECT_NEAR(number("box.localPosition.x"), 1, 1e-4);
  EXPECT_NEAR(number("box.localPosition.y"), 8, 1e-4);
}

TEST_F(Sequences, LoopingSequencesReplayTheirContent) {
  run(R"(
    count = 0
    local x = T.LocalMoveX(box, 1, 0.5):SetEase(E.Linear):OnComplete(function() count = count + 1 end)
    seq = T.Sequence():Append(x):AppendInterval(0.5):SetLoops(2, Host.Engine.LoopType.Restart)
    yoyo = T.Sequence():Append(T.LocalMoveY(box, 2, 1):SetEase(E.Linear)):SetLoops(2, Host.Engine.LoopType.Yoyo)
  )");
  // At 1.25 s the first sequence, one second a pass with its interval, is 0.25 s into pass two, so
  // x is 0.25 / 0.5 = 0.5. The yoyo has come back a quarter of its way: 2 x 0.75 = 1.5.
  frames(10);
  EXPECT_NEAR(number("box.localPosition.x"), 0.5, 1e-4);  // second pass, from the start again
  EXPECT_NEAR(number("box.localPosition.y"), 1.5, 1e-4);  // on the way back
  frames(8);
  // The nested OnComplete runs once in each of the two passes.
  EXPECT_EQ(number("count"), 2);
  EXPECT_NEAR(number("box.localPosition.y"), 0, 1e-4);
}

TEST_F(Sequences, CompleteAllWithoutInnerCallbacksAndKillWithCompletion) {
  run(R"(
    local inner = T.LocalMoveX(box, 1, 1):OnComplete(function() note("inner") end)
    seq = T.Sequence():Append(inner):InsertCallback(0.5, function() note("call") end)
      :OnComplete(function() note("seq") end)
    alone = T.LocalMoveY(box, 2, 1):OnComplete(function() note("alone") end)
    endless = T.LocalMoveZ(box, 3, 1):SetLoops(-1)
  )");
  frames(1);
  // Passing false silences what lies inside a sequence, both the nested tween's OnComplete and the
  // inserted callback. The top-level tweens still report, in the order they were made.
  run("T.CompleteAll(false)");
  EXPECT_EQ(log(), "seq,alone");
  EXPECT_EQ(number("box.localPosition.x"), 1);
  EXPECT_EQ(number("box.localPosition.y"), 2);
  EXPECT_TRUE(state.run("return endless:IsActive()")[0].as_bool());  // endless loops never complete
  run(R"(
    log = {}
    local inner = T.LocalMoveX(box, 4, 1):OnComplete(function() note("inner") end)
    seq2 = T.Sequence():Append(inner):InsertCallback(0.5, function() note("call") end)
      :OnComplete(function() note("seq") end)
  )");
  frames(1);
  // Kill(true) completes with the inner callbacks included. The jump to the end notes the nested
  // tween before the callback, although the callback sits earlier, at 0.5.
  run("seq2:Kill(true)");
  EXPECT_EQ(log(), "inner,call,seq");
  EXPECT_EQ(number("box.localPosition.x"), 4);
}

// A refused Append raises no script error, so the durations are what shows it: s1 keeps the 1 s of
// its first tween, and s2 stays at 0 after being offered a tween that is taken and one that is
// dead.
TEST_F(Sequences, RefusesWhatItCannotHold) {
  run(R"(
    a = T.LocalMoveX(box, 1, 1)
    s1 = T.Sequence():Append(a)
    s2 = T.Sequence():Append(a)   -- already in s1
    s1:Append(s1)                 -- itself
    dead = T.LocalMoveY(box, 1, 1); dead:Kill()
    s2:Append(dead)
  )");
  EXPECT_NEAR(number("s1:Duration()"), 1, 1e-6);
  EXPECT_EQ(number("s2:Duration()"), 0);
  // One frame is enough to start s1, after which its content is fixed.
  frames(1);
  run("s1:Append(T.LocalMoveZ(box, 1, 1))");  // started: locked
  EXPECT_NEAR(number("s1:Duration()"), 1, 1e-6);
}

}  // namespace

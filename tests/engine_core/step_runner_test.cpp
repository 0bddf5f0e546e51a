/*
 * Runs coroutine steps against a clock moved by hand and checks when each wait ends, in which
 * order steps take turns, and what stopping, failing and nesting do. Unless a runner defers first
 * turns, start() runs a step up to its first real wait; frames.run() then begins a frame and gives
 * the listed runners their passes, where waits that are over resume. The handle from start() tells
 * how a step ended and can be awaited by other steps. Steps report through trace, counters or a
 * Resumed that they hold by reference.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "base/failure.h"
#include "engine/step/step_runner.h"
#include "support.h"

using engine::FrameMoment;
using engine::Step;
using engine::StepHandle;
using engine::StepRunner;
using State = engine::StepHandle::State;

namespace {

// Where a step went on after its wait. The frame stays at -1 until then, which the tests read as
// not resumed yet.
struct Resumed {
  int frame = -1;
  FrameMoment moment = FrameMoment::Update;
};

// Sets `flag` when the step's frame lets go of its locals.
struct Sentinel {
  bool* flag;
  ~Sentinel() { *flag = true; }
};

// Step bodies here are named closures declared before the runner: a coroutine lambda reads its
// captures through the closure, which must outlive the step, and the runner's end releases the
// steps' locals, which refer to the test's.
class StepRunnerTest : public ::testing::Test {
 protected:
  // Held by the fixture, so both members outlive the runner that each test creates as a local.
  core_test::Frames frames;
  std::vector<std::string> trace;
};

// The wait is moved into the step's own frame, while out and frames are references that must
// outlive the step. The clock is read straight after the wait, so a wait that is over inside
// start() on a fresh clock gives frame 0.
Step wait_once(engine::Wait wait, Resumed& out, core_test::Frames& frames) {
  co_await std::move(wait);
  out = {frames.time.frame_count(), frames.moment};
}

// With 0 frames it is still a coroutine, but it ends on its first turn without having waited.
Step ends_after(int frames) {
  for (int i = 0; i < frames; ++i) co_await engine::NextFrame{};
}

struct WaitCase {
  const char* name;
  // A function and not a ready wait, because each case runs on its own clock and a predicate has
  // to read that one.
  std::function<engine::Wait(core_test::Frames&)> wait;
  float time_scale;
  Resumed expected;  // frame -1: not within ten frames; frame 0: inside start()
};

TEST_F(StepRunnerTest, EachWaitResumesAtItsFrameAndMoment) {
  // A frame lasts about 0.1 s, so 0.25 s is not over at 0.2 and ends in frame 3. Time scale 0
  // holds up the scaled wait for good but not the real one. An expected value such as {3} leaves
  // the moment at Update. The ended handle comes from a temporary runner that is gone before the
  // await, so the handle has to stand without it.
  const WaitCase cases[] = {
      {"next frame", [](auto&) { return engine::NextFrame{}; }, 1, {1, FrameMoment::Update}},
      {"end of frame", [](auto&) { return engine::EndOfFrame{}; }, 1, {1, FrameMoment::EndOfFrame}},
      {"scaled seconds", [](auto&) { return engine::WaitForSeconds{0.25f}; }, 1, {3, FrameMoment::Update}},
      {"scaled seconds, scale 0", [](auto&) { return engine::WaitForSeconds{0.25f}; }, 0, {-1}},
      {"zero seconds", [](auto&) { return engine::WaitForSeconds{0}; }, 1, {1, FrameMoment::Update}},
      {"real seconds, scale 0", [](auto&) { return engine::WaitForSecondsRealtime{0.25f}; }, 0, {3}},
      {"until",
       [](auto& f) { return engine::WaitUntil([&f] { return f.time.frame_count() >= 4; }); },
       1,
       {4}},
      {"until, already true", [](auto&) { return engine::WaitUntil([] { return true; }); }, 1, {0}},
      {"until, never", [](auto&) { return engine::WaitUntil([] { return false; }); }, 1, {-1}},
      {"a step", [](auto&) { return ends_after(2); }, 1, {2}},
      {"a step with no wait", [](auto&) { return ends_after(0); }, 1, {0}},
      {"an ended handle", [](auto&) { return StepRunner().start(ends_after(0)); }, 1, {0}},
      {"no handle", [](auto&) { return reflect::Ref<StepHandle>(); }, 1, {0}},
  };
  for (const WaitCase& c : cases) {
    SCOPED_TRACE(c.name);
    core_test::Frames f;
    f.time.set_time_scale(c.time_scale);
    StepRunner r({}, &f.time);
    Resumed resumed;
    auto handle = r.start(wait_once(c.wait(f), resumed, f));
    for (int i = 0; i < 10 && resumed.frame < 0; ++i) f.run({&r});
    EXPECT_EQ(resumed.frame, c.expected.frame);
    if (c.expected.frame >= 0) {
      EXPECT_EQ(resumed.moment, c.expected.moment);
    }
    // The handle must agree with the record: done if the wait ended, and still open after ten
    // frames if it did not.
    EXPECT_EQ(handle->done(), c.expected.frame >= 0);
  }
}

TEST_F(StepRunnerTest, AWaitBegunInAFrameNeverEndsInThatFramesPass) {
  Resumed frame_wait, zero_seconds, until;
  bool ready = true;
  StepRunner runner({}, &frames.time);
  frames.time.begin_frame(0.1);  // frame 1 has begun; the runner's pass is still to come
  runner.start(wait_once(engine::NextFrame{}, frame_wait, frames));
  runner.start(wait_once(engine::WaitForSeconds{0}, zero_seconds, frames));
  // The predicate is first tested inside start(), so it has to be false there for the step to wait
  // at all. Turned true again before the pass, it shows that the pass leaves a wait begun in the
  // same frame alone even when its condition holds.
  ready = false;
  runner.start(wait_once(engine::WaitUntil([&] { return ready; }), until, frames));
  ready = true;
  runner.advance(FrameMoment::Update);
  EXPECT_EQ(frame_wait.frame, -1);
  EXPECT_EQ(zero_seconds.frame, -1);
  EXPECT_EQ(until.frame, -1);
  frames.run({&runner});
  EXPECT_EQ(frame_wait.frame, 2);
  EXPECT_EQ(zero_seconds.frame, 2);
  EXPECT_EQ(until.frame, 2);
}

TEST_F(StepRunnerTest, ReusedWaitObjectCountsFromEachAwait) {
  // One object is awaited twice, so the starting time must be taken at each await and not kept
  // from the first.
  const engine::WaitForSeconds half{0.5f};
  std::vector<int> frames_seen;
  auto step = [&]() -> Step {
    for (int i = 0; i < 2; ++i) {
      co_await half;
      frames_seen.push_back(frames.time.frame_count());
    }
  };
  StepRunner runner({}, &frames.time);
  runner.start(step());
  // Twelve frames are about 1.2 s, room for both half seconds. Were the second wait counted from
  // the first await, it would be over already and the gap would shrink to a frame at most.
  for (int i = 0; i < 12; ++i) frames.run({&runner});
  ASSERT_EQ(frames_seen.size(), 2u);
  EXPECT_GE(frames_seen[1] - frames_seen[0], 5);  // 0.5 s after the second await, not the first
}

TEST_F(StepRunnerTest, TurnsFollowStartOrderAndNewStepsWaitForTheNextPass) {
  // The closures have to be declared before the runner yet need to reach it, so they go through a
  // pointer that is set once the runner exists.
  StepRunner* on = nullptr;
  auto late = [&]() -> Step {
    for (int k = 0;; ++k) {
      trace.push_back("late" + std::to_string(k));
      co_await engine::NextFrame{};
    }
  };
  auto step = [&](std::string name) -> Step {
    for (int i = 0;; ++i) {
      trace.push_back(name + std::to_string(i));
      if (name == "a" && i == 1) on->start(late());
      co_await engine::NextFrame{};
    }
  };
  StepRunner runner({}, &frames.time);
  on = &runner;
  runner.start(step("a"));
  runner.start(step("b"));
  runner.start(step("c"));
  EXPECT_EQ(trace, (std::vector<std::string>{"a0", "b0", "c0"}));  // each ran inside start()
  trace.clear();
  frames.run({&runner});
  // Step a starts late in the middle of its own turn, so late0 runs inside that start() call,
  // ahead of b1. The pass then gives late no second turn; late1 comes in the next frame, after the
  // older steps.
  EXPECT_EQ(trace, (std::vector<std::string>{"a1", "late0", "b1", "c1"}));
  trace.clear();
  frames.run({&runner});
  EXPECT_EQ(trace, (std::vector<std::string>{"a2", "b2", "c2", "late1"}));
}

TEST_F(StepRunnerTest, StopReleasesLocalsAtOnceAndWaitersSeeTheEnd) {
  bool released = false, reached = false;
  Resumed waiter;
  auto step = [&]() -> Step {
    Sentinel sentinel{&released};
    co_await engine::WaitForSeconds{100};
    reached = true;
  };
  StepRunner runner({}, &frames.time);
  auto handle = runner.start(step());
  frames.run({&runner});
  EXPECT_TRUE(handle->running());
  handle->stop();
  // The step was suspended, so stop() can destroy its locals within the call; no further pass is
  // needed.
  EXPECT_TRUE(released);
  EXPECT_EQ(handle->state(), State::Stopped);
  EXPECT_EQ(runner.size(), 0u);
  runner.start(wait_once(handle, waiter, frames));
  EXPECT_EQ(waiter.frame, 1);  // an ended handle does not hold its waiter
  frames.run({&runner});
  EXPECT_FALSE(reached);
}

TEST_F(StepRunnerTest, StopAllFromInsideAStep) {
  bool released_self = false, released_other = false, after_stop = false;
  StepRunner* on = nullptr;
  auto other = [&]() -> Step {
    Sentinel sentinel{&released_other};
    co_await engine::WaitForSeconds{100};
  };
  auto stopper = [&]() -> Step {
    Sentinel sentinel{&released_self};
    // The calling step is stopped too, but its frame is still executing and cannot be freed here.
    // It runs on to its next co_await and is released there, so after_stop is never set.
    on->stop_all();
    EXPECT_TRUE(released_other);  // not running at the time: released at once
    co_await engine::NextFrame{};
    after_stop = true;
  };
  StepRunner runner({}, &frames.time);
  on = &runner;
  auto other_handle = runner.start(other());
  // Stops everything during its first slice, before start() has even returned its handle.
  auto self = runner.start(stopper());
  // Both the stop and the release happened inside start(), so the handle it returns is already
  // Stopped.
  EXPECT_TRUE(released_self);
  EXPECT_EQ(self->state(), State::Stopped);
  EXPECT_EQ(other_handle->state(), State::Stopped);
  frames.run({&runner});
  EXPECT_FALSE(after_stop);
  EXPECT_EQ(runner.size(), 0u);
}

TEST_F(StepRunnerTest, StoppingAStepThatIsRunningFurtherUpTheStack) {
  bool released = false;
  StepRunner* on = nullptr;
  reflect::Ref<StepHandle> outer;
  auto stops_outer = [&]() -> Step {
    outer->stop();
    co_return;
  };
  auto body = [&]() -> Step {
    Sentinel sentinel{&released};
    // Lets start() return first, so that outer is set before stops_outer uses it. Without this
    // wait the handle would still be empty.
    co_await engine::NextFrame{};
    // The new step runs inside this call and stops the one that is calling it. Freeing the
    // caller's locals now would pull them from under running code, so the release waits until the
    // caller suspends again.
    on->start(stops_outer());  // stops this step while it is still executing
    EXPECT_FALSE(released);    // its own frame is still in use
    trace.push_back("goes on to its next wait");
    co_await engine::NextFrame{};
    trace.push_back("never");
  };
  StepRunner runner({}, &frames.time);
  on = &runner;
  outer = runner.start(body());
  frames.run({&runner});
  EXPECT_TRUE(released);
  EXPECT_EQ(outer->state(), State::Stopped);
  frames.run({&runner});
  EXPECT_EQ(trace, (std::vector<std::string>{"goes on to its next wait"}));
}

TEST_F(StepRunnerTest, NestedStepStartsAtOnceAndHandsBackInTheSameTurn) {
  bool inner_released = false;
  auto inner = [&]() -> Step {
    Sentinel sentinel{&inner_released};
    trace.push_back("i1");
    co_await engine::NextFrame{};
    trace.push_back("i2");
  };
  auto outer_body = [&]() -> Step {
    trace.push_back("o1");
    // The nested step runs to its first wait without a frame in between, so i1 follows o1
    // directly. When it ends, the outer step goes on in the same turn: frame 1 gives i2, o2 and
    // the second i1.
    co_await inner();
    trace.push_back("o2");
    co_await inner();
    trace.push_back("o3");
  };
  StepRunner runner({}, &frames.time);
  auto outer = runner.start(outer_body());
  EXPECT_EQ(trace, (std::vector<std::string>{"o1", "i1"}));
  frames.run({&runner});
  EXPECT_EQ(trace, (std::vector<std::string>{"o1", "i1", "i2", "o2", "i1"}));
  // The first nested step has already set the flag by ending; clearing it leaves the second one to
  // be watched.
  inner_released = false;
  outer->stop();  // takes the waiting nested step with it
  EXPECT_TRUE(inner_released);
}

TEST_F(StepRunnerTest, NestedFailureReachesTheOuterStep) {
  core_test::LogCapture log;
  std::string caught;
  auto failing = []() -> Step {
    co_await engine::NextFrame{};
    throw base::Failure(base::FailureKind::Argument, "inner failed");
  };
  auto catching_body = [&]() -> Step {
    try {
      co_await failing();
    } catch (const base::Failure& e) {
      caught = e.what();
    }
  };
  auto uncaught_body = [&]() -> Step { co_await failing(); };
  StepRunner runner({}, &frames.time);
  auto catching = runner.start(catching_body());
  auto uncaught = runner.start(uncaught_body());
  frames.run({&runner});
  EXPECT_EQ(caught, "inner failed");
  // Catching the failure at the co_await lets the outer step run to its normal end, so it counts
  // as finished.
  EXPECT_EQ(catching->state(), State::Finished);
  EXPECT_EQ(uncaught->state(), State::Failed);
  ASSERT_EQ(log.entries().size(), 1u);  // once, for the step that did not catch it
  EXPECT_EQ(log.entries()[0].type, engine::LogType::Exception);
  // The entry names the outer step's handle, not the nested step that threw: a failure travels up
  // through the awaits and is logged where nobody caught it.
  EXPECT_EQ(log.entries()[0].context.get(), uncaught.get());
}

TEST_F(StepRunnerTest, AFailingStepEndsAloneAndIsLogged) {
  core_test::LogCapture log;
  int turns = 0;
  auto counter = [&]() -> Step {
    for (;;) {
      ++turns;
      co_await engine::NextFrame{};
    }
  };
  auto failing_body = []() -> Step {
    co_await engine::NextFrame{};
    throw std::runtime_error("boom");
  };
  auto bad_wait_body = []() -> Step {
    co_await engine::WaitUntil([]() -> bool { throw std::runtime_error("bad predicate"); });
  };
  StepRunner runner({}, &frames.time);
  runner.start(counter());
  auto failing = runner.start(failing_body());
  auto bad_wait = runner.start(bad_wait_body());
  runner.start(counter());
  EXPECT_EQ(bad_wait->state(), State::Failed);  // the predicate is first tested inside start()
  frames.run({&runner});
  frames.run({&runner});
  // Two counters with three turns each, one inside start() and one in each of two frames. They
  // were started before and after the failing steps, and neither loses a turn.
  EXPECT_EQ(turns, 6);
  EXPECT_EQ(failing->state(), State::Failed);
  EXPECT_EQ(runner.size(), 2u);
  ASSERT_EQ(log.count(engine::LogType::Exception), 2u);
  // The predicate failed inside start(), before any frame ran, so it is logged ahead of the
  // failure thrown in frame 1.
  EXPECT_EQ(log.entries()[0].text, "bad predicate");
  EXPECT_EQ(log.entries()[1].text, "boom");
}

TEST_F(StepRunnerTest, HandleOfAStepOnAnotherRunnerServesSeveralWaiters) {
  Resumed first, second, late;
  StepRunner other({}, &frames.time);
  StepRunner runner({}, &frames.time);
  auto awaited = other.start(ends_after(2));
  runner.start(wait_once(awaited, first, frames));
  runner.start(wait_once(awaited, second, frames));
  // The awaited step ends in frame 2 during the pass of other. The pass of runner comes later in
  // that frame, so both waiters go on in frame 2 as well.
  for (int i = 0; i < 3; ++i) frames.run({&other, &runner});
  EXPECT_TRUE(awaited->done());
  EXPECT_EQ(first.frame, 2);
  EXPECT_EQ(second.frame, 2);
  runner.start(wait_once(awaited, late, frames));
  EXPECT_EQ(late.frame, 3);  // after it ended: at once
}

TEST_F(StepRunnerTest, SharedRunnersDeferFirstTurnsOrIgnoreWaits) {
  auto queued = [&]() -> Step {
    trace.push_back("queued");
    co_return;
  };
  auto step = [&](std::string name, StepRunner* queue_on) -> Step {
    for (int i = 0;; ++i) {
      trace.push_back(name + std::to_string(i));
      // Queued from within a turn of the same runner, which defers first turns, so the new step
      // does not run here or later in this pass but in the next one.
      if (queue_on && i == 0) queue_on->start(queued());
      co_await engine::WaitForSeconds{1000};
    }
  };
  StepRunner deferred({.defer_first_turn = true}, &frames.time);
  // With waits ignored, a step that asks for 1000 seconds gets its next turn in the next pass all
  // the same.
  StepRunner simple({.defer_first_turn = true, .ignore_waits = true}, &frames.time);
  deferred.start(step("d", &deferred));
  simple.start(step("s", nullptr));
  EXPECT_TRUE(trace.empty());  // never inside the queuing call
  frames.run({&deferred, &simple});
  EXPECT_EQ(trace, (std::vector<std::string>{"d0", "s0"}));
  frames.run({&deferred, &simple});
  // In frame 2 the step d is still held by its wait, so there is no d1; s has moved on to s1. The
  // deferred runner is listed first, which puts queued ahead of s1.
  EXPECT_EQ(trace, (std::vector<std::string>{"d0", "s0", "queued", "s1"}));
}

TEST_F(StepRunnerTest, UnstartedStepsAndStepsDrivenFromOutside) {
  int turns = 0, calls = 0;
  auto make = [&]() -> Step {
    ++turns;
    co_await engine::NextFrame{};
    ++turns;
  };
  // A driver that yields a frame, then seconds, then a nested step, then ends.
  auto driver = [&]() -> std::optional<engine::Wait> {
    switch (calls++) {
      case 0:
        return engine::NextFrame{};
      case 1:
        return engine::WaitForSeconds{0.15f};
      case 2:
        return ends_after(1);
      default:
        return std::nullopt;
    }
  };
  StepRunner runner({}, &frames.time);
  // Gives a handle without running any of the body, so turns is still 0 until the handle is passed
  // to start().
  auto later = make().unstarted();
  EXPECT_EQ(later->state(), State::Unstarted);
  EXPECT_EQ(turns, 0);
  runner.start(later);
  EXPECT_EQ(turns, 1);
  // A handle can be started once. The refused second start does the waiting step no harm: it
  // finishes in the next frame.
  EXPECT_THROW(runner.start(later), base::Failure);
  frames.run({&runner});
  EXPECT_TRUE(later->done());
  EXPECT_EQ(turns, 2);

  auto driven = runner.start(engine::step_from(driver));
  // Checked before each frame is run. start() makes call 1, frame 1 makes call 2, and 0.15 s is
  // not over in frame 2. Frame 3 makes call 3, which returns a nested step, and when that ends in
  // frame 4 call 4 returns nothing and ends the driven step.
  const int calls_by_frame[] = {1, 2, 2, 3, 4};  // seconds span two frames; the nested step one
  for (int expected : calls_by_frame) {
    EXPECT_EQ(calls, expected);
    frames.run({&runner});
  }
  EXPECT_TRUE(driven->done());
}

}  // namespace

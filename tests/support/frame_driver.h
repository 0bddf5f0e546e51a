#pragma once
// The frame client tests drive by hand: the background work the engine queued runs on the test's
// thread first, then the manual clock moves and the world runs one frame. Loads thus settle in a
// known number of frames, with no thread and no sleep.
#include <chrono>
#include <deque>
#include <functional>
#include <thread>
#include <utility>

#include "engine/assets/async_operation.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"

namespace test_support {

/// Takes the engine's background work while it lives. Declare it last in a fixture, so that it
/// lets go before anything else of the fixture goes.
class BackgroundJobs {
 public:
  BackgroundJobs() {
    engine::set_background_runner([this](std::function<void()> job) { jobs_.push_back(std::move(job)); });
  }
  ~BackgroundJobs() { engine::set_background_runner({}); }
  BackgroundJobs(const BackgroundJobs&) = delete;
  BackgroundJobs& operator=(const BackgroundJobs&) = delete;

  /// Runs the queued jobs in order, and those they queue in turn.
  void run() {
    while (!jobs_.empty()) {
      auto job = std::move(jobs_.front());
      jobs_.pop_front();
      job();
    }
  }
  bool empty() const { return jobs_.empty(); }

 private:
  std::deque<std::function<void()>> jobs_;
};

/// Background jobs, then the clock (when there is one), then a frame of the world.
class FrameDriver {
 public:
  using WorldOf = std::function<engine::World&()>;

  FrameDriver(WorldOf world, engine::ManualClock* clock, double seconds = 0.016)
      : world_(std::move(world)), clock_(clock), seconds_(seconds) {}
  FrameDriver(engine::World& world, engine::ManualClock* clock, double seconds = 0.016)
      : FrameDriver([&world]() -> engine::World& { return world; }, clock, seconds) {}

  void frame() { frame(seconds_); }
  void frame(double seconds) {
    jobs.run();
    if (clock_) clock_->advance(seconds);
    world_().frame(seconds);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  /// Frames until `done`, at most `most` of them; whether it is done.
  template <class F>
  bool frames_until(F done, int most = 100) {
    for (int i = 0; i < most && !done(); ++i) frame();
    return done();
  }

  BackgroundJobs jobs;

 private:
  WorldOf world_;
  engine::ManualClock* clock_;
  double seconds_;
};

/// Frames until `done` where what is waited for runs on other threads (a loopback server, a name
/// lookup, a worker): a frame that leaves it unfinished yields a moment of real time, up to `most` in
/// all. A fixed number of frames would not do, as an optimised build runs them faster than that work.
template <class Frame, class Done>
bool frames_until_settled(Frame&& frame, Done&& done,
                          std::chrono::milliseconds most = std::chrono::seconds(30)) {
  const auto end = std::chrono::steady_clock::now() + most;
  while (!done() && std::chrono::steady_clock::now() < end) {
    frame();
    if (!done()) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return done();
}

}  // namespace test_support

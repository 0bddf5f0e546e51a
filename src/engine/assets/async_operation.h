#pragma once
// Work that ends in a later frame: polled (isDone, progress), awaited by a step, or told through
// `completed`, which always runs on the main thread.
#include <atomic>
#include <functional>

#include "engine/step/step_handle.h"
#include "reflect/delegate.h"
#include "reflect/object.h"

namespace engine {

class StepRunner;

class AsyncOperation : public reflect::Object {
 public:
  /// Polls the work first (see poll), so a caller that blocks the main thread and asks again and
  /// again sees it end without frames running.
  bool isDone() const {
    if (!done_) const_cast<AsyncOperation*>(this)->poll();
    return done_;
  }
  /// 0 to 1; it reaches 1 only when done.
  float progress() const {
    if (!done_) const_cast<AsyncOperation*>(this)->poll();
    return done_ ? 1.f : progress_.load(std::memory_order_relaxed);
  }
  /// Handlers added after completion are not run; test isDone first.
  reflect::Multicast<reflect::Ref<AsyncOperation>> completed;

  /// Awaited from a step (held in a local: `const WaitUntil w = op->wait(); co_await w;`), it resumes
  /// the step in the first update after completion (at once
  /// when already done).
  WaitUntil wait() const;

  /// Set from any thread while the work runs.
  void set_progress(float value) { progress_.store(value, std::memory_order_relaxed); }

  /// Main thread only, by the work's owner: marks the operation done and runs the handlers.
  void finish();

 protected:
  /// Main thread: takes in what the work has produced so far, and may finish. Called from isDone
  /// and progress; the default has nothing to take in.
  virtual void poll() {}
  /// Whether finish() has run, without polling.
  bool finished() const { return done_; }

 private:
  std::atomic<float> progress_{0};
  bool done_ = false;
};

/// Where reading and decoding run: each job is handed over once and must be run once, on any
/// thread, and must not wait for another job. By default worker threads, one fewer than the cores,
/// take jobs in order, so that a burst of loads leaves the main thread a core of its own; tests
/// install a queue they run by hand.
using BackgroundRunner = std::function<void(std::function<void()> job)>;
void set_background_runner(BackgroundRunner runner);
void run_in_background(std::function<void()> job);

}  // namespace engine

#pragma once
// Runs steps, frame by frame, in the order they were started.
#include <cstddef>
#include <vector>

#include "engine/step/step_handle.h"

namespace engine {

class Time;

enum class FrameMoment { Update, EndOfFrame };

struct StepPolicy {
  /// A new step takes its first turn at the runner's next update pass, not inside start().
  bool defer_first_turn = false;
  /// Every step takes one turn at each update pass, whatever it waits for.
  bool ignore_waits = false;
};

/// A host's steps. Within one pass, steps take their turns in start order; a step started during a
/// pass takes its next turn in a later pass.
///
/// Stopping a step that is not running at that moment releases its frame (its locals) at once; a
/// step that is running (it stopped itself, or a step it started stopped it) is released when it
/// next waits, and does not begin that wait. stop_all() is safe from inside any step.
/// A runner must not be destroyed from inside one of its own steps; stop_all() is the way there.
class StepRunner {
 public:
  using Policy = StepPolicy;

  /// Reads frames and seconds from `time`, or from Time::current() at each use when null.
  explicit StepRunner(Policy policy = {}, const Time* time = nullptr);
  ~StepRunner();
  StepRunner(const StepRunner&) = delete;
  StepRunner& operator=(const StepRunner&) = delete;

  /// The process's shared runner, tied to no host; it defers first turns.
  static StepRunner& global();
  /// The process's simple runner: one turn for every step each frame.
  static StepRunner& simple();

  /// Starts the step; unless first turns are deferred, it runs to its first wait before this returns.
  /// A step that ends there leaves a handle that reads done. An invalid step gives a done handle.
  reflect::Ref<StepHandle> start(Step step);
  /// Starts an unstarted handle (Step::unstarted); fails with InvalidOperation if it was started.
  reflect::Ref<StepHandle> start(const reflect::Ref<StepHandle>& unstarted);
  /// Ignores a handle that has ended or belongs to another runner.
  void stop(StepHandle& handle);
  void stop_all();

  /// One pass: gives a turn to every step whose wait is over at this moment of the frame.
  void advance(FrameMoment moment);

  size_t size() const { return steps_.size(); }

 private:
  const Time& time() const;
  void run(StepHandle& handle);
  void finish(StepHandle& handle);
  bool due(StepHandle& handle, FrameMoment moment) const;
  friend struct detail::StepAwaiter;

  Policy policy_;
  const Time* time_;
  std::vector<reflect::Ref<StepHandle>> steps_;
};

}  // namespace engine

#pragma once
// The handle of a started (or not yet started) step, which scripts and other steps hold.
#include <cstdint>

#include "engine/step/step.h"

namespace engine {

class StepRunner;

class StepHandle : public reflect::Object {
 public:
  enum class State : int32_t { Unstarted, Running, Finished, Stopped, Failed };

  StepHandle() = default;
  ~StepHandle() override;

  State state() const { return state_; }
  bool running() const { return state_ == State::Running; }
  /// Ended in any way: finished, stopped or failed.
  bool done() const { return state_ >= State::Finished; }
  /// Stops the step on its runner (see StepRunner::stop); an unstarted step is released.
  void stop();

 protected:
  void on_destroyed() override { stop(); }

 private:
  friend class StepRunner;
  friend class Step;
  friend struct detail::StepAwaiter;
  friend struct detail::StepPromise;

  State state_ = State::Unstarted;
  StepRunner* runner_ = nullptr;
  std::coroutine_handle<detail::StepPromise> top_;      // owned
  std::coroutine_handle<detail::StepPromise> current_;  // the innermost nested step, where it waits
  detail::PendingWait wait_;
  bool executing_ = false;
  bool first_turn_ = false;  // queued on a runner that defers first turns
};

}  // namespace engine

#pragma once
// A minimal resumable step: runs to its first wait inside start(), then waits for the next frame or
// the end of the frame. Only what components need until the step facility takes over.
#include <coroutine>
#include <exception>
#include <vector>

#include "reflect/object.h"

namespace engine::standin {

enum class FrameMoment { Update, EndOfFrame };

class Step {
 public:
  struct promise_type {
    FrameMoment wait = FrameMoment::Update;
    std::exception_ptr failure;
    Step get_return_object() { return Step(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { failure = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Step() = default;
  explicit Step(Handle h) : h_(h) {}
  Step(Step&& other) noexcept : h_(std::exchange(other.h_, {})) {}
  Step& operator=(Step&& other) noexcept;
  Step(const Step&) = delete;
  ~Step();
  Handle release() { return std::exchange(h_, {}); }

 private:
  Handle h_;
};

struct WaitFor {
  FrameMoment moment;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Step::Handle h) const noexcept { h.promise().wait = moment; }
  void await_resume() const noexcept {}
};
struct NextFrame : WaitFor {
  NextFrame() : WaitFor{FrameMoment::Update} {}
};
struct WaitForEndOfFrame : WaitFor {
  WaitForEndOfFrame() : WaitFor{FrameMoment::EndOfFrame} {}
};

class StepHandle : public reflect::Object {
 public:
  bool running() const { return static_cast<bool>(h_); }

 private:
  friend class StepRunner;
  Step::Handle h_;
  bool resuming_ = false;
  bool stop_ = false;
};

class StepRunner {
 public:
  StepRunner() = default;
  StepRunner(const StepRunner&) = delete;
  ~StepRunner() { stop_all(); }

  /// Runs the step to its first wait; a step that ends there leaves a handle that is not running.
  reflect::Ref<StepHandle> start(Step step);
  /// Safe from inside the step itself: it is then ended when it next yields.
  void stop(const reflect::Ref<StepHandle>& handle);
  void stop_all();
  /// Resumes the steps waiting for `moment` that were started before this call.
  void advance(FrameMoment moment);
  size_t running() const { return steps_.size(); }

 private:
  void resume(const reflect::Ref<StepHandle>& handle);
  static void end(StepHandle& handle);
  std::vector<reflect::Ref<StepHandle>> steps_;
};

}  // namespace engine::standin

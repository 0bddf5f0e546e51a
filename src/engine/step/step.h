#pragma once
// Resumable steps: coroutines that wait for frames, seconds, conditions and other steps.
//
//   engine::Step fade(Image& image) {
//     while (image.alpha < 1) {
//       image.alpha += 0.1f;
//       co_await engine::NextFrame{};
//     }
//   }
//   runner.start(fade(image));  // runs up to the first wait before returning
#include <coroutine>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <variant>

#include "reflect/delegate.h"
#include "reflect/object.h"

namespace engine {

class StepHandle;
class Step;

/// Resumes at the next frame's update.
struct NextFrame {
  using IsReflectedValue = void;
};
/// Resumes after this frame is drawn (also without a display).
struct EndOfFrame {
  using IsReflectedValue = void;
};
/// Resumes at the first update, in a later frame, when scaled time has moved on by `seconds` since
/// the wait began. One object may be awaited again and again, by several steps.
struct WaitForSeconds {
  using IsReflectedValue = void;
  float seconds = 0;
};
/// As WaitForSeconds, in real time: unaffected by the time scale.
struct WaitForSecondsRealtime {
  using IsReflectedValue = void;
  float seconds = 0;
};
/// Tested when the wait begins, then at each update until it holds. A throwing predicate fails the step.
struct WaitUntil {
  using IsReflectedValue = void;
  WaitUntil() = default;
  explicit WaitUntil(reflect::Delegate<bool()> test) : predicate(std::move(test)) {}
  template <class F, class = std::enable_if_t<std::is_invocable_r_v<bool, F&> &&
                                              !std::is_same_v<std::decay_t<F>, WaitUntil> &&
                                              !std::is_same_v<std::decay_t<F>, reflect::Delegate<bool()>>>>
  WaitUntil(F&& test) : predicate(reflect::Delegate<bool()>::from(std::forward<F>(test))) {}
  reflect::Delegate<bool()> predicate;
};
/// `co_await ThisStep{}` gives the step its own handle at once, without waiting.
struct ThisStep {};

namespace detail {
struct StepPromise;
struct StepAwaiter;
}  // namespace detail

/// The return type of a step function. Calling one runs nothing: the step waits, unstarted, until a
/// runner starts it or it is awaited. Dropping an unstarted step releases it.
class Step {
 public:
  using promise_type = detail::StepPromise;

  Step() = default;
  Step(Step&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
  Step& operator=(Step other) noexcept {
    std::swap(frame_, other.frame_);
    return *this;
  }
  ~Step();

  bool valid() const { return static_cast<bool>(frame_); }
  /// The unstarted step as a handle, for a caller or a script to start later with StepRunner::start.
  reflect::Ref<StepHandle> unstarted() &&;

 private:
  friend struct detail::StepPromise;
  friend struct detail::StepAwaiter;
  friend class StepRunner;
  explicit Step(std::coroutine_handle<promise_type> frame) : frame_(frame) {}
  std::coroutine_handle<promise_type> release() { return std::exchange(frame_, {}); }

  std::coroutine_handle<promise_type> frame_;
};

/// Anything a step can wait for. Awaiting a Step runs it as a nested step: it starts at once, and
/// the outer step goes on in the same turn that it ends; its failure is rethrown in the outer step.
/// Awaiting a handle waits until that step (on any runner) has ended; at once if it has.
using Wait = std::variant<NextFrame, EndOfFrame, WaitForSeconds, WaitForSecondsRealtime, WaitUntil,
                          reflect::Ref<StepHandle>, Step>;

namespace detail {

/// The wait a suspended step has recorded, as its runner tests it.
struct PendingWait {
  enum class Kind { None, Frame, EndOfFrame, Seconds, Realtime, Until, Handle };
  Kind kind = Kind::None;
  int32_t frame = 0;  ///< the frame in which the wait began
  float until = 0;
  reflect::Delegate<bool()> predicate;
  reflect::Ref<StepHandle> other;
};

struct StepAwaiter {
  StepPromise* promise;
  Wait wait;
  std::coroutine_handle<StepPromise> child;  // a nested step once it has started

  bool await_ready();
  std::coroutine_handle<> await_suspend(std::coroutine_handle<StepPromise> self);
  void await_resume();
};

struct SelfAwaiter {
  StepHandle* owner;
  bool await_ready() const noexcept { return true; }
  void await_suspend(std::coroutine_handle<>) const noexcept {}
  reflect::Ref<StepHandle> await_resume() const;
};

struct StepPromise {
  StepHandle* owner = nullptr;               // set when started; shared by nested steps
  std::coroutine_handle<> continuation;      // the outer step, for a nested one
  std::coroutine_handle<StepPromise> child;  // owned while it runs
  std::exception_ptr failure;

  ~StepPromise();
  Step get_return_object();
  std::suspend_always initial_suspend() noexcept { return {}; }
  struct Final {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<StepPromise> self) noexcept;
    void await_resume() noexcept {}
  };
  Final final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception() { failure = std::current_exception(); }

  StepAwaiter await_transform(Wait wait) { return StepAwaiter{this, std::move(wait), {}}; }
  SelfAwaiter await_transform(ThisStep) { return SelfAwaiter{owner}; }
};

}  // namespace detail

/// A step driven from outside, one turn at a time: `turn` runs the next slice and returns what to
/// wait for, or nothing once the step is over. A script function resumed as a script coroutine
/// becomes a step this way.
Step step_from(std::function<std::optional<Wait>()> turn);

}  // namespace engine

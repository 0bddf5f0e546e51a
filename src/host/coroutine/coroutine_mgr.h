#pragma once
// A cooperative scheduler: routines yield waitables (or nothing) and are resumed while the frame
// budget lasts. Main thread only.
#include <coroutine>
#include <exception>
#include <memory>
#include <vector>

#include "host/coroutine/waitable.h"

class CCoroutineMgr {
 public:
  /// A routine: a coroutine that co_yields a Waitable, or nullptr for a step that is ready at once.
  class Routine {
   public:
    struct promise_type {
      Waitable current;
      std::exception_ptr failure;
      Routine get_return_object() {
        return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
      }
      std::suspend_always initial_suspend() noexcept { return {}; }
      std::suspend_always final_suspend() noexcept { return {}; }
      std::suspend_always yield_value(Waitable w) {
        current = std::move(w);
        return {};
      }
      void return_void() {}
      void unhandled_exception() { failure = std::current_exception(); }
    };
    Routine(Routine&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
      std::swap(frame_, other.frame_);
      return *this;
    }
    ~Routine() {
      if (frame_) frame_.destroy();
    }
    /// Advances one step; false once the routine has ended. Rethrows a failure of the step.
    bool MoveNext();
    const Waitable& Current() const { return frame_.promise().current; }

   private:
    explicit Routine(std::coroutine_handle<promise_type> frame) : frame_(frame) {}
    std::coroutine_handle<promise_type> frame_;
  };

  class CCoroutineInternal : public CCoroutine {
   public:
    explicit CCoroutineInternal(Routine routine) : Enumerator(std::move(routine)) {}
    bool IsReady() override { return Ready; }
    Routine Enumerator;
    bool Ready = false;
    bool ended = false;  // the sequence ended by a failure; Ready at the next resumption
  };

  static CCoroutineMgr& Inst() {
    static CCoroutineMgr inst;
    return inst;
  }

  /// Runs the routine at once while the frame has budget and its waits are ready; lists it otherwise.
  std::shared_ptr<CCoroutine> StartCoroutine(Routine routine);
  /// Once per frame by its owner.
  void OnUpdate();
  /// Cancelling an unfinished routine makes it ready for whoever waits on it.
  void CancelCoroutine(const std::shared_ptr<CCoroutine>& handle);

  std::vector<std::shared_ptr<CCoroutineInternal>> m_CoroutineList, m_CoroutineList_Back;

 private:
  enum class Outcome { Finished, Busy, Waiting };
  /// Advances while the last wait is ready; a failing step is logged and counts as the end.
  static Outcome Run(CCoroutineInternal& routine);
};

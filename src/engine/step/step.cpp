/*
 * Turns each co_await in a step into a nested step that runs at once or a wait recorded on the
 * step's handle. Waits that already hold are passed without suspending; for the rest the runner
 * tests the recorded wait and later resumes the handle's current_ frame. Nested steps share the
 * outer step's handle and hand control back through their final suspend.
 */
#include "engine/step/step.h"

#include "engine/step/step_handle.h"
#include "engine/step/step_runner.h"
#include "engine/time/time.h"

namespace engine {

namespace {
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;
}  // namespace

Step::~Step() {
  if (frame_) frame_.destroy();
}

reflect::Ref<StepHandle> Step::unstarted() && {
  auto handle = reflect::make<StepHandle>();
  // The handle owns the frame from here, so this Step's destructor finds nothing to destroy.
  handle->top_ = release();
  return handle;
}

// Taking turn by value keeps it in the coroutine frame, alive across waits after the caller has
// returned.
Step step_from(std::function<std::optional<Wait>()> turn) {
  while (std::optional<Wait> wait = turn()) co_await std::move(*wait);
}

namespace detail {

StepPromise::~StepPromise() {
  if (child) child.destroy();  // a stopped outer step takes its nested steps with it
}

Step StepPromise::get_return_object() {
  return Step(std::coroutine_handle<StepPromise>::from_promise(*this));
}

std::coroutine_handle<> StepPromise::Final::await_suspend(std::coroutine_handle<StepPromise> self) noexcept {
  // A nested step hands over to its outer step in the same turn; a top step returns to its runner.
  if (self.promise().continuation) return self.promise().continuation;
  // The frame stays suspended at its end, so the runner can still see done() and read the failure
  // before destroying it.
  return std::noop_coroutine();
}

bool StepAwaiter::await_ready() {
  if (promise->owner->state_ != StepHandle::State::Running) return false;  // stopped: release here
  // Timed and frame waits suspend even for 0 seconds.
  return std::visit(Overloaded{
                        [](const WaitUntil& w) { return w.predicate.empty() || w.predicate(); },
                        [](const reflect::Ref<StepHandle>& h) { return h.none() || h->done(); },
                        [](const Step& s) { return !s.valid(); },
                        [](const auto&) { return false; },
                    },
                    wait);
}

std::coroutine_handle<> StepAwaiter::await_suspend(std::coroutine_handle<StepPromise> self) {
  StepHandle& owner = *promise->owner;
  if (owner.state_ != StepHandle::State::Running) return std::noop_coroutine();
  if (Step* nested = std::get_if<Step>(&wait)) {
    child = nested->release();
    child.promise().owner = &owner;
    child.promise().continuation = self;
    // Ownership passes to the outer promise, so destroying the outer frame destroys the nested one
    // too.
    promise->child = child;
    owner.current_ = child;
    return child;  // its first slice runs now, inside this turn
  }
  owner.current_ = self;
  const Time& time = owner.runner_->time();
  PendingWait& w = owner.wait_;
  w = PendingWait{};
  // A wait begun in frame 10 with 0 seconds resumes in frame 11 at the earliest, as the runner
  // requires a later frame.
  w.frame = time.frame_count();
  using Kind = PendingWait::Kind;
  std::visit(Overloaded{
                 [&](const NextFrame&) { w.kind = Kind::Frame; },
                 [&](const EndOfFrame&) { w.kind = Kind::EndOfFrame; },
                 [&](const WaitForSeconds& s) { w.kind = Kind::Seconds, w.until = time.time() + s.seconds; },
                 [&](const WaitForSecondsRealtime& s) {
                   w.kind = Kind::Realtime, w.until = time.realtime_since_startup() + s.seconds;
                 },
                 [&](const WaitUntil& u) { w.kind = Kind::Until, w.predicate = u.predicate; },
                 [&](const reflect::Ref<StepHandle>& h) { w.kind = Kind::Handle, w.other = h; },
                 [&](const Step&) {},
             },
             wait);
  return std::noop_coroutine();
}

void StepAwaiter::await_resume() {
  if (!child) return;
  std::exception_ptr failure = child.promise().failure;
  // Cleared before the destroy so that ~StepPromise cannot destroy the same frame again; the
  // failure was copied out first because it lives in that frame.
  promise->child = {};
  std::exchange(child, {}).destroy();
  if (failure) std::rethrow_exception(failure);
}

reflect::Ref<StepHandle> SelfAwaiter::await_resume() const { return reflect::Ref<StepHandle>(owner); }

}  // namespace detail
}  // namespace engine

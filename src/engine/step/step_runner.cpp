#include "engine/step/step_runner.h"

#include <algorithm>

#include "base/failure.h"
#include "engine/log/debug.h"
#include "engine/time/time.h"

namespace engine {

using State = StepHandle::State;

namespace {

// A step's failure goes to the log; anything that is not a std::exception (a script state's own
// unwinding) is not ours to swallow and goes on up.
void report(std::exception_ptr failure, StepHandle& handle) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    Debug::LogException(e, reflect::Ref<reflect::Object>(&handle));
  }
}

}  // namespace

StepRunner::StepRunner(Policy policy, const Time* time) : policy_(policy), time_(time) {}

StepRunner::~StepRunner() { stop_all(); }

// Never destroyed: steps left on them at exit must not run their locals' destructors after the
// statics those reach are gone. The shutdown sequence stops them in its place.
StepRunner& StepRunner::global() {
  static StepRunner* runner = new StepRunner(Policy{.defer_first_turn = true});
  return *runner;
}
StepRunner& StepRunner::simple() {
  static StepRunner* runner = new StepRunner(Policy{.defer_first_turn = true, .ignore_waits = true});
  return *runner;
}

const Time& StepRunner::time() const { return time_ ? *time_ : Time::current(); }

reflect::Ref<StepHandle> StepRunner::start(Step step) { return start(std::move(step).unstarted()); }

reflect::Ref<StepHandle> StepRunner::start(const reflect::Ref<StepHandle>& unstarted) {
  StepHandle& handle = unstarted.live();
  if (handle.state_ != State::Unstarted)
    base::fail(base::FailureKind::InvalidOperation, "The step has already been started");
  if (!handle.top_) {
    handle.state_ = State::Finished;
    return unstarted;
  }
  handle.state_ = State::Running;
  handle.runner_ = this;
  handle.current_ = handle.top_;
  handle.top_.promise().owner = &handle;
  steps_.push_back(unstarted);
  if (policy_.defer_first_turn) {
    handle.first_turn_ = true;
  } else {
    run(handle);
  }
  return unstarted;
}

void StepRunner::stop(StepHandle& handle) {
  if (handle.runner_ != this || handle.state_ != State::Running) return;
  handle.state_ = State::Stopped;
  if (!handle.executing_) finish(handle);  // else when it next waits, in run()
}

void StepRunner::stop_all() {
  const auto steps = steps_;
  for (const auto& handle : steps) stop(*handle);
}

void StepRunner::advance(FrameMoment moment) {
  const auto steps = steps_;  // steps started during the pass wait for the next one
  for (const auto& handle : steps) {
    StepHandle& h = *handle;
    if (h.runner_ != this || h.state_ != State::Running || h.executing_) continue;
    bool go = false;
    try {
      go = due(h, moment);
    } catch (const std::exception& e) {  // a wait's own predicate failed
      h.state_ = State::Failed;
      finish(h);
      Debug::LogException(e, handle);
      continue;
    }
    if (go) run(h);
  }
}

bool StepRunner::due(StepHandle& h, FrameMoment moment) const {
  const bool update = moment == FrameMoment::Update;
  if (h.first_turn_ || policy_.ignore_waits) return update;
  using Kind = detail::PendingWait::Kind;
  const detail::PendingWait& w = h.wait_;
  if (w.kind == Kind::EndOfFrame) return !update;
  if (w.kind == Kind::Handle) return update && (w.other.none() || w.other->done());
  const Time& t = time();
  if (!update || t.frame_count() <= w.frame) return false;  // never in the frame the wait began
  switch (w.kind) {
    case Kind::Seconds:
      return t.time() >= w.until;
    case Kind::Realtime:
      return t.realtime_since_startup() >= w.until;
    case Kind::Until:
      return w.predicate();
    default:
      return true;
  }
}

void StepRunner::run(StepHandle& h) {
  const reflect::Ref<StepHandle> keep(&h);
  h.first_turn_ = false;
  h.wait_ = {};
  {
    struct Executing {
      bool& flag;
      ~Executing() { flag = false; }
    } executing{h.executing_};
    h.executing_ = true;
    h.current_.resume();
  }
  if (h.top_.done() || h.state_ != State::Running) finish(h);
}

void StepRunner::finish(StepHandle& h) {
  const reflect::Ref<StepHandle> keep(&h);
  steps_.erase(std::remove(steps_.begin(), steps_.end(), keep), steps_.end());
  auto frame = std::exchange(h.top_, {});
  h.current_ = {};
  h.wait_ = {};
  std::exception_ptr failure = frame && frame.done() ? frame.promise().failure : nullptr;
  if (failure) {
    h.state_ = State::Failed;
  } else if (h.state_ == State::Running) {
    h.state_ = State::Finished;
  }
  if (frame) frame.destroy();  // the step's locals go now; they may start or stop other steps
  if (failure) report(failure, h);
}

}  // namespace engine

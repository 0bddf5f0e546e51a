/*
 * Ends a step through its handle and registers the handle and wait types for reflection.
 */
#include "engine/step/step_handle.h"

#include "engine/step/step_runner.h"
#include "reflect/builder.h"

namespace engine {

StepHandle::~StepHandle() {
  if (top_) top_.destroy();  // never started, or its runner is gone
}

void StepHandle::stop() {
  if (state_ == State::Running && runner_) {
    // The runner keeps the frame until the next wait if the step is executing right now.
    runner_->stop(*this);
  } else if (state_ == State::Unstarted) {
    // Emptied before the destroy, so a destructor that reaches this handle again finds no frame to
    // destroy twice.
    if (top_) std::exchange(top_, {}).destroy();
    state_ = State::Stopped;
  }
}

}  // namespace engine

VUSK_CLASS(engine::StepHandle, reflect::Object) {
  type.property("running", &Self::running);
  type.property("done", &Self::done);
  type.method("Stop", &Self::stop);
}

VUSK_CLASS(engine::NextFrame, void) { type.constructor<>(); }
VUSK_CLASS(engine::EndOfFrame, void) { type.constructor<>(); }
VUSK_CLASS(engine::WaitForSeconds, void) {
  type.constructor<float>();
  type.field("seconds", &Self::seconds);
}
VUSK_CLASS(engine::WaitForSecondsRealtime, void) {
  type.constructor<float>();
  type.field("seconds", &Self::seconds);
}
VUSK_CLASS(engine::WaitUntil, void) { type.constructor<reflect::Delegate<bool()>>(); }

/*
 * Drives coroutines from one wait to the next. start() takes the coroutine out of its Step and
 * runs it to the first wait, advance() resumes those waiting for a given moment, and a step that
 * finishes, fails or is stopped is destroyed and unlisted.
 */
#include "engine/scene/seam/step_standin.h"

#include <algorithm>

#include "engine/scene/seam/log_seam.h"

namespace engine::standin {

Step& Step::operator=(Step&& other) noexcept {
  if (this != &other) {
    if (h_) h_.destroy();
    h_ = std::exchange(other.h_, {});
  }
  return *this;
}

Step::~Step() {
  if (h_) h_.destroy();
}

reflect::Ref<StepHandle> StepRunner::start(Step step) {
  auto handle = reflect::make<StepHandle>();
  handle->h_ = step.release();
  if (!handle->h_) return handle;
  steps_.push_back(handle);
  resume(handle);
  return handle;
}

void StepRunner::end(StepHandle& handle) {
  if (handle.h_) std::exchange(handle.h_, {}).destroy();
}

void StepRunner::resume(const reflect::Ref<StepHandle>& handle) {
  handle->resuming_ = true;
  handle->h_.resume();
  handle->resuming_ = false;
  auto& promise = handle->h_.promise();
  if (promise.failure) {
    try {
      std::rethrow_exception(promise.failure);
    } catch (const std::exception& e) {
      log_message(LogType::Exception, e.what());
    }
  }
  if (handle->stop_ || handle->h_.done() || promise.failure) {
    end(*handle);
    // The handle must not refer to an element of steps_, which erase moves about; callers pass a
    // local or a snapshot entry.
    std::erase(steps_, handle);
  }
}

void StepRunner::stop(const reflect::Ref<StepHandle>& handle) {
  if (!handle.get() || !handle->h_) return;
  if (handle->resuming_) {
    // A running coroutine must not be destroyed, so resume() ends it once control returns.
    handle->stop_ = true;
    return;
  }
  end(*handle);
  std::erase(steps_, handle);
}

void StepRunner::stop_all() {
  const auto snapshot = steps_;
  for (const auto& handle : snapshot) stop(handle);
}

void StepRunner::advance(FrameMoment moment) {
  // Resumed steps may start or stop others; the copy keeps iteration valid and leaves newly
  // started steps out of this pass.
  const auto snapshot = steps_;
  for (const auto& handle : snapshot) {
    if (handle->h_ && !handle->resuming_ && handle->h_.promise().wait == moment &&
        std::find(steps_.begin(), steps_.end(), handle) != steps_.end())
      resume(handle);
  }
}

}  // namespace engine::standin

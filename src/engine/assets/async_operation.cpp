#include "engine/assets/async_operation.h"

#include <mutex>
#include <thread>

#include "reflect/builder.h"

namespace engine {

namespace {

std::mutex runner_lock;
BackgroundRunner& installed() {
  static BackgroundRunner runner;
  return runner;
}

}  // namespace

WaitUntil AsyncOperation::wait() const {
  reflect::Ref<const AsyncOperation> self(this);
  return WaitUntil([self] { return self->isDone(); });
}

void AsyncOperation::finish() {
  done_ = true;
  progress_ = 1.f;
  completed(reflect::Ref<AsyncOperation>(this));
}

void set_background_runner(BackgroundRunner runner) {
  std::lock_guard guard(runner_lock);
  installed() = std::move(runner);
}

void run_in_background(std::function<void()> job) {
  BackgroundRunner runner;
  {
    std::lock_guard guard(runner_lock);
    runner = installed();
  }
  if (runner) {
    runner(std::move(job));
  } else {
    std::thread(std::move(job)).detach();
  }
}

}  // namespace engine

VUSK_CLASS(engine::AsyncOperation, reflect::Object) {
  type.property("isDone", &Self::isDone);
  type.property("progress", &Self::progress);
  type.field("completed", &Self::completed);
}

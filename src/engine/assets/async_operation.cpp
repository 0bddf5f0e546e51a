#include "engine/assets/async_operation.h"

#include <condition_variable>
#include <deque>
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

// Workers start while jobs outnumber the idle ones, up to the limit, and live as long as the process.
class Workers {
 public:
  void post(std::function<void()> job) {
    std::lock_guard guard(lock_);
    jobs_.push_back(std::move(job));
    if (jobs_.size() > idle_ && started_ < limit()) {
      ++started_;
      std::thread([this] { work(); }).detach();
    } else {
      wake_.notify_one();
    }
  }

 private:
  static unsigned limit() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 2 ? cores - 1 : 1;
  }

  [[noreturn]] void work() {
    std::unique_lock guard(lock_);
    for (;;) {
      ++idle_;
      wake_.wait(guard, [this] { return !jobs_.empty(); });
      --idle_;
      std::function<void()> job = std::move(jobs_.front());
      jobs_.pop_front();
      guard.unlock();
      job();
      job = nullptr;  // its captures go before the next wait
      guard.lock();
    }
  }

  std::mutex lock_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  unsigned started_ = 0, idle_ = 0;
};

// Never destroyed: detached workers wait on it until the process ends.
Workers& workers() {
  static Workers* const all = new Workers;
  return *all;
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
    workers().post(std::move(job));
  }
}

}  // namespace engine

VUSK_CLASS(engine::AsyncOperation, reflect::Object) {
  type.property("isDone", &Self::isDone);
  type.property("progress", &Self::progress);
  type.field("completed", &Self::completed);
}

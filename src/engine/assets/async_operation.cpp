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

// Workers wake one another: a post wakes (or starts) a worker only when none is on its way, and a
// worker that takes a job with more waiting calls the next. So a burst of posts costs the posting
// thread one wake-up, not one per job. At most `limit()` workers start; they live as long as the
// process.
class Workers {
 public:
  void post(std::function<void()> job) {
    Call call;
    {
      std::lock_guard guard(lock_);
      jobs_.push_back(std::move(job));
      call = next_call();
    }
    place(call);
  }

 private:
  enum class Call { None, Wake, Start };

  static unsigned limit() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 2 ? cores - 1 : 1;
  }

  // Under the lock. `coming_` never exceeds the jobs waiting, so an empty queue means nobody is
  // called and the next post calls someone.
  Call next_call() {
    if (coming_ > 0 || jobs_.empty()) return Call::None;
    if (idle_ > 0) {
      ++coming_;
      return Call::Wake;
    }
    if (started_ < limit()) {
      ++coming_;
      ++started_;
      return Call::Start;
    }
    return Call::None;  // every worker is busy, and each comes back for more
  }

  void place(Call call) {
    if (call == Call::Wake) wake_.notify_one();
    if (call == Call::Start) std::thread([this] { work(); }).detach();
  }

  [[noreturn]] void work() {
    std::unique_lock guard(lock_);
    for (;;) {
      while (jobs_.empty()) {
        ++idle_;
        wake_.wait(guard);
        --idle_;
      }
      std::function<void()> job = std::move(jobs_.front());
      jobs_.pop_front();
      if (coming_ > 0) --coming_;
      const Call call = next_call();
      guard.unlock();
      place(call);
      job();
      job = nullptr;  // its captures go before the next wait
      guard.lock();
    }
  }

  std::mutex lock_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  unsigned started_ = 0, idle_ = 0, coming_ = 0;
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

/*
 * Passes each log entry to one handler, then to listeners on the logging thread, then to a queue
 * that drain() empties for the main-thread listeners. The state sits in a single LogState:
 * handler_lock guards the handler, lock guards the listeners, hook and queue. Listeners and the
 * hook run on copies with lock released, so they may log or change the lists themselves. Two
 * thread-local flags keep a feed from feeding itself.
 */
#include "engine/log/log.h"

#include <cstdio>
#include <deque>
#include <mutex>
#include <vector>

namespace engine {

namespace {

// Entries kept for the main thread while it is busy; past this the oldest are dropped.
constexpr size_t kQueueLimit = 4096;

struct LogState {
  std::recursive_mutex handler_lock;  // a handler may log; it then reaches itself on this thread
  Log::Handler handler;
  std::mutex lock;  // listeners, hook and queue
  std::vector<Log::Listener> threaded;
  std::vector<Log::Listener> main;
  std::deque<LogEntry> queue;
  Log::UnhandledHook hook;
};

// Built on first use, so code that logs during static initialisation finds it ready.
LogState& log_state() {
  static LogState s;
  return s;
}

// Which feed this thread is delivering, so that a listener's own entries do not come back to it.
thread_local bool in_threaded_feed = false;
thread_local bool in_main_feed = false;

struct FeedMark {
  explicit FeedMark(bool& flag) : flag_(flag) { flag_ = true; }
  ~FeedMark() { flag_ = false; }
  bool& flag_;
};

template <class T>
T copy_locked(const T& value) {
  // The copy is complete before the guard lets go. The caller then runs the callbacks unlocked;
  // under this non-recursive mutex a listener that removed itself would deadlock.
  std::lock_guard guard(log_state().lock);
  return value;
}

void deliver(const std::vector<Log::Listener>& listeners, const LogEntry& entry) {
  for (const auto& listener : listeners) {
    try {
      listener(entry.text, entry.stack, entry.type);
    } catch (const std::exception& e) {
      // A failing listener must not stop the others; its failure is reported to the sink alone.
      Log::write_to_stderr({LogType::Exception, std::string("log listener failed: ") + e.what(), {}, {}});
    }
  }
}

// Removes the first equal listener only, so one added twice has to be removed twice. A delivery
// already under way works on its own copy and may still call it.
void remove_from(std::vector<Log::Listener>& list, const Log::Listener& listener) {
  std::lock_guard guard(log_state().lock);
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (*it == listener) {
      list.erase(it);
      return;
    }
  }
}

}  // namespace

const char* Log::type_name(LogType type) {
  switch (type) {
    case LogType::Error:
      return "Error";
    case LogType::Assert:
      return "Assert";
    case LogType::Warning:
      return "Warning";
    case LogType::Log:
      return "Log";
    case LogType::Exception:
      return "Exception";
  }
  // Reached only by a number outside the enum.
  return "Log";
}

void Log::write_to_stderr(const LogEntry& entry) {
  std::string line = "[" + std::string(type_name(entry.type)) + "] " + entry.text + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);  // one call, so lines of two threads do not mix
}

void Log::write(LogEntry entry) {
  LogState& s = log_state();
  {
    std::lock_guard guard(s.handler_lock);
    if (s.handler) {
      s.handler(entry);
    } else {
      write_to_stderr(entry);
    }
  }
  if (!in_threaded_feed) {
    const auto listeners = copy_locked(s.threaded);
    FeedMark mark(in_threaded_feed);
    deliver(listeners, entry);
  }
  if (!in_main_feed) {
    std::lock_guard guard(s.lock);
    // With no main-thread listener nothing is queued, so one added later does not see earlier
    // entries.
    if (!s.main.empty()) {
      if (s.queue.size() == kQueueLimit) s.queue.pop_front();
      s.queue.push_back(std::move(entry));
    }
  }
}

void Log::write(LogType type, std::string text, reflect::Ref<reflect::Object> context) {
  write(LogEntry{type, std::move(text), {}, std::move(context)});
}

Log::Handler Log::handler() {
  std::lock_guard guard(log_state().handler_lock);
  return log_state().handler ? log_state().handler : Handler(&write_to_stderr);
}

void Log::set_handler(Handler handler) {
  std::lock_guard guard(log_state().handler_lock);
  log_state().handler = std::move(handler);
}

void Log::add_threaded_listener(Listener listener) {
  std::lock_guard guard(log_state().lock);
  if (listener) log_state().threaded.push_back(std::move(listener));
}
void Log::remove_threaded_listener(const Listener& listener) { remove_from(log_state().threaded, listener); }

void Log::add_listener(Listener listener) {
  std::lock_guard guard(log_state().lock);
  if (listener) log_state().main.push_back(std::move(listener));
}
void Log::remove_listener(const Listener& listener) { remove_from(log_state().main, listener); }

// Swapping the queue out keeps the lock short and fixes the batch: what other threads write during
// delivery waits for the next call.
void Log::drain() {
  LogState& s = log_state();
  std::deque<LogEntry> entries;
  std::vector<Listener> listeners;
  {
    std::lock_guard guard(s.lock);
    entries.swap(s.queue);
    listeners = s.main;
  }
  FeedMark mark(in_main_feed);
  for (const LogEntry& entry : entries) deliver(listeners, entry);
}

void Log::unhandled(const std::exception& failure, reflect::Ref<reflect::Object> context) {
  // Logged before the hook runs, so the entry exists even if the hook does not return.
  write({LogType::Exception, failure.what(), {}, std::move(context)});
  const auto hook = copy_locked(log_state().hook);
  if (hook) hook(failure);
}

void Log::set_unhandled_hook(UnhandledHook hook) {
  std::lock_guard guard(log_state().lock);
  log_state().hook = std::move(hook);
}

}  // namespace engine

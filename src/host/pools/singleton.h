#pragma once
// One lazily made T per process; safe from any thread.
#include <atomic>
#include <mutex>

template <class T>
class Singleton {
 public:
  /// Exactly one T is made, by the first caller; a failing constructor leaves none and fails the call.
  static T& Instance() {
    T* current = instance.load(std::memory_order_acquire);
    if (!current) {
      std::lock_guard lock(_lock);
      current = instance.load(std::memory_order_relaxed);
      if (!current) {
        current = new T();
        instance.store(current, std::memory_order_release);
      }
    }
    return *current;
  }

 private:
  static inline std::atomic<T*> instance{nullptr};  // lives until the process ends
  static inline std::mutex _lock;
};

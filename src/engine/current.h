#pragma once
// The process's instance of a service (clock, time, folders, preferences, application state).
#include <atomic>

namespace engine {

/// The instance the engine and scripts use: the one installed, else a default made on first use.
/// A test or the loop installs its own with a Scope, which restores the previous one when it ends.
template <class T>
class Current {
 public:
  static T& get() {
    T* installed = installed_.load(std::memory_order_acquire);
    return installed ? *installed : fallback();
  }

  class Scope {
   public:
    explicit Scope(T& instance) : previous_(installed_.exchange(&instance, std::memory_order_acq_rel)) {}
    ~Scope() { installed_.store(previous_, std::memory_order_release); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    T* previous_;
  };

 private:
  static T& fallback() {
    static T instance;
    return instance;
  }
  static inline std::atomic<T*> installed_{nullptr};
};

}  // namespace engine

#pragma once
// The running application: its facts, quitting, and the order in which it shuts down.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/current.h"

namespace engine {

enum class RuntimePlatform : int32_t { Linux = 0, Android = 1, IPhone = 2, Windows = 3, OSX = 4 };

class Application {
 public:
  static Application& current() { return Current<Application>::get(); }

  /// Asks the loop to end after this frame; `exit_code` becomes the process's exit status. The first
  /// request's code is kept. Callable from any thread.
  void quit(int exit_code);
  bool is_quitting() const { return quitting_.load(); }
  /// The requested status; 128 + the signal's number when a signal ended the run; else 0.
  int exit_code() const;
  /// What the loop tests each frame: a quit request, or SIGINT/SIGTERM since the handlers went in.
  bool should_stop() const { return is_quitting() || received_signal() != 0; }

  /// SIGINT and SIGTERM only record their arrival (async-signal-safe); the loop then ends normally.
  static void install_signal_handlers();
  static int received_signal();

  /// Adds a step to the shutdown sequence. Steps run once, lowest order first, steps of one order
  /// in the order added; a step that throws is logged and the next one runs.
  void on_shutdown(int order, std::function<void()> step);
  /// Runs the sequence; later calls do nothing. Steps may add steps, which run in their turn.
  void shutdown();

  int32_t target_frame_rate = -1;  ///< -1: the display's rate
  bool focused = true;
  bool run_in_background = false;
  RuntimePlatform platform = RuntimePlatform::Linux;
  std::string version = "0.0.0";
  std::string identifier;
  std::vector<std::string> arguments;  ///< the process's command line, program name first
  /// The device's language by its English name ("Portuguese", "Chinese Traditional"); from the POSIX
  /// locale unless set.
  std::string system_language = language_of_locale();

  /// The English name of the language of the first POSIX locale variable that is set; "English" when
  /// none is, or it names a language outside the list the client knows.
  static std::string language_of_locale();

 private:
  struct Pending {
    int order;
    uint64_t sequence;
    std::function<void()> step;
  };
  std::atomic<bool> quitting_{false};
  std::atomic<int> exit_code_{0};
  std::mutex lock_;
  std::vector<Pending> pending_;
  uint64_t sequence_ = 0;
  bool shut_down_ = false;
};

}  // namespace engine

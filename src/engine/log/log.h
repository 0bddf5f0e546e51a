#pragma once
// The engine log: every message of the process goes through here.
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

#include "reflect/delegate.h"
#include "reflect/object.h"

namespace engine {

enum class LogType : int32_t { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

struct LogEntry {
  LogType type = LogType::Log;
  std::string text;
  std::string stack;                      ///< the caller's stack as text; empty when unknown
  reflect::Ref<reflect::Object> context;  ///< the object the message is about, if any
};

/// Thread-safe. Writing an entry calls, in order: the handler (under a lock, so one entry at a time),
/// the listeners of the logging thread, then queues the entry for the main-thread listeners, which
/// get it when the main thread calls drain().
///
/// Neither feed re-enters itself: an entry written from inside a listener of one feed goes to the
/// handler and the other feed, not back to that feed.
class Log {
 public:
  using Handler = std::function<void(const LogEntry&)>;
  using Listener = reflect::Delegate<void(const std::string& text, const std::string& stack, LogType type)>;
  using UnhandledHook = std::function<void(const std::exception&)>;

  static void write(LogEntry entry);
  static void write(LogType type, std::string text, reflect::Ref<reflect::Object> context = {});

  /// Replaces the handler; an empty one restores the default, which writes "[type] text" as one
  /// line to standard error.
  static void set_handler(Handler handler);
  /// The handler in place: the default one when none was set.
  static Handler handler();
  static void write_to_stderr(const LogEntry& entry);

  /// Listeners called on the thread that logs.
  static void add_threaded_listener(Listener listener);
  static void remove_threaded_listener(const Listener& listener);
  /// Listeners called from drain(), on the main thread, in the order the entries were written.
  static void add_listener(Listener listener);
  static void remove_listener(const Listener& listener);
  /// Delivers the queued entries to the main-thread listeners. Call from the main thread only.
  static void drain();

  /// An exception that reached a boundary with nothing to catch it: logged as an exception, then
  /// passed to the hook (a crash reporter), if one is set.
  static void unhandled(const std::exception& failure, reflect::Ref<reflect::Object> context = {});
  static void set_unhandled_hook(UnhandledHook hook);

  static const char* type_name(LogType type);
};

}  // namespace engine

#pragma once
// Where the scene reports failures it catches at its boundaries (message delivery, hooks, steps).
// A stand-in for the engine log: everything goes through one replaceable sink.
#include <functional>
#include <string_view>

namespace engine {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

using LogSink = std::function<void(LogType, std::string_view)>;

/// Replaces the sink (standard error by default); returns the previous one. Thread-safe.
LogSink set_log_sink(LogSink sink);
void log_message(LogType type, std::string_view text);

}  // namespace engine

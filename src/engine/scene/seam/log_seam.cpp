/*
 * Hands messages to one replaceable sink, or to stderr while none is set. The lock is held during
 * the sink call, so a sink must not log or replace itself.
 */
#include "engine/scene/seam/log_seam.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace engine {

namespace {
std::mutex sink_mutex;
LogSink& sink() {
  static LogSink s;
  return s;
}
}  // namespace

LogSink set_log_sink(LogSink next) {
  std::lock_guard lock(sink_mutex);
  return std::exchange(sink(), std::move(next));
}

void log_message(LogType type, std::string_view text) {
  std::lock_guard lock(sink_mutex);
  if (sink()) {
    sink()(type, text);
  } else {
    std::fprintf(stderr, "[%d] %.*s\n", static_cast<int>(type), static_cast<int>(text.size()), text.data());
  }
}

}  // namespace engine

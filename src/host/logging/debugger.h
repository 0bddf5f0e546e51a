#pragma once
// The ring of the most recent lines, read back by the crash report.
#include <array>
#include <mutex>
#include <string>

#include "reflect/object.h"
#include "reflect/value.h"

class Debugger {
 public:
  static constexpr int __MAX_LOG_NUM = 100;

  /// Keeps the line (12-hour time prefix, no AM/PM) and writes it to the engine's info entry; no
  /// level applies.
  static void LogOutput(const reflect::Value& message, reflect::Ref<reflect::Object> context = {});
  /// Every kept line, oldest first, each ended by "\n"; the ring keeps at most 99.
  static std::string GetLogContext();

  static inline bool EnableLog = true;

 private:
  static std::string& GetFreeLogBuilder();

  static inline std::array<std::string, __MAX_LOG_NUM> logs;  // builders reused for ever
  static inline int __head = 0;
  static inline int __tail = 0;
  static inline std::mutex ring_lock;
};

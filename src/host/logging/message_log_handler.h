#pragma once
// A replacement for the engine's log handler that drops all engine log traffic on a production
// device unless logging was switched on for it. Installed at its first Instance() request only.
#include <string>

#include "engine/log/log.h"

class MessageLogHandler {
 public:
  using Callback =
      reflect::Delegate<void(const std::string& text, const std::string& stack, engine::LogType type)>;

  static MessageLogHandler& Instance();

  void Init() { showReleaseLog = true; }
  /// The engine handler's two operations: a formatted entry and an exception entry.
  void LogFormat(const engine::LogEntry& entry);
  void LogException(const engine::LogEntry& entry);
  static bool IsRelease() { return true; }

  Callback get_MessageCallback() const { return MessageCallback; }
  void set_MessageCallback(Callback callback) { MessageCallback = std::move(callback); }

  static inline bool showReleaseLog = false;
  static inline std::string TAG_LOG_ENABLE_DIR;
  static inline bool LogTagEnabled = false;

  /// Kept for callers; the handler itself never calls it.
  Callback MessageCallback = Callback::from([](const std::string&, const std::string&, engine::LogType) {});

 private:
  MessageLogHandler();
  static bool IsQMTR();

  engine::Log::Handler m_DefaultLogHandler;
};

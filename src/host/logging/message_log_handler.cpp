/*
 * Puts a filter in front of the engine's log handler. The constructor saves the current handler,
 * reads the switch folder once and installs a lambda that sends exceptions to LogException and
 * other entries to LogFormat; both forward to the saved handler or drop the entry.
 */
#include "host/logging/message_log_handler.h"

#include <filesystem>

#include "engine/storage/folders.h"
#include "host/logging/d.h"
#include "host/utilities/utilities.h"
#include "reflect/builder.h"

MessageLogHandler& MessageLogHandler::Instance() {
  static MessageLogHandler* instance = new MessageLogHandler();  // stays installed for the process
  return *instance;
}

MessageLogHandler::MessageLogHandler() : m_DefaultLogHandler(engine::Log::handler()) {
  TAG_LOG_ENABLE_DIR = engine::Folders::current().persistent() + "/LOG_ENABLE";
  std::error_code error;
  // With the error_code overload, a folder that cannot be read counts as switched off instead of
  // throwing.
  LogTagEnabled = std::filesystem::is_directory(TAG_LOG_ENABLE_DIR, error);
  D::LogFormat("!!! MessageLogHandler path:{0} logTagEnable: {1}", {TAG_LOG_ENABLE_DIR, LogTagEnabled});
  engine::Log::set_handler([this](const engine::LogEntry& entry) {
    if (entry.type == engine::LogType::Exception) {
      LogException(entry);
    } else {
      LogFormat(entry);
    }
  });
  Init();
}

bool MessageLogHandler::IsQMTR() { return Utilities::IsQmtr(); }

void MessageLogHandler::LogFormat(const engine::LogEntry& entry) {
  if (IsQMTR() && !LogTagEnabled) return;
  // After Init() showReleaseLog is true, so plain Log entries pass too; set to false, only
  // warnings, errors and the like remain.
  if (LogTagEnabled || entry.type != engine::LogType::Log || showReleaseLog) m_DefaultLogHandler(entry);
}

void MessageLogHandler::LogException(const engine::LogEntry& entry) {
  if (!IsQMTR() || LogTagEnabled) m_DefaultLogHandler(entry);
}

VUSK_CLASS(MessageLogHandler, void) {
  // The wrapper returns nothing: callers by name can install the handler but not hold it.
  type.method(
      "Instance", +[]() { MessageLogHandler::Instance(); });
  type.method("IsRelease", &Self::IsRelease);
  type.static_field("showReleaseLog", &Self::showReleaseLog);
  type.static_field("TAG_LOG_ENABLE_DIR", &Self::TAG_LOG_ENABLE_DIR);
  type.static_field("LogTagEnabled", &Self::LogTagEnabled);
}

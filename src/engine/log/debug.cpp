/*
 * Turns the logging calls of scripts and client code into log entries. The five shortcuts fix the
 * type, pass an empty stack and hand over to Debug::Write, which builds the LogEntry and gives it
 * to engine::Log::write, so this class keeps no state. The rest registers the enum and both
 * classes for scripts, where the listener methods go straight to engine::Log.
 */
#include "engine/log/debug.h"

#include "reflect/builder.h"

namespace engine {

void Debug::Log(const std::string& text, Context context) {
  Write(LogType::Log, text, {}, std::move(context));
}
void Debug::LogWarning(const std::string& text, Context context) {
  Write(LogType::Warning, text, {}, std::move(context));
}
void Debug::LogError(const std::string& text, Context context) {
  Write(LogType::Error, text, {}, std::move(context));
}
// Only the text of what() is kept, copied into a string, so the entry does not depend on the
// exception living on.
void Debug::LogException(const std::exception& failure, Context context) {
  Write(LogType::Exception, failure.what(), {}, std::move(context));
}
void Debug::LogAssertion(const std::string& text, Context context) {
  Write(LogType::Assert, text, {}, std::move(context));
}
void Debug::Write(LogType type, const std::string& text, const std::string& stack, Context context) {
  engine::Log::write({type, text, stack, std::move(context)});
}

}  // namespace engine

VUSK_ENUM(engine::LogType) {
  type.value("Error", engine::LogType::Error);
  type.value("Assert", engine::LogType::Assert);
  type.value("Warning", engine::LogType::Warning);
  type.value("Log", engine::LogType::Log);
  type.value("Exception", engine::LogType::Exception);
}

// Scripts raise their own errors as text; LogException takes a C++ exception and stays native.
VUSK_CLASS(engine::Debug, void) {
  // The default stands for the trailing context, so a script may leave it out.
  type.method("Log", &Self::Log).defaults(nullptr);
  type.method("LogWarning", &Self::LogWarning).defaults(nullptr);
  type.method("LogError", &Self::LogError).defaults(nullptr);
  type.method("LogAssertion", &Self::LogAssertion).defaults(nullptr);
  type.method("Write", &Self::Write).defaults(nullptr);
}

VUSK_CLASS(engine::Log, void) {
  type.method("AddListener", &Self::add_listener);
  type.method("RemoveListener", &Self::remove_listener);
  type.method("AddThreadedListener", &Self::add_threaded_listener);
  type.method("RemoveThreadedListener", &Self::remove_threaded_listener);
}

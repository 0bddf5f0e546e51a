#pragma once
// The engine log as scripts and client code call it.
#include <exception>
#include <string>

#include "engine/log/log.h"

namespace engine {

class Debug {
 public:
  using Context = reflect::Ref<reflect::Object>;
  static void Log(const std::string& text, Context context = {});
  static void LogWarning(const std::string& text, Context context = {});
  static void LogError(const std::string& text, Context context = {});
  static void LogException(const std::exception& failure, Context context = {});
  /// Logs an assertion failure; the caller has already tested its condition.
  static void LogAssertion(const std::string& text, Context context = {});
  /// With a stack text the caller has (a script's traceback).
  static void Write(LogType type, const std::string& text, const std::string& stack, Context context = {});
};

}  // namespace engine

#pragma once
// The logging facade every part of the client calls: filters by level, prefixes the local time and
// hands each line to the engine's log, which is the only sink.
#include <string>
#include <string_view>
#include <vector>

#include "reflect/object.h"
#include "reflect/value.h"

class D {
 public:
  enum LOG_LEVEL : int32_t { INFO = 0, WARN = 1, ERROR = 2, EXCEPTION = 3, OFF = 4 };
  using Context = reflect::Ref<reflect::Object>;
  using Args = std::vector<reflect::Value>;

  static void Log(const reflect::Value& message, Context context = {});
  static void LogWarning(const reflect::Value& message, Context context = {});
  static void LogError(const reflect::Value& message, Context context = {});
  /// A format that does not fit its arguments is logged as it stands, with the reason; it never
  /// reaches the caller.
  static void LogFormat(std::string_view format, const Args& args);
  static void LogFormat(Context context, std::string_view format, const Args& args);
  static void LogWarningFormat(std::string_view format, const Args& args);
  static void LogWarningFormat(Context context, std::string_view format, const Args& args);
  static void LogErrorFormat(std::string_view format, const Args& args);
  static void LogErrorFormat(Context context, std::string_view format, const Args& args);
  /// Written unless the level is OFF, without the time prefix.
  static void LogException(const std::exception& exception, Context context = {});
  static void LogException(std::string_view text, Context context = {});
  /// Runs `call`; a failure is logged instead of reaching the caller, so that the calls after it
  /// still run.
  template <class F>
  static void Guarded(const F& call) {
    try {
      call();
    } catch (const std::exception& e) {
      LogException(e);
    }
  }

  /// Once per process: reads the switch folder and fixes the level.
  static void Init();
  static void AutoRefreshLogLevel();
  static void SetLogLevel(LOG_LEVEL level) { curLevel = level; }
  static bool IsPrintLevel(LOG_LEVEL level) { return level >= curLevel; }
  static LOG_LEVEL get_curLevel() { return curLevel; }
  static void set_curLevel(LOG_LEVEL level) { curLevel = level; }

  static inline bool LogTagEnabled = false;
  static inline bool isInit = false;
  static inline LOG_LEVEL curLevel = INFO;

  /// The text form of a logged value: text as it is, True/False, shortest numbers, an object's own.
  static std::string text_of(const reflect::Value& value);

 private:
  static bool IsQMTR();
  static void LogInternal(LOG_LEVEL level, const reflect::Value& message, const Context& context);
  static void LogInternalFormat(LOG_LEVEL level, const Context& context, std::string_view format,
                                const Args& args);
};

/*
 * Writes messages to the engine's log behind a level threshold, with the local time in front. The
 * plain and the format functions each funnel into one internal function, which drops a message
 * below curLevel before it builds any text. Exceptions take their own way, with a separate test
 * and no time prefix. Init picks the threshold once from the kind of build and a marker folder,
 * and AutoRefreshLogLevel can work it out again later.
 */
#include "host/logging/d.h"

#include <filesystem>

#include "base/format.h"
#include "engine/log/log.h"
#include "engine/storage/folders.h"
#include "engine/time/clock.h"
#include "host/utilities/utilities.h"
#include "reflect/builder.h"

namespace {

// Levels other than WARN and ERROR become plain log entries. Exceptions do not pass through here,
// as LogException names its type itself.
engine::LogType engine_type(D::LOG_LEVEL level) {
  switch (level) {
    case D::WARN:
      return engine::LogType::Warning;
    case D::ERROR:
      return engine::LogType::Error;
    default:
      return engine::LogType::Log;
  }
}

std::string time_prefix() { return engine::local_now().format("yyyy-MM-dd HH:mm:ss "); }

// Booleans and numbers keep their type, so the format can treat them as such; objects, tables and
// functions are turned into text first.
base::FormatArg format_arg(const reflect::Value& value) {
  switch (value.kind()) {
    case reflect::Value::Kind::Nil:
      return nullptr;
    case reflect::Value::Kind::Bool:
      return value.as_bool();
    case reflect::Value::Kind::Integer:
      return value.as_int();
    case reflect::Value::Kind::Number:
      return value.as_number();
    case reflect::Value::Kind::Text:
      // The view copies nothing, so the value must outlive the formatting. In LogInternalFormat
      // the arguments belong to the caller and do.
      return std::string_view(value.as_text());
    default:
      return base::FormatArg(D::text_of(value));
  }
}

}  // namespace

// Tables, lists and maps yield just the word "table" and a boxed value its type's name, so their
// contents do not reach the log. Nil and a null object yield empty text.
std::string D::text_of(const reflect::Value& value) {
  switch (value.kind()) {
    case reflect::Value::Kind::Nil:
      return {};
    case reflect::Value::Kind::Bool:
      return value.as_bool() ? "True" : "False";
    case reflect::Value::Kind::Integer:
      return std::to_string(value.as_int());
    case reflect::Value::Kind::Number:
      return base::double_text(value.as_number());
    case reflect::Value::Kind::Text:
      return value.as_text();
    case reflect::Value::Kind::Object:
      return value.as_object() ? value.as_object()->text() : std::string();
    case reflect::Value::Kind::Boxed:
      return value.as_boxed()->type().name();
    case reflect::Value::Kind::Callable:
      return "function";
    case reflect::Value::Kind::Table:
    case reflect::Value::Kind::List:
    case reflect::Value::Kind::Map:
      return "table";
  }
  // Reached only by a kind the switch does not list. Having no default lets compilers warn when a
  // new kind is added.
  return {};
}

bool D::IsQMTR() { return Utilities::IsQmtr(); }

void D::LogInternal(LOG_LEVEL level, const reflect::Value& message, const Context& context) {
  // Tested first, so a dropped message costs neither the clock reading nor the conversion to text.
  if (level < curLevel) return;
  engine::Log::write(engine_type(level), time_prefix() + text_of(message), context);
}

void D::LogInternalFormat(LOG_LEVEL level, const Context& context, std::string_view format,
                          const Args& args) {
  if (level < curLevel) return;
  // The prefix joins the format, so the arguments are filled in after it; it holds no braces.
  const std::string pattern = time_prefix() + std::string(format);
  std::vector<base::FormatArg> values;
  values.reserve(args.size());
  for (const auto& arg : args) values.push_back(format_arg(arg));
  std::string line;
  // A format that cannot be filled in must not break the caller over a log line. The unfilled
  // pattern is written instead, time included, with the reason behind it.
  try {
    line = base::compose(pattern, values);
  } catch (const base::Failure& failure) {
    line = pattern + "  (not formatted: " + failure.what() + ")";
  }
  engine::Log::write(engine_type(level), std::move(line), context);
}

void D::Log(const reflect::Value& message, Context context) { LogInternal(INFO, message, context); }
void D::LogWarning(const reflect::Value& message, Context context) { LogInternal(WARN, message, context); }
void D::LogError(const reflect::Value& message, Context context) { LogInternal(ERROR, message, context); }
void D::LogFormat(std::string_view format, const Args& args) { LogInternalFormat(INFO, {}, format, args); }
void D::LogFormat(Context context, std::string_view format, const Args& args) {
  LogInternalFormat(INFO, context, format, args);
}
void D::LogWarningFormat(std::string_view format, const Args& args) {
  LogInternalFormat(WARN, {}, format, args);
}
void D::LogWarningFormat(Context context, std::string_view format, const Args& args) {
  LogInternalFormat(WARN, context, format, args);
}
void D::LogErrorFormat(std::string_view format, const Args& args) {
  LogInternalFormat(ERROR, {}, format, args);
}
void D::LogErrorFormat(Context context, std::string_view format, const Args& args) {
  LogInternalFormat(ERROR, context, format, args);
}

void D::LogException(const std::exception& exception, Context context) {
  // Only the text of what() is kept; the exception's type is not logged.
  LogException(exception.what(), context);
}

void D::LogException(std::string_view text, Context context) {
  // The same threshold as for the other messages, with the level fixed at EXCEPTION.
  if (curLevel > EXCEPTION) return;
  engine::Log::write(engine::LogType::Exception, std::string(text), context);
}

// Later calls return at once, so a marker folder created afterwards has no effect while isInit
// stays true.
void D::Init() {
  if (isInit) return;
  const std::string folder = engine::Folders::current().persistent() + "/LOG_ENABLE";
  std::error_code error;
  // With the error code a missing or unreadable folder counts as false instead of throwing. A
  // plain file of that name does not count either.
  LogTagEnabled = std::filesystem::is_directory(folder, error);
  // Goes straight to the engine's log, so the threshold does not hide it.
  engine::Log::write(engine::LogType::Log,
                     base::compose("!!! LogEnableDirPath:{0}  logTagEnable: {1}  ", folder, LogTagEnabled));
  // Must follow the folder check, because it reads LogTagEnabled.
  AutoRefreshLogLevel();
  isInit = true;
}

// Only a QMTR build without the marker folder is limited to ERROR; the other three combinations
// log from INFO. Any level set by hand before this call is overwritten.
void D::AutoRefreshLogLevel() { curLevel = IsQMTR() && !LogTagEnabled ? ERROR : INFO; }

VUSK_ENUM(D::LOG_LEVEL) {
  type.value("INFO", D::INFO);
  type.value("WARN", D::WARN);
  type.value("ERROR", D::ERROR);
  type.value("EXCEPTION", D::EXCEPTION);
  type.value("OFF", D::OFF);
}

VUSK_CLASS(D, void) {
  using Format = void (*)(std::string_view, const D::Args&);
  using ContextFormat = void (*)(D::Context, std::string_view, const D::Args&);
  // A function pointer does not carry C++ default arguments, so the optional context is declared
  // again for callers by name.
  type.method("Log", &Self::Log).defaults(nullptr);
  type.method("LogWarning", &Self::LogWarning).defaults(nullptr);
  type.method("LogError", &Self::LogError).defaults(nullptr);
  type.method("LogFormat", static_cast<Format>(&Self::LogFormat));
  type.method("LogFormat", static_cast<ContextFormat>(&Self::LogFormat));
  type.method("LogWarningFormat", static_cast<Format>(&Self::LogWarningFormat));
  type.method("LogWarningFormat", static_cast<ContextFormat>(&Self::LogWarningFormat));
  type.method("LogErrorFormat", static_cast<Format>(&Self::LogErrorFormat));
  type.method("LogErrorFormat", static_cast<ContextFormat>(&Self::LogErrorFormat));
  // Only the text overload is registered; the one taking a std::exception is for C++ callers.
  type.method("LogException", static_cast<void (*)(std::string_view, D::Context)>(&Self::LogException))
      .defaults(nullptr);
  type.method("Init", &Self::Init);
  type.method("AutoRefreshLogLevel", &Self::AutoRefreshLogLevel);
  type.method("SetLogLevel", &Self::SetLogLevel);
  type.method("IsPrintLevel", &Self::IsPrintLevel);
  type.static_property("curLevel", &Self::get_curLevel, &Self::set_curLevel);
  type.static_field("LogTagEnabled", &Self::LogTagEnabled);
  type.static_field("isInit", &Self::isInit);
}

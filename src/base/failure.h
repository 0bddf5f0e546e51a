#pragma once
// Failures: the one exception type of the system, with a kind that callers can tell apart.
#include <fmt/core.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace base {

enum class FailureKind {
  General,
  NullReference,  ///< a none handle was used
  Destroyed,      ///< an engine operation on a destroyed object
  IndexOutOfRange,
  DivideByZero,
  Argument,          ///< a value the callee cannot take
  InvalidOperation,  ///< the object is not in a state that allows the call
  Format,            ///< a bad composite or date format
  Parse,
  IO,
  NotFound,
  Script,  ///< raised by a script, or by the script state
  Network,
  Timeout,
  Cancelled,
  NotSupported,
};

std::string_view failure_kind_name(FailureKind kind);

class Failure : public std::runtime_error {
 public:
  Failure(FailureKind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  explicit Failure(const std::string& message) : Failure(FailureKind::General, message) {}

  FailureKind kind() const { return kind_; }

 private:
  FailureKind kind_;
};

/// Throws a Failure of the kind with an fmt-formatted message.
template <class... Args>
[[noreturn]] void fail(FailureKind kind, fmt::format_string<Args...> format, Args&&... args) {
  throw Failure(kind, fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace base

#pragma once
// Composite formatting in the invariant culture, as scripts and servers write it: "{0}", "{1:0.00}",
// "{0,-20}".
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace base {

class FormatArg {
 public:
  enum class Kind { Null, Bool, Int, UInt, Float, Double, Text };

  FormatArg() = default;
  FormatArg(std::nullptr_t) {}
  /// Only a real bool; a pointer must not turn into True.
  template <class T>
  requires std::is_same_v<T, bool> FormatArg(T value) : value_(value) {}
  template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>) FormatArg(T value) {
    if constexpr (std::is_signed_v<T>) {
      value_ = static_cast<std::int64_t>(value);
    } else {
      value_ = static_cast<std::uint64_t>(value);
    }
  }
  FormatArg(float value) : value_(value) {}
  FormatArg(double value) : value_(value) {}
  FormatArg(char value) : value_(std::string(1, value)) {}
  /// A null pointer is a null argument, as a nil text is.
  FormatArg(const char* value);
  FormatArg(std::string_view value) : value_(std::string(value)) {}
  FormatArg(const std::string& value) : value_(value) {}
  FormatArg(std::string&& value) : value_(std::move(value)) {}
  FormatArg(const std::optional<std::string>& value) {
    if (value) value_ = *value;
  }

  Kind kind() const { return static_cast<Kind>(value_.index()); }
  const auto& value() const { return value_; }

 private:
  std::variant<std::monostate, bool, std::int64_t, std::uint64_t, float, double, std::string> value_;
};

/// Replaces each "{index[,alignment][:format]}" with the argument's text. "{{" and "}}" are literal braces.
/// A bad format string throws Failure(Format); nothing else is thrown for any input.
std::string compose(std::string_view format, std::span<const FormatArg> args);

template <class... Args>
requires(std::is_constructible_v<FormatArg, const Args&>&&...) std::string
    compose(std::string_view format, const Args&... args) {
  const FormatArg list[] = {FormatArg(args)..., FormatArg()};
  return compose(format, std::span<const FormatArg>(list, sizeof...(Args)));
}

/// One argument's text for a format such as "0.00", "F4", "N2", "D3", "X" or "" (the general form).
std::string format_value(const FormatArg& value, std::string_view format);

/// Shortest text that reads back as the same 32-bit float: 4.99f gives "4.99", 10f gives "10", 1e7f gives
/// "1E+07".
std::string float_text(float value);
/// Shortest text that reads back as the same double; "NaN", "Infinity", "-Infinity".
std::string double_text(double value);

enum class Rounding { HalfAwayFromZero, HalfToEven };

/// Rounds the value as written in its shortest decimal text, not its binary value, to `digits` fraction
/// digits (0..15): 2.675 gives 2.68 half away from zero; 2.5 gives 2 half to even.
double round_decimal(double value, int digits, Rounding rounding);

}  // namespace base

#pragma once
// A number as decimal digits, the form that number patterns round and lay out.
#include <cstdint>
#include <string>

namespace base::detail {

struct Decimal {
  bool negative = false;
  std::string digits;  // significant digits, no leading or trailing zeros; empty for zero
  int point = 0;       // digits before the decimal point: value = 0.digits * 10^point

  static Decimal from_integer(std::uint64_t magnitude, bool negative);
  /// Shortest digits that read back as the same value; finite values only.
  static Decimal from_double(double value);
  static Decimal from_float(float value);

  bool is_zero() const { return digits.empty(); }
  /// Keeps `fraction` digits after the point; away from zero or to even on a tie of the written digits.
  void round_fraction(int fraction, bool half_to_even = false);
  /// Keeps `count` significant digits, half away from zero.
  void round_significant(int count);
  std::string integer_digits() const;            // "0" for a value below one
  std::string fraction_digits(int count) const;  // exactly `count` digits, zero padded
  void trim();
};

}  // namespace base::detail

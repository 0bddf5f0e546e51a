/*
 * Turns integers and floating-point values into a digit string with a separate decimal point, then
 * rounds and slices that string. Each factory ends in trim, which gives the normal form that
 * rounding depends on. Callers round first and then take the integer and fraction digits, since
 * those two simply cut or pad.
 */
#include "base/decimal.h"

#include <charconv>
#include <cstdlib>

namespace base::detail {

namespace {

// Parses the "d.ddde[+-]x" form that to_chars writes in scientific mode.
Decimal from_scientific(const char* begin, const char* end) {
  Decimal result;
  const char* p = begin;
  if (p != end && *p == '-') {
    result.negative = true;
    ++p;
  }
  int exponent = 0;
  for (; p != end && *p != 'e'; ++p) {
    if (*p != '.') result.digits.push_back(*p);
  }
  // from_chars rejects a leading plus sign, so it is skipped; a minus is accepted.
  if (p != end) std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exponent);
  // Scientific form has one digit before the point, the stored form none: "1.25e+03" becomes
  // digits 125 and point 4.
  result.point = exponent + 1;
  result.trim();
  return result;
}

}  // namespace

Decimal Decimal::from_integer(std::uint64_t magnitude, bool negative) {
  Decimal result;
  result.negative = negative;
  result.digits = std::to_string(magnitude);
  result.point = static_cast<int>(result.digits.size());
  result.trim();
  return result;
}

Decimal Decimal::from_double(double value) {
  char buffer[64];
  auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  return from_scientific(buffer, written.ptr);
}

Decimal Decimal::from_float(float value) {
  char buffer[64];
  // Uses the float overload, so 0.1f yields the digit 1 and not the longer tail of its double
  // value.
  auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  return from_scientific(buffer, written.ptr);
}

void Decimal::trim() {
  std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) {
    digits.clear();
    point = 0;
    return;
  }
  digits.erase(0, first);
  // Each leading zero removed moves the point: "0012" with point 3 becomes "12" with point 1,
  // still 1.2. Trailing zeros do not affect it.
  point -= static_cast<int>(first);
  digits.erase(digits.find_last_not_of('0') + 1);
}

void Decimal::round_fraction(int fraction, bool half_to_even) {
  // Index of the first digit to drop. For 2.345 and two places it is 3.
  long keep = static_cast<long>(point) + fraction;
  if (keep >= static_cast<long>(digits.size())) return;
  bool up = false;
  if (keep >= 0) {
    char next = digits[static_cast<std::size_t>(keep)];
    // With no trailing zeros stored, a final 5 is an exact tie: 2.345 gives 2.35, or 2.34 to even.
    bool tie = next == '5' && static_cast<std::size_t>(keep) + 1 == digits.size();
    if (tie && half_to_even) {
      up = keep > 0 && (digits[static_cast<std::size_t>(keep) - 1] - '0') % 2 == 1;
    } else {
      up = next >= '5';
    }
  }
  if (keep <= 0) {
    // Everything is cut; only a first digit of 5 or more (at the cut) rounds up to one unit.
    digits.clear();
    if (up) {
      digits = "1";
      // One unit of the last kept place: 0.05 to one place becomes digit 1 with point 0, which is
      // 0.1.
      point = -fraction + 1;
    } else {
      point = 0;
    }
    return;
  }
  digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    // All nines carried over: 9.99 to one place becomes 100 with point 2, which trim shortens to
    // 10.
    if (i == 0) {
      digits.insert(digits.begin(), '1');
      ++point;
    } else {
      ++digits[i - 1];
    }
  }
  trim();
}

void Decimal::round_significant(int count) { round_fraction(count - point); }

std::string Decimal::integer_digits() const {
  if (point <= 0) return "0";
  std::string result = digits.substr(0, static_cast<std::size_t>(point));
  result.resize(static_cast<std::size_t>(point), '0');
  return result;
}

std::string Decimal::fraction_digits(int count) const {
  std::string result;
  for (int i = 0; i < count; ++i) {
    // Negative indexes are the zeros between the point and the first digit: 0.05 has point -1 and
    // gives "05".
    long index = static_cast<long>(point) + i;
    result.push_back(index >= 0 && index < static_cast<long>(digits.size())
                         ? digits[static_cast<std::size_t>(index)]
                         : '0');
  }
  return result;
}

}  // namespace base::detail

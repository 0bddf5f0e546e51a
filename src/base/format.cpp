/*
 * Turns arguments into text for composite formats and rounds doubles, working on decimal digits
 * instead of binary values. compose scans the format string and hands each argument with its spec
 * to format_value, which wraps numeric values in a Number. number_text then picks the general
 * form, a standard letter format or a custom pattern. No state is shared between calls.
 */
#include "base/format.h"

#include <charconv>
#include <cmath>

#include "base/decimal.h"
#include "base/failure.h"
#include "base/text.h"

namespace base {

using detail::Decimal;

namespace {

// Digits a double or float keeps in number patterns. The values are first cut to these many significant
// digits and then rounded half away from zero, so 2.675 with "0.00" gives 2.68 as people read it, and
// 4.99f gives 4.99 rather than the digits of its binary value.
constexpr int kDoublePatternDigits = 15;
constexpr int kFloatPatternDigits = 7;
// Formats that would build huge texts are refused rather than attempted.
constexpr int kMaxPrecision = 99;
// Both this limit and the alignment limit are exclusive: read_number refuses a value equal to the
// limit.
constexpr int kMaxIndex = 1'000'000;
constexpr int kMaxAlignment = 100'000;

// Pads the exponent but never cuts it: 7 with two digits gives "E+07", 123 gives "E+123".
std::string exponent_text(int exponent, int min_digits, char letter) {
  std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
  if (static_cast<int>(digits.size()) < min_digits) digits.insert(0, min_digits - digits.size(), '0');
  return std::string(1, letter) + (exponent < 0 ? '-' : '+') + digits;
}

// A Decimal stands for 0.digits times ten to the power of point, so with one digit before the
// point the exponent is point - 1: 1234.5 has digits "12345" and point 4, giving exponent 3. With
// pad set, the caller must already have rounded to fraction + 1 digits, because resize would cut
// longer digits without rounding. Without pad, fraction is not used.
std::string scientific(const Decimal& d, int fraction, int exponent_digits, char letter, bool pad) {
  std::string out = d.negative ? "-" : "";
  std::string digits = d.is_zero() ? "0" : d.digits;
  out += digits[0];
  std::string rest = digits.substr(1);
  if (pad) rest.resize(static_cast<std::size_t>(fraction), '0');
  if (!rest.empty()) out += "." + rest;
  return out + exponent_text(d.is_zero() ? 0 : d.point - 1, exponent_digits, letter);
}

// The general form: fixed notation unless the exponent is large for the number of digits.
std::string general(const Decimal& d, int max_digits, char letter) {
  if (d.is_zero()) return d.negative ? "-0" : "0";
  // With 15 digits, 1e14 has point 15 and stays fixed, while 1e15 has point 16 and becomes
  // "1E+15". The limit grows with the digits present, so a 17-digit integer value is still written
  // out. At the small end 0.0001 has point -3 and stays fixed; 0.00001 becomes "1E-05".
  int limit = std::max(max_digits, static_cast<int>(d.digits.size()));
  if (d.point > limit || d.point < -3) return scientific(d, 0, 2, letter, false);
  std::string out = d.negative ? "-" : "";
  if (d.point <= 0) return out + "0." + std::string(static_cast<std::size_t>(-d.point), '0') + d.digits;
  out += d.integer_digits();
  if (static_cast<int>(d.digits.size()) > d.point)
    out += "." + d.digits.substr(static_cast<std::size_t>(d.point));
  return out;
}

std::string grouped(const std::string& digits) {
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    out += digits[i];
    // Groups are counted from the right: in "1234567" a comma follows the 1 with six digits left
    // and the 4 with three left.
    std::size_t left = digits.size() - 1 - i;
    if (left > 0 && left % 3 == 0) out += ',';
  }
  return out;
}

std::string fixed(Decimal d, int fraction, bool group) {
  d.round_fraction(fraction);
  // The sign is decided after rounding, so -0.001 with two fraction digits gives "0.00" and not
  // "-0.00".
  std::string out = d.negative && !d.is_zero() ? "-" : "";
  out += group ? grouped(d.integer_digits()) : d.integer_digits();
  if (fraction > 0) out += "." + d.fraction_digits(fraction);
  return out;
}

// One number in the forms the formatters need. For integers both decimals are equal; for floating
// values pattern has fewer digits when shortest is longer than general_digits. The raw signed and
// unsigned values serve only the hex form, which shows bits.
struct Number {
  Decimal shortest;  // for the general form
  Decimal pattern;   // cut to the digits number patterns keep
  bool integral = false;
  std::int64_t signed_value = 0;
  std::uint64_t unsigned_value = 0;
  bool is_unsigned = false;
  int general_digits = 15;
};

// ---- custom patterns such as "0.00", "#,##0", "0.0%;(0.0%);zero" ----

std::vector<std::string_view> split_sections(std::string_view pattern) {
  // The sections are views into the pattern. Only the first two semicolons outside quotes and
  // escapes cut, so any later one stays in the third section as text.
  std::vector<std::string_view> sections;
  std::size_t start = 0;
  char quote = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '\\') {
      // Refusing a trailing escape here, and an open quote below, lets shape_of and render_pattern
      // jump over both without checking for the end.
      if (++i == pattern.size()) fail(FailureKind::Format, "format \"{}\" ends in an escape", pattern);
    } else if (c == ';' && sections.size() < 2) {
      sections.push_back(pattern.substr(start, i - start));
      start = i + 1;
    }
  }
  if (quote) fail(FailureKind::Format, "format \"{}\" has an unclosed quote", pattern);
  sections.push_back(pattern.substr(start));
  return sections;
}

// What a section asks for, counted before any digit is written. "#,##0.0#" gives int_count 4,
// first_zero 3, frac_count 2, min_frac 1 and group set.
struct PatternShape {
  int int_count = 0;
  int first_zero = -1;  // index of the first '0' among integer placeholders
  int frac_count = 0;
  int min_frac = 0;
  bool has_point = false;
  bool group = false;
  int shift = 0;  // powers of ten from '%', per mille and scaling commas
};

constexpr std::string_view kPerMille = "\xE2\x80\xB0";

// Must skip quotes and escapes exactly as render_pattern does, which relies on these counts to
// place digits. The whole pattern is passed only for the error message.
PatternShape shape_of(std::string_view s, std::string_view whole) {
  PatternShape shape;
  int pending_commas = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '\'' || c == '"') {
      i = s.find(c, i + 1);
      continue;
    }
    if (c == '\\') {
      ++i;
      continue;
    }
    if (s.substr(i).starts_with(kPerMille)) {
      shape.shift += 3;
      i += kPerMille.size() - 1;
      continue;
    }
    // Only an E followed by a zero, or by a sign and a zero, counts as an exponent; any other E is
    // literal text.
    if ((c == 'E' || c == 'e') && i + 1 < s.size() &&
        (s[i + 1] == '0' || ((s[i + 1] == '+' || s[i + 1] == '-') && i + 2 < s.size() && s[i + 2] == '0'))) {
      fail(FailureKind::Format, "format \"{}\": exponent patterns are not supported", whole);
    }
    switch (c) {
      case '0':
      case '#':
        if (shape.has_point) {
          ++shape.frac_count;
          // Keeps the position of the last '0', so in "0.0#0" all three fraction digits are shown,
          // the '#' included.
          if (c == '0') shape.min_frac = shape.frac_count;
        } else {
          // A comma between integer placeholders turns on grouping. Commas after the last one,
          // before the point or the end, each divide by a thousand instead: "0,," has shift -6 and
          // shows 12000000 as "12".
          if (pending_commas > 0 && shape.int_count > 0) shape.group = true;
          pending_commas = 0;
          if (c == '0' && shape.first_zero < 0) shape.first_zero = shape.int_count;
          ++shape.int_count;
        }
        break;
      case '.':
        if (!shape.has_point) {
          shape.has_point = true;
          shape.shift -= 3 * pending_commas;
          pending_commas = 0;
        }
        break;
      case ',':
        if (!shape.has_point && shape.int_count > 0) ++pending_commas;
        break;
      case '%':
        shape.shift += 2;
        break;
      default:
        break;
    }
  }
  shape.shift -= 3 * pending_commas;
  return shape;
}

std::string render_pattern(std::string_view s, const PatternShape& shape, const Decimal& d, bool sign) {
  // A value below one has no integer digits, so "#.0" shows 0.5 as ".5", while the '0' in "0.0"
  // pads it to "0.5".
  std::string int_digits = d.point > 0 ? d.integer_digits() : "";
  int min_int = shape.first_zero < 0 ? 0 : shape.int_count - shape.first_zero;
  if (static_cast<int>(int_digits.size()) < min_int) int_digits.insert(0, min_int - int_digits.size(), '0');
  // The fraction is taken at full length and its trailing zeros are then dropped down to min_frac:
  // 2.5 with "0.0##" goes from "500" to "5".
  std::string frac = d.fraction_digits(shape.frac_count);
  while (static_cast<int>(frac.size()) > shape.min_frac && frac.back() == '0') frac.pop_back();

  const int length = static_cast<int>(int_digits.size());
  std::string out = sign ? "-" : "";
  // The comma depends on the digit's place in the number and not on where commas stand in the
  // pattern.
  auto emit_digit = [&](int index) {
    out += int_digits[static_cast<std::size_t>(index)];
    int left = length - 1 - index;
    if (shape.group && left > 0 && left % 3 == 0) out += ',';
  };
  auto emit_extra = [&](int count) {
    for (int j = 0; j < count; ++j) emit_digit(j);
  };
  int int_seen = 0, frac_seen = 0;
  bool after_point = false, leading_done = shape.int_count > 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '\'' || c == '"') {
      std::size_t end = s.find(c, i + 1);
      out += s.substr(i + 1, end - i - 1);
      i = end;
      continue;
    }
    if (c == '\\') {
      out += s[++i];
      continue;
    }
    if ((c == '0' || c == '#') && !after_point) {
      // Digits are aligned to the right of the placeholders. The first placeholder also writes any
      // surplus: 1234 with "0-00" has one digit too many, so it writes "12" and the result is
      // "12-34". With fewer digits than placeholders the index is negative and the placeholder
      // writes nothing.
      if (int_seen == 0) emit_extra(length - shape.int_count);
      int index = length - shape.int_count + int_seen++;
      if (index >= 0) emit_digit(index);
      continue;
    }
    if ((c == '.' && !after_point) || ((c == '0' || c == '#') && after_point)) {
      if (!leading_done) {
        emit_extra(length);  // a pattern without integer placeholders still shows the integer part
        leading_done = true;
      }
      if (c == '.') {
        after_point = true;
        // The point appears only when fraction digits remain, so 3 with "0.##" gives "3".
        if (!frac.empty()) out += '.';
      } else if (frac_seen < static_cast<int>(frac.size())) {
        out += frac[static_cast<std::size_t>(frac_seen++)];
      } else {
        ++frac_seen;
      }
      continue;
    }
    if (c == '.' || (c == ',' && !after_point)) continue;
    out += c;
  }
  return out;
}

std::string custom(Decimal d, std::string_view pattern) {
  auto sections = split_sections(pattern);
  auto prepared = [&](std::string_view section, PatternShape& shape) {
    shape = shape_of(section, pattern);
    Decimal value = d;
    // Scaling comes before rounding, so the rounding applies to the digits shown: 0.256 with "0%"
    // becomes 25.6 and then 26. The '%' itself is written later as plain text.
    if (!value.is_zero()) value.point += shape.shift;
    value.round_fraction(shape.frac_count);
    return value;
  };
  PatternShape shape;
  // The first section is prepared in every case, because whether the value rounds to zero under it
  // decides the choice: -0.004 with "0.00;(0.00);nil" gives "nil". An empty second or third
  // section falls back to the first.
  Decimal value = prepared(sections[0], shape);
  std::string_view chosen = sections[0];
  bool sign = d.negative && !value.is_zero();
  if (sections.size() == 3 && value.is_zero() && !sections[2].empty()) {
    chosen = sections[2];
    value = prepared(chosen, shape);
    sign = false;
  } else if (sections.size() >= 2 && d.negative && !value.is_zero() && !sections[1].empty()) {
    chosen = sections[1];
    value = prepared(chosen, shape);
    // The negative section supplies its own marks, so no minus is added: -5 with "0;(0)" gives
    // "(5)".
    sign = false;
  }
  return render_pattern(chosen, shape, value, sign);
}

// ---- standard formats: a letter and an optional precision ----

bool is_standard(std::string_view spec, char& letter, int& precision) {
  // A letter followed only by digits, or by nothing, is a standard format, so an unknown lone
  // letter fails in standard. Anything else, such as "0.00", is a custom pattern.
  if (spec.empty() || !((spec[0] >= 'A' && spec[0] <= 'Z') || (spec[0] >= 'a' && spec[0] <= 'z')))
    return false;
  precision = -1;
  if (spec.size() > 1) {
    int value = 0;
    for (char c : spec.substr(1)) {
      if (c < '0' || c > '9') return false;
      // The value stops growing once it is above the limit, so a long run of digits cannot
      // overflow. The scan still goes on, because a later non-digit makes the spec a custom
      // pattern.
      if (value <= kMaxPrecision) value = value * 10 + (c - '0');
    }
    if (value > kMaxPrecision)
      fail(FailureKind::Format, "format \"{}\": precision above {}", spec, kMaxPrecision);
    precision = value;
  }
  letter = spec[0];
  return true;
}

std::string integer_hex(const Number& n, bool upper, int precision) {
  // Negative values appear as 64-bit two's complement, so -1 gives sixteen F digits even if the
  // argument began as a narrower type.
  std::uint64_t bits = n.is_unsigned ? n.unsigned_value : static_cast<std::uint64_t>(n.signed_value);
  char buffer[32];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, bits, 16).ptr;
  std::string out(buffer, end);
  if (upper) {
    for (char& c : out) c = ascii_upper(c);
  }
  if (static_cast<int>(out.size()) < precision) out.insert(0, precision - out.size(), '0');
  return out;
}

std::string standard(const Number& n, char letter, int precision, std::string_view spec) {
  char upper = ascii_upper(letter);
  bool lower_case = letter != upper;
  switch (upper) {
    case 'D':
    case 'X':
      if (!n.integral) fail(FailureKind::Format, "format \"{}\" needs an integer", spec);
      if (upper == 'X') return integer_hex(n, !lower_case, precision);
      {
        std::string digits = n.shortest.is_zero() ? "0" : n.shortest.integer_digits();
        // The zeros go between the sign and the digits: -5 with "D3" gives "-005".
        if (static_cast<int>(digits.size()) < precision) digits.insert(0, precision - digits.size(), '0');
        return (n.shortest.negative ? "-" : "") + digits;
      }
    case 'F':
      return fixed(n.pattern, precision < 0 ? 2 : precision, false);
    case 'N':
      return fixed(n.pattern, precision < 0 ? 2 : precision, true);
    case 'P': {
      Decimal d = n.pattern;
      if (!d.is_zero()) d.point += 2;
      return fixed(d, precision < 0 ? 2 : precision, true) + " %";
    }
    case 'E': {
      int fraction = precision < 0 ? 6 : precision;
      Decimal d = n.pattern;
      // One digit stands before the point, hence fraction + 1: 1234.5 with "E2" is cut to 1.23 and
      // gives "1.23E+003".
      d.round_significant(fraction + 1);
      return scientific(d, fraction, 3, lower_case ? 'e' : 'E', true);
    }
    case 'G':
    case 'R': {
      char e = lower_case ? 'e' : 'E';
      // A 64-bit integer has at most 20 digits, so the limit of 1000 keeps integers out of
      // scientific form. R ignores its precision, and G0 acts like G.
      if (upper == 'R' || precision <= 0) return general(n.shortest, n.integral ? 1000 : n.general_digits, e);
      Decimal d = n.shortest;
      // Here the precision also sets when scientific form begins: 1234.5 with "G3" keeps three
      // digits but has point 4, so it gives "1.23E+03".
      d.round_significant(precision);
      return general(d, precision, e);
    }
    default:
      fail(FailureKind::Format, "format \"{}\" is not a known number format", spec);
  }
}

std::string number_text(const Number& n, std::string_view spec) {
  if (spec.empty()) return general(n.shortest, n.integral ? 1000 : n.general_digits, 'E');
  char letter;
  int precision;
  if (is_standard(spec, letter, precision)) return standard(n, letter, precision, spec);
  return custom(n.pattern, spec);
}

template <class F>
std::string floating_text(F value, std::string_view spec) {
  // NaN and the infinities have no digits to lay out, so they ignore the spec.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  Number n;
  if constexpr (std::is_same_v<F, float>) {
    n.shortest = Decimal::from_float(value);
    n.general_digits = kFloatPatternDigits;
  } else {
    n.shortest = Decimal::from_double(value);
    n.general_digits = kDoublePatternDigits;
  }
  n.pattern = n.shortest;
  // For a double, 0.1 + 0.2 has the shortest form 0.30000000000000004, but patterns see 0.3 after
  // the cut to 15 digits.
  n.pattern.round_significant(n.general_digits);
  return number_text(n, spec);
}

std::string integer_text(std::uint64_t magnitude, bool negative, std::string_view spec, const Number& base) {
  Number n = base;
  n.integral = true;
  n.shortest = Decimal::from_integer(magnitude, negative);
  n.pattern = n.shortest;
  return number_text(n, spec);
}

}  // namespace

FormatArg::FormatArg(const char* value) {
  if (value) value_ = std::string(value);
}

std::string float_text(float value) { return floating_text(value, ""); }
std::string double_text(double value) { return floating_text(value, ""); }

std::string format_value(const FormatArg& arg, std::string_view spec) {
  return std::visit(
      [&](const auto& value) -> std::string {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return "";
        } else if constexpr (std::is_same_v<T, bool>) {
          return value ? "True" : "False";
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
          Number n;
          n.signed_value = value;
          // Negating in unsigned arithmetic also works for the smallest 64-bit integer, whose
          // magnitude does not fit the signed type.
          std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : value;
          return integer_text(magnitude, value < 0, spec, n);
        } else if constexpr (std::is_same_v<T, std::uint64_t>) {
          Number n;
          n.unsigned_value = value;
          n.is_unsigned = true;
          return integer_text(value, false, spec, n);
        } else if constexpr (std::is_same_v<T, std::string>) {
          return value;
        } else {
          return floating_text(value, spec);
        }
      },
      arg.value());
}

std::string compose(std::string_view format, std::span<const FormatArg> args) {
  std::string out;
  out.reserve(format.size() + 16 * args.size());
  const std::size_t n = format.size();
  std::size_t i = 0;
  auto bad = [&](std::string_view why) -> void {
    fail(FailureKind::Format, "format \"{}\": {} at {}", format, why, i);
  };
  auto skip_spaces = [&] {
    while (i < n && format[i] == ' ') ++i;
  };
  auto read_number = [&](int limit) {
    if (i >= n || format[i] < '0' || format[i] > '9') bad("expected a number");
    int value = 0;
    while (i < n && format[i] >= '0' && format[i] <= '9') {
      value = value * 10 + (format[i++] - '0');
      // Checking after every digit keeps the int far from overflow however many digits follow.
      if (value >= limit) bad("number too large");
    }
    return value;
  };
  while (i < n) {
    char c = format[i];
    if (c == '}') {
      if (i + 1 < n && format[i + 1] == '}') {
        out += '}';
        i += 2;
        continue;
      }
      bad("unmatched '}'");
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < n && format[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    ++i;
    int index = read_number(kMaxIndex);
    if (index >= static_cast<int>(args.size())) bad("argument index beyond the arguments");
    skip_spaces();
    int width = 0;
    bool left = false;
    if (i < n && format[i] == ',') {
      ++i;
      skip_spaces();
      if (i < n && format[i] == '-') {
        left = true;
        ++i;
      }
      width = read_number(kMaxAlignment);
      skip_spaces();
    }
    std::string_view spec;
    if (i < n && format[i] == ':') {
      std::size_t start = ++i;
      // The spec ends at the first '}', even inside quotes, so a pattern here cannot contain a
      // brace.
      while (i < n && format[i] != '}') {
        if (format[i] == '{') bad("'{' inside a format");
        ++i;
      }
      spec = format.substr(start, i - start);
    }
    if (i >= n || format[i] != '}') bad("unclosed '{'");
    ++i;
    std::string text = format_value(args[static_cast<std::size_t>(index)], spec);
    // The width is compared with utf16_length and not with the byte count. Text longer than the
    // width is kept whole; "ab" with "{0,-5}" gets three spaces after it.
    std::size_t length = utf16_length(text);
    std::size_t pad = length < static_cast<std::size_t>(width) ? width - length : 0;
    if (!left) out.append(pad, ' ');
    out += text;
    if (left) out.append(pad, ' ');
  }
  return out;
}

double round_decimal(double value, int digits, Rounding rounding) {
  if (digits < 0 || digits > 15) fail(FailureKind::Argument, "rounding digits {} outside 0..15", digits);
  if (!std::isfinite(value)) return value;
  Decimal d = Decimal::from_double(value);
  d.round_fraction(digits, rounding == Rounding::HalfToEven);
  // A result of zero keeps the sign of the input: -0.4 rounded to 0 digits gives -0.0.
  if (d.is_zero()) return std::copysign(0.0, value);
  // Parsing the rounded digits yields the double nearest to them: 2.675 to two digits becomes
  // digits "268" with point 1, so the text is "0.268e1" and the result 2.68.
  std::string text = (d.negative ? "-0." : "0.") + d.digits + "e" + std::to_string(d.point);
  double result = 0;
  std::from_chars(text.data(), text.data() + text.size(), result);
  return result;
}

}  // namespace base

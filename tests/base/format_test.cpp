/*
 * Tests composite format strings, the shortest text of floating-point numbers and decimal
 * rounding. The tests are tables of input and expected result, run in a loop that reports the
 * failing entry. Several entries are decimal ties that binary numbers cannot hold exactly, and
 * these fix the rule that rounding works on the written digits, not on the stored value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "base/failure.h"
#include "base/format.h"
#include "base/text.h"

namespace {

using base::FormatArg;

struct ComposeCase {
  const char* format;
  std::vector<FormatArg> args;
  const char* expected;
};

TEST(Compose, FormatsLikeTheInvariantCulture) {
  // Numbers round on their decimal digits, halves away from zero: 2.675 is stored slightly below
  // that value and still gives 2.68. A result that rounds to zero loses its minus, as -0.001 does.
  // A comma after the last digit place divides by 1000, so 1234567 gives 1235. Semicolons separate
  // the patterns for positive, negative and zero. A null argument gives empty text, and a number
  // pattern leaves text and NaN as they are.
  const ComposeCase cases[] = {
      {"{0}", {5}, "5"},
      {"{1}-{0}", {"a", "b"}, "b-a"},
      {"{0:00}", {7}, "07"},
      {"{0:00}", {123}, "123"},
      {"{0:0.0}", {4.99f}, "5.0"},
      {"{0:0.0}", {0.05}, "0.1"},
      {"{1:0.000}", {0, 3.14159}, "3.142"},
      {"{0:0.0000}", {2.5}, "2.5000"},
      {"{0:0.00}", {2.675}, "2.68"},
      {"{0:0.00}", {1.005}, "1.01"},
      {"{0:0.00}", {-2.675}, "-2.68"},
      {"{0:0.00}", {-0.001}, "0.00"},
      {"{0:0.##}", {1.5}, "1.5"},
      {"{0:0.##}", {2.0}, "2"},
      {"{0:#.##}", {0.5}, ".5"},
      {"{0:#,##0.00}", {1234.5}, "1,234.50"},
      {"{0:#,##0}", {-1234567}, "-1,234,567"},
      {"{0:0,}", {1234567}, "1235"},
      {"{0:0%}", {0.25}, "25%"},
      {"{0:'#'0}", {5}, "#5"},
      {"{0:\\#0}", {5}, "#5"},
      {"{0:00.00;(00.00);zero}", {-1.5}, "(01.50)"},
      {"{0:00.00;(00.00);zero}", {0}, "zero"},
      {"{0:0.00}", {std::numeric_limits<std::uint64_t>::max()}, "18446744073709551615.00"},
      {"{0:F4}", {1.23456789}, "1.2346"},
      {"{0:F}", {2.0}, "2.00"},
      {"{0:F2}", {4.99f}, "4.99"},
      {"{0:F0}", {2.5}, "3"},
      {"{0:N2}", {1234567.891}, "1,234,567.89"},
      {"{0:N0}", {-1234567}, "-1,234,567"},
      {"{0:D3}", {7}, "007"},
      {"{0:D3}", {-7}, "-007"},
      {"{0:X}", {255}, "FF"},
      {"{0:x4}", {255}, "00ff"},
      {"{0:X}", {std::int64_t{-1}}, "FFFFFFFFFFFFFFFF"},
      {"{0:P1}", {0.256}, "25.6 %"},
      {"{0:E2}", {12345.678}, "1.23E+004"},
      {"{0:G3}", {12345.678}, "1.23E+04"},
      {"{0:R}", {0.1}, "0.1"},
      {"{0}", {std::numeric_limits<std::int64_t>::min()}, "-9223372036854775808"},
      {"{0}", {std::numeric_limits<std::uint64_t>::max()}, "18446744073709551615"},
      {"{0} {1}", {true, false}, "True False"},
      {"[{0}]", {nullptr}, "[]"},
      {"[{0}]", {base::NullableText()}, "[]"},
      {"{0:0.00}", {"abc"}, "abc"},
      {"{0:0.00}", {std::nan("")}, "NaN"},
      {"{0,5}|", {"ab"}, "   ab|"},
      {"{0,-5}|", {"ab"}, "ab   |"},
      {"{0, -5 :0.0}|", {1.25}, "1.3  |"},
      {"{0,3}", {"\xF0\x9F\x98\x80"}, " \xF0\x9F\x98\x80"},  // the emoji is two UTF-16 units
      {"{{{0}}}", {1}, "{1}"},
      {"}}{{", {}, "}{"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(base::compose(c.format, c.args), c.expected) << c.format;
  }
  // Here the arguments are passed directly instead of as a list. The width counts the text too: 19
  // spaces and one letter make 20.
  EXPECT_EQ(base::compose("{0,20}", "x"), std::string(19, ' ') + "x");
  EXPECT_EQ(base::compose("{0:0.0} of {1}", 2.25f, "b"), "2.3 of b");
}

TEST(Compose, RejectsBadFormats) {
  // Covers unbalanced braces, bad indexes, empty or non-numeric widths, unknown patterns, open
  // quotes, a trailing backslash, and widths, precisions and indexes that are too large.
  const char* bad[] = {"{0",          "{",        "}",        "a}b",    "{1}",          "{a}",      "{-1}",
                       "{0,}",        "{0,x}",    "{0:Q2}",   "{0:D2}", "{0:X}",        "{0:'abc}", "{0:0\\}",
                       "{0,1000000}", "{0:F100}", "{0:0E+0}", "{0:{}",  "{99999999999}"};
  // There is one argument, so index 1 is out of range. It has to be a double, as D2 and X are
  // refused here but accepted for whole numbers above.
  const FormatArg args[] = {1.5};
  for (const char* format : bad) {
    try {
      base::compose(format, args);
      ADD_FAILURE() << "accepted " << format;
    } catch (const base::Failure& failure) {
      EXPECT_EQ(failure.kind(), base::FailureKind::Format) << format;
    }
  }
}

TEST(NumberText, IsTheShortestRoundTrip) {
  // Size alone does not decide on an exponent: 1e7f gets one and the larger 12345678.0f does not.
  // Among small values 0.0001 stays plain and 0.00001 takes the exponent.
  const std::pair<float, const char*> floats[] = {
      {4.99f, "4.99"},     {10.0f, "10"},    {0.1f, "0.1"},
      {-0.5f, "-0.5"},     {1e7f, "1E+07"},  {12345678.0f, "12345678"},
      {0.0001f, "0.0001"}, {1e-5f, "1E-05"}, {std::numeric_limits<float>::max(), "3.4028235E+38"},
      {1e-45f, "1E-45"},   {0.0f, "0"},      {std::numeric_limits<float>::infinity(), "Infinity"},
  };
  for (auto [value, text] : floats) EXPECT_EQ(base::float_text(value), text) << text;
  // A float widened to double shows its own rounding error, 0.10000000149011612, so a float must
  // go to float_text to read "0.1".
  const std::pair<double, const char*> doubles[] = {
      {0.1 + 0.2, "0.30000000000000004"},
      {static_cast<double>(0.1f), "0.10000000149011612"},
      {1e15, "1E+15"},
      {123456789012345.0, "123456789012345"},
      {1e-7, "1E-07"},
      {5e-324, "5E-324"},
      {std::numeric_limits<double>::max(), "1.7976931348623157E+308"},
      {-std::numeric_limits<double>::infinity(), "-Infinity"},
      {std::nan(""), "NaN"},
  };
  for (auto [value, text] : doubles) EXPECT_EQ(base::double_text(value), text) << text;
}

TEST(RoundDecimal, RoundsTheWrittenDigits) {
  using base::Rounding;
  struct Case {
    double value;
    int digits;
    Rounding rounding;
    double expected;
  };
  // Halves to even send 2.5 to 2 and 3.5 to 4. 0.125 is an exact tie, which the two modes settle
  // as 0.12 and 0.13. 9.995 carries through its digits up to 10.
  const Case cases[] = {
      {2.675, 2, Rounding::HalfAwayFromZero, 2.68}, {2.5, 0, Rounding::HalfToEven, 2.0},
      {3.5, 0, Rounding::HalfToEven, 4.0},          {-2.5, 0, Rounding::HalfAwayFromZero, -3.0},
      {0.125, 2, Rounding::HalfToEven, 0.12},       {0.125, 2, Rounding::HalfAwayFromZero, 0.13},
      {9.995, 2, Rounding::HalfAwayFromZero, 10.0}, {0.4, 0, Rounding::HalfAwayFromZero, 0.0},
      {1234.5678, 1, Rounding::HalfToEven, 1234.6},
  };
  for (const auto& c : cases)
    EXPECT_EQ(base::round_decimal(c.value, c.digits, c.rounding), c.expected) << c.value;
  // A request for 16 digits is refused, even for a value that needs no rounding.
  EXPECT_THROW(base::round_decimal(1.0, 16, Rounding::HalfToEven), base::Failure);
}

}  // namespace

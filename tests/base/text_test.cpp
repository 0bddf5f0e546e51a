/*
 * Checks the text helpers of base: conversions and offsets between UTF-8 bytes and UTF-16 units,
 * repair of malformed input, and the ASCII and Unicode string utilities. The UTF-16 tests share
 * one emoji, four bytes in UTF-8 and two units in UTF-16, so byte, unit and character counts all
 * differ and mixing them up gives a wrong number.
 */
#include <gtest/gtest.h>

#include "base/failure.h"
#include "base/text.h"

namespace {

constexpr const char* kEmoji = "\xF0\x9F\x98\x80";  // U+1F600, a surrogate pair in UTF-16
constexpr const char* kReplacement = "\xEF\xBF\xBD";

TEST(Utf16, LengthsCountUnitsAndBadBytes) {
  const std::pair<std::string, std::size_t> cases[] = {
      {"", 0},
      {"abc", 3},
      {"\xE4\xB8\xAD\xE6\x96\x87", 2},  // two CJK characters
      {kEmoji, 2},
      {std::string("a") + kEmoji + "b", 4},
      {"\xFF", 1},
      {"\xE4\xB8", 2},          // a cut sequence: each byte is replaced
      {"\xC0\xAF", 2},          // overlong '/'
      {"\xED\xA0\x80", 3},      // a surrogate written in UTF-8
      {"\xF4\x90\x80\x80", 4},  // above U+10FFFF
  };
  // The length is counted and also measured on a real conversion, so the two have to agree on how
  // many replacements a malformed sequence yields.
  for (const auto& [text, units] : cases) {
    EXPECT_EQ(base::utf16_length(text), units) << text;
    EXPECT_EQ(base::utf8_to_utf16(text).size(), units) << text;
  }
}

TEST(Utf16, OffsetsAndSubstrings) {
  const std::string text = std::string("a") + kEmoji + "b";
  // Unit 4 is the end of the text and still valid, giving byte 6; unit 5 is past it and throws. A
  // unit inside the pair goes back to the emoji's first byte.
  const std::size_t bytes_at_unit[] = {0, 1, 1, 5, 6};  // unit 2 is inside the pair
  for (std::size_t unit = 0; unit < 5; ++unit)
    EXPECT_EQ(base::utf16_to_byte_offset(text, unit), bytes_at_unit[unit]);
  EXPECT_THROW(base::utf16_to_byte_offset(text, 5), base::Failure);
  // Bytes 2 to 4 are inside the emoji and round down to its first unit, 1. Byte 5 is the "b", at
  // unit 3 because the pair takes units 1 and 2.
  const std::size_t units_at_byte[] = {0, 1, 1, 1, 1, 3, 4};
  for (std::size_t byte = 0; byte <= text.size(); ++byte) {
    EXPECT_EQ(base::byte_to_utf16_offset(text, byte), units_at_byte[byte]) << byte;
  }
  EXPECT_EQ(base::utf16_substr(text, 1, 2), kEmoji);
  // Cutting through the pair leaves a lone surrogate, which UTF-8 cannot hold, so each half comes
  // out as U+FFFD.
  EXPECT_EQ(base::utf16_substr(text, 1, 1), kReplacement);
  EXPECT_EQ(base::utf16_substr(text, 2), std::string(kReplacement) + "b");
  // A count past the end is clamped, but a start past the end throws, as unit 5 does below.
  EXPECT_EQ(base::utf16_substr(text, 0, 100), text);
  EXPECT_EQ(base::utf16_substr(text, 4), "");
  EXPECT_THROW(base::utf16_substr(text, 5), base::Failure);
}

TEST(Utf16, ConversionsRepairBadInput) {
  const std::string text = std::string("x\xE4\xB8\xAD") + kEmoji;
  EXPECT_EQ(base::utf16_to_utf8(base::utf8_to_utf16(text)), text);
  EXPECT_EQ(base::utf16_to_utf8(u"\xD800x"), std::string(kReplacement) + "x");
  EXPECT_EQ(base::utf16_to_utf8(u"\xDC00"), kReplacement);
  // The literal is split because "b" is a hex digit and would otherwise be read as part of the
  // \xFF escape.
  EXPECT_EQ(base::sanitize_utf8("a\xFF"
                                "b"),
            std::string("a") + kReplacement + "b");
  EXPECT_TRUE(base::is_valid_utf8(text + kReplacement));
  EXPECT_FALSE(base::is_valid_utf8("a\xC0\xAF"));
}

TEST(Text, CaseTrimSplitReplace) {
  // Bytes outside ASCII pass through unchanged, so the two bytes of a capital A with umlaut are
  // not lowered.
  EXPECT_EQ(base::ascii_lower("AbC-\xC3\x84"), "abc-\xC3\x84");
  EXPECT_EQ(base::ascii_upper("abc"), "ABC");
  EXPECT_TRUE(base::equals_ignore_case("Hello", "hELLO"));
  EXPECT_FALSE(base::equals_ignore_case("Hello", "Hell"));
  EXPECT_TRUE(base::starts_with_ignore_case("Assets/Res", "assets/"));
  EXPECT_TRUE(base::ends_with_ignore_case("a.BYTES", ".bytes"));
  // A suffix longer than the text must give false rather than read before its start.
  EXPECT_FALSE(base::ends_with_ignore_case("s", ".bytes"));
  EXPECT_EQ(base::trim(" \t a b \r\n"), "a b");
  EXPECT_EQ(base::trim("   "), "");
  EXPECT_EQ(base::trim_start("  a "), "a ");
  EXPECT_EQ(base::trim_end("  a "), "  a");
  // Unicode white space (no-break, ideographic, next-line, vertical tab) goes; a zero-width
  // space is not white space, and a bad byte stays.
  EXPECT_EQ(base::trim_unicode("\u00A0\u3000\u0085\v key \u2028"), "key");
  EXPECT_EQ(base::trim_unicode("\u200B key\xFF "), "\u200B key\xFF");
  EXPECT_EQ(base::trim_unicode("\u2003 \t"), "");

  using List = std::vector<std::string>;
  EXPECT_EQ(base::split("a,,b", ","), (List{"a", "", "b"}));
  EXPECT_EQ(base::split("a,,b,", ",", true), (List{"a", "b"}));
  // Empty text splits into one empty part, not into none; empty parts are dropped only when the
  // third argument is true.
  EXPECT_EQ(base::split("", ","), (List{""}));
  EXPECT_EQ(base::split("a::b", "::"), (List{"a", "b"}));
  EXPECT_EQ(base::split_any("a b\tc", " \t"), (List{"a", "b", "c"}));
  EXPECT_THROW(base::split("a", ""), base::Failure);

  // Matches are taken from the left without overlap: the first two letters become "b" and the last
  // "a" is left over.
  EXPECT_EQ(base::replace_all("aaa", "aa", "b"), "ba");
  EXPECT_EQ(base::replace_all("a.b.c", ".", "::"), "a::b::c");
  EXPECT_EQ(base::replace_all("abc", "x", "y"), "abc");
  EXPECT_THROW(base::replace_all("a", "", "b"), base::Failure);
}

}  // namespace

// The Arabic helper's visual order and shaping, and Unicode case mapping.
#include <gtest/gtest.h>

#include "engine/text/arabic_shaper.h"
#include "engine/text/text_case.h"

namespace {

struct OrderCase {
  const char* text;
  const char* visual;
};

TEST(ArabicShaper, ReversesRunsWithoutMirroringBrackets) {
  const OrderCase cases[] = {
      {"</b>", ">/b<"},
      {"<b>", ">b<"},
      {"<color=#ff0000>", ">color=#ff0000<"},
      {"<size=30>", ">size=30<"},
      {"(a)", ")a("},
      {"abc def", "abc def"},  // blanks between Latin runs stay inside them
      {"\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85", "\xD9\x85\xD8\xA7\xD9\x84\xD8\xB3"},
      {"<b>\xD8\xA8\xD8\xAA</b>", ">/b<\xD8\xAA\xD8\xA8>b<"},
      {"12 \xD8\xA8", "\xD8\xA8 12"},
      {"\xD8\xA8\xD9\x8E\xD8\xAA", "\xD8\xAA\xD8\xA8\xD9\x8E"},      // a vowel mark stays after its letter
      {"\xD8\xA8\n\xD8\xAA\xD8\xA8", "\xD8\xA8\n\xD8\xA8\xD8\xAA"},  // lines keep their order
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(engine::ArabicShaper::Reverse(c.text), c.visual);
  }
}

TEST(ArabicShaper, ShapesIntoPresentationFormsInVisualOrder) {
  // Ba, Ta, Ba: initial, medial and final forms, then reversed.
  EXPECT_EQ(engine::ArabicShaper::Shape("\xD8\xA8\xD8\xAA\xD8\xA8"),
            "\xEF\xBA\x90\xEF\xBA\x98\xEF\xBA\x91");  // U+FE90 U+FE98 U+FE91
  // Lam and alef join into one ligature.
  EXPECT_EQ(engine::ArabicShaper::Shape("\xD9\x84\xD8\xA7"), "\xEF\xBB\xBB");  // U+FEFB
  // Tags come out mirrored; digits stay Western unless asked.
  EXPECT_EQ(engine::ArabicShaper::Shape("<b>\xD8\xA8</b> 12"), "12 >/b<\xEF\xBA\x8F>b<");
  EXPECT_EQ(engine::ArabicShaper::Shape("12", true, false), "\xD9\xA1\xD9\xA2");
  EXPECT_EQ(engine::ArabicShaper::Shape("\xD8\xA8\xD9\x8E", false), "\xEF\xBA\x8F");  // the mark dropped
}

TEST(TextCase, UpperCasesAllOfUnicodeAsTheInvariantCultureDoes) {
  const OrderCase cases[] = {
      {"hello", "HELLO"},
      {"stra\xC3\x9F"
       "e",
       "STRASSE"},
      {"\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82",
       "\xD0\x9F\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2"},
      {"istanbul", "ISTANBUL"},  // no dotted capital I
      {"\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89"},
      {"\xE4\xBD\xA0 1", "\xE4\xBD\xA0 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(engine::to_upper_invariant(c.text), c.visual);
  }
  EXPECT_EQ(engine::to_lower_invariant("\xC3\x89T\xC3\x89"), "\xC3\xA9t\xC3\xA9");
}

}  // namespace

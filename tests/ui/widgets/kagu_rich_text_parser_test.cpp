// Arabic rich text through the real shaper: every tag kind comes back whole and in order, also when
// the words next to a repaired tag begin with the tag's own letters; unlisted values stay mirrored.
#include "ui/widgets/kagu_rich_text_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/text/arabic_shaper.h"

namespace {

using VUSK::UI::KAGURichTextParser;

const std::string kSun = "شمس", kMoon = "قمر";

std::string shaped(const std::string& word) { return KAGURichTextParser::ConvertToArabicSimpleString(word); }

TEST(KAGURichTextParser, EachTagKindAroundArabicComesBackInReadingOrder) {
  const std::string sun = shaped(kSun);
  struct Case {
    std::string input, expected;
  };
  const Case cases[] = {
      {"<b>" + kSun + "</b>", "<b>" + sun + "</b>"},
      {"<i>" + kSun + "</i>", "<i>" + sun + "</i>"},
      {"<size=32>" + kSun + "</size>", "<size=32>" + sun + "</size>"},
      {"<size = 32>" + kSun + "</size>", "<size = 32>" + sun + "</size>"},
      {"<color=red>" + kSun + "</color>", "<color=red>" + sun + "</color>"},
      {"<color=darkblue>" + kSun + "</color>", "<color=darkblue>" + sun + "</color>"},
      {"<color=#ff8800>" + kSun + "</color>", "<color=#ff8800>" + sun + "</color>"},
      {"<color=#FF880080>" + kSun + "</color>", "<color=#FF880080>" + sun + "</color>"},
      // Quote marks go before shaping, so that the shaped tag matches.
      {"<color='#ff8800'>" + kSun + "</color>", "<color=#ff8800>" + sun + "</color>"},
      {"<color=\"#ff8800\">" + kSun + "</color>", "<color=#ff8800>" + sun + "</color>"},
      {"<B>" + kSun + "</B>", "<B>" + sun + "</B>"},
      {"<COLOR=Red>" + kSun + "</COLOR>", "<COLOR=Red>" + sun + "</COLOR>"},
      // Not listed: left as the shaper made it.
      {"<color=pink>" + kSun + "</color>", ">/color<" + sun + ">color=pink<"},
      {"<size=big>" + kSun + "</size>", ">/size<" + sun + ">size=big<"},
      {kSun + " " + kMoon, shaped(kSun + " " + kMoon)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KAGURichTextParser::ConvertToArabicRichString(c.input), c.expected) << c.input;
}

TEST(KAGURichTextParser, NestedPairsBecomeConsecutiveRunsWhateverTheWordsBetween) {
  // The outer pair's closing tag pairs with the inner opening one; the next repetition finds the
  // rest. The word between the inner tags begins with the tag's name, as a repaired tag followed
  // by that word ("</b>bold") reads.
  const std::string sun = shaped(kSun), moon = shaped(kMoon);
  struct Case {
    std::string outer, inner, close, word;
  };
  const Case cases[] = {
      {"b", "b", "b", "bold"},
      {"i", "i", "i", "italic"},
      {"size=20", "size=30", "size", "sizeable"},
      {"color=red", "color=#00ff00", "color", "colorful"},
      {"color=#0000ff", "color=yellow", "color", "color"},
  };
  for (const Case& c : cases) {
    const std::string input = "<" + c.outer + ">" + kSun + "<" + c.inner + ">" + c.word + "</" + c.close +
                              ">" + kMoon + "</" + c.close + ">";
    const std::string expected = "<" + c.inner + ">" + moon + "</" + c.close + ">" + c.word + "<" + c.outer +
                                 ">" + sun + "</" + c.close + ">";
    EXPECT_EQ(KAGURichTextParser::ConvertToArabicRichString(input), expected) << input;
  }
}

TEST(KAGURichTextParser, TheRepairOfOneKindStopsAfterFiveRounds) {
  // Each round takes one level of nesting apart; deeper than five, mirrored tags are left.
  const auto nested = [](int depth) {
    std::string text = "x";
    for (int i = 0; i < depth; ++i) text = "<b>" + std::to_string(i) + text + "</b>";
    return text;
  };
  for (int depth : {1, 2, 5}) {
    const std::string out = KAGURichTextParser::ConvertToArabicRichString(nested(depth));
    EXPECT_EQ(out.find(">b<"), std::string::npos) << depth << ": " << out;
    EXPECT_EQ(out.find(">/b<"), std::string::npos) << depth << ": " << out;
  }
  const std::string deep = KAGURichTextParser::ConvertToArabicRichString(nested(12));
  EXPECT_NE(deep.find(">b<"), std::string::npos) << deep;
  // ParseRichText alone repairs in place and hands the same text back.
  std::string builder = ">/i<" + kSun + ">i<";
  std::string& same = KAGURichTextParser::ParseRichText(builder);
  EXPECT_EQ(&same, &builder);
  EXPECT_EQ(builder, "<i>" + kSun + "</i>");
}

TEST(KAGURichTextParser, ATagThatARepairCompletesIsRepairedInTheNextRound) {
  // Turning a bracket can finish a mirrored tag just before it; the next round must still see it.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {">b>/b<=>/b<>size=30<>b<</b>", "<b>b>=</b>>size=30<</b></b>"},
      {">/b</>i>/i<red>/i<>i<>size=30<", ">/b</<i>i>red</i></i>>size=30<"},
  };
  for (const auto& [input, expected] : cases) {
    std::string builder = input;
    EXPECT_EQ(KAGURichTextParser::ParseRichText(builder), expected) << input;
  }
}

}  // namespace

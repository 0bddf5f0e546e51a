// Laying out text without drawing: quads, visible counts, wrapping, truncation, best fit and tags.
#include <gtest/gtest.h>

#include "engine/text/rich_text.h"
#include "engine_text/font_fixture.h"

namespace {

using engine::HorizontalWrapMode;
using engine::VerticalWrapMode;
using text_test::TextFixture;

// Lays out short strings with the shared fixture's generator and checks what comes out: vertices,
// lines, visible counts, sizes and pen positions. Populate must run before any of those results
// are read, and each new call replaces the results of the one before. Expected widths and heights
// are measured from the font itself, so the tests compare one measurement with another and don't
// depend on a particular face's numbers. The tag parser is also tested alone, as a plain function
// from text to a list of tags.
struct QuadCase {
  const char* text;
  int quads;
  // Counts UTF-16 units, including spaces, tabs and line breaks that draw nothing, but not the
  // characters of tags that take effect: "a b  c" gives 6 with 3 quads.
  int visible;
};

TEST_F(TextFixture, FourVerticesPerDrawnCharacterAndNoneForSpacesOrTags) {
  const QuadCase cases[] = {
      {"Hello", 5, 5},
      {"a b  c", 3, 6},
      {"<b>x</b>", 1, 1},
      {"<b>x", 4, 4},  // unclosed: drawn as text
      {"a\xC2\xA0"
       "b",
       2, 3},
      {"tab\tx", 4, 5},
      {"\xF0\x9F\x98\x80", 1, 2},  // outside the BMP: two units, one quad
      {"<color=red>r</color> <size=30>s</size><quad size=20>", 2, 3},
      {"a\nb", 2, 3},
      {"", 0, 0},
      {"   ", 0, 3},
      {"a\xE2\x80\x8D"
       "b",
       2, 3},  // a joiner draws nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(generator.Populate(c.text, settings()));
    EXPECT_EQ(generator.vertexCount(), c.quads * 4);
    EXPECT_EQ(generator.characterCountVisible(), c.visible);
  }
}

// The comparisons are exact because the two corners on one edge share a coordinate. Vertices 0 to
// 3 go clockwise from the top left, with y growing upward.
TEST_F(TextFixture, GlyphCornersRunTopLeftTopRightBottomRightBottomLeft) {
  ASSERT_TRUE(generator.Populate("H", settings()));
  ASSERT_EQ(generator.vertexCount(), 4);
  const auto& v = generator.verts();
  EXPECT_EQ(v[0].position.y, v[1].position.y);
  EXPECT_EQ(v[2].position.y, v[3].position.y);
  EXPECT_GT(v[0].position.y, v[3].position.y);
  EXPECT_EQ(v[0].position.x, v[3].position.x);
  EXPECT_EQ(v[1].position.x, v[2].position.x);
  EXPECT_LT(v[0].position.x, v[1].position.x);
  // The atlas runs bottom up, so the top corners take the larger v.
  EXPECT_GT(v[0].uv0.y, v[3].uv0.y);
  EXPECT_LT(v[0].uv0.x, v[1].uv0.x);
  // Upper left: the glyph hangs below the box's top edge, right of its left edge.
  EXPECT_LE(v[0].position.y, 0);
  EXPECT_GE(v[0].position.x, 0);
}

TEST_F(TextFixture, PreferredWidthIsTheSumOfAdvances) {
  const std::string text = "Hello, World";
  // The glyphs must be requested at size 20 before their metrics can be read at that size. Walking
  // the string by char works because the text is plain ASCII.
  font->RequestCharactersInTexture(text, 20);
  int32_t sum = 0;
  for (char c : text) {
    engine::CharacterInfo info;
    ASSERT_TRUE(font->GetCharacterInfo(c, info, 20));
    EXPECT_GT(info.advance, 0);
    sum += info.advance;
  }
  // A box of zero size neither wraps nor narrows the measurement: the whole line's width comes
  // back.
  EXPECT_EQ(generator.GetPreferredWidth(text, settings(0, 0)), static_cast<float>(sum));
  // Scaled: laid out at twice the pixel size.
  auto scaled = settings(0, 0);
  // The expected value sums the advances at 40 pixels instead of doubling the sum at 20, since
  // advances are taken per pixel size and needn't scale exactly.
  scaled.scaleFactor = 2;
  EXPECT_EQ(generator.GetPreferredWidth(text, scaled), static_cast<float>(advance(text, 40)));
  // Tags take no room.
  EXPECT_EQ(generator.GetPreferredWidth("<color=red>Hello</color>, World", settings(0, 0)),
            static_cast<float>(sum));
  // Two lines are as high as two single lines.
  const float one = generator.GetPreferredHeight("A", settings(0, 0));
  EXPECT_GT(one, 0);
  EXPECT_EQ(generator.GetPreferredHeight("A\nB", settings(0, 0)), 2 * one);
}

struct WrapCase {
  const char* text;
  const char* fits;  ///< the box is as wide as this text
  // Index of each line's first character, in characters and not bytes: the four CJK characters
  // with room for two give {0, 2}, though the third starts at byte 6. A space at a break stays on
  // the line it ends, so "world hello" gives 6, and a final line break opens an empty last line.
  std::vector<int> starts;
};

TEST_F(TextFixture, WrapsAtSpacesNeverAtNoBreakSpacesAndBetweenCjkCharacters) {
  const WrapCase cases[] = {
      {"world hello", "world", {0, 6}},
      {"hello world again", "hello world", {0, 12}},
      {"ab cd", "ab c", {0, 3}},
      {"ab\xC2\xA0"
       "cd",
       "ab c",
       {0, 4}},  // one word: cut where it overflows, not after the space
      {"\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96\xE7\x95\x8C", "\xE4\xBD\xA0\xE5\xA5\xBD", {0, 2}},
      {"a\nb\n", "a", {0, 2, 4}},
      {"abcdefgh", "abc", {0, 3, 6}},  // a word longer than the line breaks where it must
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // One unit of slack keeps the fitting text from being cut by rounding, and the height of 1000
    // keeps truncation from hiding lines.
    auto s = settings(static_cast<float>(advance(c.fits)) + 1, 1000);
    ASSERT_TRUE(generator.Populate(c.text, s));
    std::vector<int> starts;
    for (const auto& line : generator.lines()) starts.push_back(line.startCharIdx);
    EXPECT_EQ(starts, c.starts);
  }
  auto overflow = settings(static_cast<float>(advance("hello")) + 1, 1000);
  // The box is as wide as "hello", so wrapping would give two lines. Overflow keeps one, with ten
  // letters drawn and no quad for the space.
  overflow.horizontalOverflow = HorizontalWrapMode::Overflow;
  ASSERT_TRUE(generator.Populate("hello world", overflow));
  EXPECT_EQ(generator.lineCount(), 1);
  EXPECT_EQ(generator.vertexCount(), 10 * 4);
}

TEST_F(TextFixture, TruncationDropsLinesThatDoNotFitAndOverflowKeepsThem) {
  const float line = generator.GetPreferredHeight("A", settings(0, 0));
  // Room for one and a half lines: a line that fits in part is dropped whole.
  auto s = settings(1000, line * 1.5f);
  ASSERT_TRUE(generator.Populate("one\ntwo\nthree", s));
  // The line break counts as visible although it has no quad, hence 4 here against 3 quads below.
  EXPECT_EQ(generator.characterCountVisible(), 4);  // "one\n"
  EXPECT_EQ(generator.vertexCount(), 3 * 4);
  EXPECT_EQ(generator.lineCount(), 1);
  s.verticalOverflow = VerticalWrapMode::Overflow;
  ASSERT_TRUE(generator.Populate("one\ntwo\nthree", s));
  // 4 + 4 + 5 characters with the two line breaks; the 11 quads are the letters alone.
  EXPECT_EQ(generator.characterCountVisible(), 13);
  EXPECT_EQ(generator.vertexCount(), 11 * 4);
  EXPECT_EQ(generator.lineCount(), 3);
  // Too low for one line: nothing shows.
  ASSERT_TRUE(generator.Populate("one", settings(1000, line / 2)));
  EXPECT_EQ(generator.characterCountVisible(), 0);
  EXPECT_EQ(generator.vertexCount(), 0);
}

TEST_F(TextFixture, BestFitTakesTheLargestSizeThatFits) {
  const std::string text = "The quick brown fox jumps over the lazy dog";
  auto s = settings(200, 60, 14);
  // With best fit on, the size of 14 set above gives way to a search between the two bounds.
  s.resizeTextForBestFit = true;
  s.resizeTextMinSize = 10;
  s.resizeTextMaxSize = 40;
  ASSERT_TRUE(generator.Populate(text, s));
  const int32_t best = generator.fontSizeUsedForBestFit();
  // Both bounds are excluded so that best + 1 is still a size the search could have taken; the
  // check on the next size up would prove nothing at 40.
  EXPECT_GT(best, 10);
  EXPECT_LT(best, 40);
  EXPECT_EQ(generator.characterCountVisible(), static_cast<int32_t>(text.size()));
  // A second generator does the measuring, which leaves the layout under test as it was.
  engine::TextGenerator measure;
  auto at = [&](int32_t size) {
    auto fixed = settings(200, 60, size);
    return measure.GetPreferredHeight(text, fixed);
  };
  // Together these two pin down the largest size: best fits the 60-high box with half a unit of
  // tolerance, and one size more does not.
  EXPECT_LE(at(best), 60.5f);
  EXPECT_GT(at(best + 1), 60.5f);
  // Nothing fits: the smallest size.
  s.generationExtents = {20, 5};
  ASSERT_TRUE(generator.Populate(text, s));
  EXPECT_EQ(generator.fontSizeUsedForBestFit(), 10);
  // Without best fit the size used is the text's.
  ASSERT_TRUE(generator.Populate(text, settings(200, 60, 14)));
  EXPECT_EQ(generator.fontSizeUsedForBestFit(), 14);
}

struct TagCase {
  const char* text;
  // One entry for each tag that takes effect, in text order; a closing tag has the same kind as
  // its opener. An empty list means the whole string is drawn as text.
  std::vector<engine::RichTagKind> kinds;
};

TEST(RichTags, GoodTagsTakeEffectAndBadOnesAreText) {
  using K = engine::RichTagKind;
  // Colours need six or eight hex digits or a known name, and sizes a positive number. In
  // "<<b>x</b>" the first bracket is text and the tag starts at the second.
  const TagCase cases[] = {
      {"<b>x</b>", {K::Bold, K::Bold}},
      {"<B>x</B>", {K::Bold, K::Bold}},
      {"<i>x</i>", {K::Italic, K::Italic}},
      {"<size=20>x</size>", {K::Size, K::Size}},
      {"<size='20'>x</size>", {K::Size, K::Size}},
      {"<color=red>x</color>", {K::Color, K::Color}},
      {"<color=#ff0000>x</color>", {K::Color, K::Color}},
      {"<color=#ff000080>x</color>", {K::Color, K::Color}},
      {"<color=\"#00ff00\">x</color>", {K::Color, K::Color}},
      {"<color='lightblue'>x</color>", {K::Color, K::Color}},
      {"<material=1>x</material>", {K::Material, K::Material}},
      {"<quad size=20 x=0.1>", {K::Quad}},
      {"<b><i>x</i></b>", {K::Bold, K::Italic, K::Italic, K::Bold}},
      {"<b>x", {}},
      {"x</b>", {}},
      {"<b><i>x</b></i>", {K::Italic, K::Italic}},  // crossed: the outer pair is text
      {"<color=#fff>x</color>", {}},
      {"<color=#ff00>x</color>", {}},
      {"<color=pink>x</color>", {}},
      {"<color=#gg0000>x</color>", {}},
      {"<size=x>x</size>", {}},
      {"<size=0>x</size>", {}},
      {"<size>x</size>", {}},
      {"<u>x</u>", {}},
      {"<<b>x</b>", {K::Bold, K::Bold}},
      {"<b x</b>", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<K> kinds;
    for (const auto& tag : engine::parse_rich_tags(c.text)) kinds.push_back(tag.kind);
    EXPECT_EQ(kinds, c.kinds);
  }
}

TEST_F(TextFixture, ColourTagsColourTheirVerticesAndRichTextOffDrawsTags) {
  auto s = settings();
  // The text's own alpha multiplies that of a tag, while the tag's red, green and blue replace the
  // text's.
  s.color = {1, 1, 1, 0.5f};
  ASSERT_TRUE(generator.Populate("a<color=#ff0000>b<color=#00ff0080>c</color></color>d", s));
  ASSERT_EQ(generator.vertexCount(), 16);
  const auto& v = generator.verts();
  EXPECT_EQ(v[0].color, engine::Color32(255, 255, 255, 128));
  EXPECT_EQ(v[4].color, engine::Color32(255, 0, 0, 128));
  // The inner tag wins over the outer red. Its alpha of 128/255 times the text's 0.5 is about
  // 0.25, stored as 64.
  EXPECT_EQ(v[8].color, engine::Color32(0, 255, 0, 64));
  EXPECT_EQ(v[12].color, engine::Color32(255, 255, 255, 128));
  // Bold and size change the glyphs drawn.
  ASSERT_TRUE(generator.Populate("<size=40>W</size>W", settings()));
  // Vertices 0 and 1 are the top corners of the first W, and 4 and 5 those of the second, so this
  // compares their widths.
  EXPECT_GT(generator.verts()[1].position.x - generator.verts()[0].position.x,
            generator.verts()[5].position.x - generator.verts()[4].position.x);
  s.richText = false;
  ASSERT_TRUE(generator.Populate("<b>x</b>", s));
  // With rich text off, all eight characters of "<b>x</b>" are drawn.
  EXPECT_EQ(generator.vertexCount(), 8 * 4);
}

TEST_F(TextFixture, AlignmentPlacesLinesInTheBox) {
  const float width = static_cast<float>(advance("ab"));
  struct Case {
    engine::TextAnchor anchor;
    float left;  // of the line's pen start
  };
  // The centred start is rounded to a whole pixel, since half of an odd remainder would fall
  // between two. The left and right starts need no rounding.
  for (auto [anchor, expected] : {Case{engine::TextAnchor::UpperLeft, 0.f},
                                  Case{engine::TextAnchor::MiddleCenter, std::round((300 - width) / 2)},
                                  Case{engine::TextAnchor::LowerRight, 300 - width}}) {
    auto s = settings(300, 100);
    s.textAnchor = anchor;
    ASSERT_TRUE(generator.Populate("ab", s));
    EXPECT_EQ(generator.GetCharactersArray()[0].cursorPos.x, expected);
  }
  // The middle of the box holds the middle of the line.
  auto s = settings(300, 100);
  s.textAnchor = engine::TextAnchor::MiddleCenter;
  ASSERT_TRUE(generator.Populate("ab", s));
  const float top = generator.lines()[0].topY, height = static_cast<float>(generator.lines()[0].height);
  // y falls from 0 at the top of the box to -100 at the bottom, so the middle is -50. The
  // tolerance of 1 allows for rounding to pixels.
  EXPECT_NEAR(top - height / 2, -50, 1);
}

TEST_F(TextFixture, WithoutAFontPopulateFailsAndLogsWithErrors) {
  auto s = settings();
  s.font = {};
  EXPECT_FALSE(generator.Populate("x", s));
  EXPECT_EQ(generator.vertexCount(), 0);
  auto gone = engine::Font::load(engine::system_fonts::find("DejaVu Sans")->path());
  // The reference still points at an object after this, but a destroyed font has to count as no
  // font at all.
  gone->destroy();
  s.font = gone;
  EXPECT_FALSE(generator.Populate("x", s));
}

}  // namespace

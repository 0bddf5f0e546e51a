// Fonts and the text generator as scripts reach them.
#include <gtest/gtest.h>

#include "engine_text/font_fixture.h"
#include "script/state.h"

namespace {

// Runs one script that loads a system font, measures a glyph and lays out a tagged string, then
// checks the values it returns in order.
TEST(TextFromScripts, ScriptsMeasureAndLayOutText) {
  script::ScriptState state;
  // The string has 11 characters with its tags, and each keeps an entry in g.characters; those of
  // a tag have no width.
  auto r = state.run(R"(
    local font = Host.Engine.Font.CreateDynamicFontFromOSFont("DejaVu Sans", 20)
    font:RequestCharactersInTexture("ab", 20)
    local ok, info = font:GetCharacterInfo(string.byte("a"), 20)
    local s = Host.Engine.TextGenerationSettings()
    s.font = font
    s.fontSize = 20
    s.generationExtents = Host.Engine.Vector2(500, 100)
    s.textAnchor = Host.Engine.TextAnchor.MiddleCenter
    local g = Host.Engine.TextGenerator()
    local populated = g:Populate("<b>ab</b> c", s)
    local quads, visible, lines = g.vertexCount, g.characterCountVisible, #g.lines
    assert(#g.characters == 11 and g.characters[1].charWidth == 0)  -- the tag's "<"
    assert(Host.Engine.Font.GetDefault():HasCharacter(0x4F60))
    return ok, info.advance, populated, quads, visible, lines, g:GetPreferredWidth("ab", s)
  )");
  EXPECT_TRUE(r[0].as_bool());
  const auto advance = r[1].as_int();
  EXPECT_GT(advance, 0);
  EXPECT_TRUE(r[2].as_bool());
  // Three letters of four vertices; the space adds none.
  EXPECT_EQ(r[3].as_int(), 12);
  // The space does count here: a, b, space, c.
  EXPECT_EQ(r[4].as_int(), 4);
  EXPECT_EQ(r[5].as_int(), 1);
  EXPECT_GT(r[6].as_number(), static_cast<double>(advance));
}

}  // namespace

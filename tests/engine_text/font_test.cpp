// Fonts: names, fallback glyphs from the installed fonts, the atlas and its rebuilds.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/text.h"
#include "engine/text/font.h"
#include "engine_text/font_fixture.h"

namespace {

using text_test::TextFixture;

/// The largest alpha inside a glyph's rectangle of the atlas.
int ink(const engine::Font& font, const engine::CharacterInfo& info) {
  const auto& atlas = *font.texture();
  // The half guards against float error: a product of 11.999 should give pixel 12, but a bare cast
  // would cut it to 11.
  const int x0 = static_cast<int>(info.uvBottomLeft.x * static_cast<float>(atlas.width()) + 0.5f);
  const int y0 = static_cast<int>(info.uvBottomLeft.y * static_cast<float>(atlas.height()) + 0.5f);
  int most = 0;
  // Four bytes to a pixel with alpha last: in an atlas 256 wide, pixel (2, 1) has its alpha at
  // (256 + 2) * 4 + 3 = 1035. A glyph with no area gives 0.
  for (int y = y0; y < y0 + info.glyphHeight; ++y)
    for (int x = x0; x < x0 + info.glyphWidth; ++x)
      most = std::max(most,
                      static_cast<int>(atlas.pixels()[(static_cast<size_t>(y) * atlas.width() + x) * 4 + 3]));
  return most;
}

TEST_F(TextFixture, AFontIsNamedAfterItsFileAndDrawsThroughItsAtlasMaterial) {
  EXPECT_EQ(font->name, "DejaVuSans");
  ASSERT_TRUE(font->material());
  EXPECT_EQ(font->material()->get_mainTexture(), reflect::Ref<engine::Texture>(font->texture()));
  EXPECT_GT(font->lineHeight(), 0);
  EXPECT_TRUE(font->HasCharacter('A'));
  EXPECT_FALSE(engine::Font::load("/nonexistent/font.ttf"));
  // A font made from an installed one keeps the name asked for, spaces included, while one loaded
  // from a path is named after the file's stem.
  auto os = engine::Font::CreateDynamicFontFromOSFont("DejaVu Sans", 18);
  EXPECT_EQ(os->name, "DejaVu Sans");
  EXPECT_EQ(os->fontSize, 18);
  EXPECT_TRUE(os->HasCharacter('A'));
  // A collection file: its first face.
  auto cjk = engine::system_fonts::covering(0x4F60);
  ASSERT_TRUE(cjk);
  auto collection = engine::Font::load(cjk->path());
  ASSERT_TRUE(collection);
  EXPECT_EQ(collection->name, std::filesystem::path(cjk->path()).stem().string());
  EXPECT_TRUE(collection->HasCharacter(0x4F60));
}

TEST_F(TextFixture, CjkCyrillicAndArabicFormsFindAGlyph) {
  // U+4F60 (CJK, from the installed fallback), U+0416 (Cyrillic), U+FEB3 (an Arabic initial form).
  const char32_t characters[] = {0x4F60, 0x0416, 0xFEB3, 'A'};
  // The second font has no face of its own, so even its 'A' has to come from the installed fonts.
  for (auto bare : {font, reflect::make<engine::Font>("no face")}) {
    for (char32_t c : characters) {
      SCOPED_TRACE(static_cast<int>(c));
      std::string utf8;
      base::append_utf8(utf8, c);
      // Glyphs are looked up by character and size, so the request and the lookup below must both
      // use 24.
      bare->RequestCharactersInTexture(utf8, 24);
      engine::CharacterInfo info;
      ASSERT_TRUE(bare->GetCharacterInfo(static_cast<int32_t>(c), info, 24));
      EXPECT_GT(info.advance, 0);
      EXPECT_GT(info.glyphWidth, 0);
      EXPECT_GT(ink(*bare, info), 128);
    }
  }
  // Nothing installed has it: no glyph, though layout still draws a box for it.
  engine::CharacterInfo info;
  font->RequestCharactersInTexture("\xF3\xB0\x80\x80", 24);  // U+F0000, private use
  EXPECT_FALSE(font->GetCharacterInfo(0xF0000, info, 24));
  EXPECT_FALSE(font->HasCharacter(0xF0000));
}

TEST_F(TextFixture, StylesUseTheFamilysCutsOrSynthesiseThem) {
  struct Case {
    std::string text;
    int32_t code;
  };
  // The fixture's font has its own W, while U+4F60 comes from a fallback font, so the styles are
  // tried on both routes.
  for (const auto& [text, code] : {Case{"W", 'W'}, Case{"\xE4\xBD\xA0", 0x4F60}}) {
    SCOPED_TRACE(text);
    engine::CharacterInfo normal, bold, italic;
    font->RequestCharactersInTexture(text, 30);
    font->RequestCharactersInTexture(text, 30, engine::FontStyle::Bold);
    font->RequestCharactersInTexture(text, 30, engine::FontStyle::Italic);
    ASSERT_TRUE(font->GetCharacterInfo(code, normal, 30));
    ASSERT_TRUE(font->GetCharacterInfo(code, bold, 30, engine::FontStyle::Bold));
    ASSERT_TRUE(font->GetCharacterInfo(code, italic, 30, engine::FontStyle::Italic));
    // Strictly wider, so returning the normal glyph for bold would fail here.
    EXPECT_GT(bold.glyphWidth, normal.glyphWidth);
    EXPECT_NE(italic.uvBottomLeft, normal.uvBottomLeft);  // a glyph of its own
    EXPECT_GE(bold.advance, normal.advance);
  }
}

// Loads a font of its own, because the shared one may already have grown in another test.
TEST(FontAtlas, GrowsAndTellsListenersWhenItIsRebuilt) {
  auto face = engine::system_fonts::find("DejaVu Sans");
  auto font = engine::Font::load(face->path());
  ASSERT_TRUE(font);
  std::vector<reflect::Ref<engine::Font>> rebuilt;
  // Kept in a variable because removal needs the same listener that was added.
  engine::Font::RebuiltListener listener =
      engine::Font::RebuiltListener::from([&](reflect::Ref<engine::Font> f) { rebuilt.push_back(f); });
  engine::Font::add_textureRebuilt(listener);
  const int32_t first = font->texture()->width();
  const uint64_t version = font->texture()->version();
  std::string all;
  for (char32_t c = 0x20; c < 0x17F; ++c) base::append_utf8(all, c);
  font->RequestCharactersInTexture(all, 64);
  // Removed before the first assertion that could end the test early; the listener refers to the
  // local `rebuilt` and must not outlive it.
  engine::Font::remove_textureRebuilt(listener);
  // Compares areas, so growth in either direction counts. The starting atlas is taken to be
  // square.
  EXPECT_GT(font->texture()->width() * font->texture()->height(), first * first);
  EXPECT_GT(font->texture()->version(), version);
  ASSERT_FALSE(rebuilt.empty());
  EXPECT_EQ(rebuilt.front(), font);
  // Every glyph still reads from where it now is.
  for (char32_t c : {U'A', U'z', U'\u0150'}) {
    engine::CharacterInfo info;
    ASSERT_TRUE(font->GetCharacterInfo(static_cast<int32_t>(c), info, 64));
    EXPECT_GT(ink(*font, info), 128);
  }
  // A request the full atlas cannot take empties it for the glyphs asked last.
  std::string cjk, more;
  // If each glyph filled its 200 by 200 square, one batch would need about 12 million pixels. The
  // two batches share no characters, so the second cannot reuse what the first drew.
  for (char32_t c = 0x4E00; c < 0x4E00 + 300; ++c) base::append_utf8(cjk, c);
  for (char32_t c = 0x5000; c < 0x5000 + 300; ++c) base::append_utf8(more, c);
  font->RequestCharactersInTexture(cjk, 200);
  font->RequestCharactersInTexture(more, 200);
  EXPECT_EQ(font->texture()->width(), engine::Font::kMaxAtlasSize);
  engine::CharacterInfo info;
  // Glyphs from both earlier requests are gone, whatever their size.
  EXPECT_FALSE(font->GetCharacterInfo('A', info, 64));
  EXPECT_FALSE(font->GetCharacterInfo(0x4E00, info, 200));
  // The first, second and last of the final batch: emptying the atlas partway through must not
  // lose the batch's early glyphs.
  for (int32_t c : {0x5000, 0x5001, 0x5000 + 299}) {
    ASSERT_TRUE(font->GetCharacterInfo(c, info, 200));
    EXPECT_GT(ink(*font, info), 128);
  }
  size_t before = rebuilt.size();
  font->RequestCharactersInTexture("A", 64);  // the listener is gone
  EXPECT_EQ(rebuilt.size(), before);
}

TEST_F(TextFixture, LayoutAfterARebuildReadsTheNewPlaces) {
  // A font of its own, so that its small atlas still has to be rebuilt by the request below.
  auto fresh = engine::Font::load(engine::system_fonts::find("DejaVu Sans")->path());
  auto s = settings();
  s.font = fresh;
  ASSERT_TRUE(generator.Populate("A", s));
  const auto before = generator.verts()[0].uv0;
  const auto generation = fresh->atlas_generation();
  std::string all;
  for (char32_t c = 0x21; c < 0x17F; ++c) base::append_utf8(all, c);
  fresh->RequestCharactersInTexture(all, 60);
  // Without a rebuild the rest would prove nothing, so the test stops here if the generation has
  // not changed.
  ASSERT_NE(fresh->atlas_generation(), generation);
  ASSERT_TRUE(generator.Populate("A", s));  // same text and settings, but the atlas moved
  engine::CharacterInfo info;
  // The size has to be the one settings() uses by default, 20; the glyphs requested at 60 are
  // separate entries.
  ASSERT_TRUE(fresh->GetCharacterInfo('A', info, 20));
  // Vertex 3 is the bottom-left corner of the first character's quad, so it must carry the glyph's
  // current bottom-left place in the atlas.
  EXPECT_EQ(generator.verts()[3].uv0, info.uvBottomLeft.glm());
  EXPECT_NE(generator.verts()[3].uv0, before);
}

}  // namespace

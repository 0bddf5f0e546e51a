// The canvas's text: its mesh from the generator, synchronous and re-entrant dirty notices, font swaps
// and atlas rebuilds.
#include <gtest/gtest.h>

#include "base/text.h"
#include "engine/text/text.h"
#include "engine_canvas/canvas_fixture.h"
#include "engine_text/font_fixture.h"
#include "script/state.h"

namespace {

// Puts a text component on a test canvas and checks the mesh it builds, the dirty notices it sends
// and its dealings with the font's glyph atlas. Setters send their notices before they return,
// while the mesh is brought up to date by frame(), so a frame must run between a change and a look
// at the mesh. Texts that share a font also share its atlas, and one text's new glyphs can
// therefore force the others to lay out again. The last test drives the same component from a
// script.
struct TextGraphic : canvastest::CanvasTest {
  reflect::Ref<engine::Font> font = text_test::dejavu();
  reflect::Ref<engine::Text> text = add<engine::Text>("Label", {300, 60});

  TextGraphic() {
    text->set_font(font);
    text->set_fontSize(20);
  }

  // A text without a mesh counts as zero quads, so callers need no null check.
  size_t quads() const { return text->mesh() ? text->mesh()->vertices.size() / 4 : 0; }
};

TEST_F(TextGraphic, TheMeshHoldsOneQuadPerDrawnCharacterInCanvasUnits) {
  text->set_text("<b>Hi</b> there");
  frame();
  // Five letters of "there" and two of "Hi"; the space and the tags draw nothing.
  EXPECT_EQ(quads(), 7u);
  EXPECT_EQ(text->mainTexture(), reflect::Ref<engine::Texture>(font->texture()));
  const float ppu = text->pixelsPerUnit();
  // The generator measures in pixels and the component reports canvas units, hence the division.
  EXPECT_EQ(text->preferredWidth(), text->cachedTextGeneratorForLayout()->GetPreferredWidth(
                                        "<b>Hi</b> there", text->GetGenerationSettings({0, 0})) /
                                        ppu);
  const uint64_t rebuilt = text->rebuild_count();
  frame();  // nothing changed: nothing rebuilt
  EXPECT_EQ(text->rebuild_count(), rebuilt);
  text->set_font({});
  frame();
  EXPECT_EQ(quads(), 0u);
}

TEST_F(TextGraphic, DirtyNoticesRunInsideTheCallAndEqualValuesSendNone) {
  int vertices = 0, layouts = 0;
  text->RegisterDirtyVerticesCallback(engine::Graphic::DirtyCallback::from([&] {
    ++vertices;
    // The condition ends the recursion: "first" sends notice one, the nested set sends notice two,
    // and by then the text reads "again".
    if (text->get_text() == "first") text->set_text("again");  // re-entrant
  }));
  text->RegisterDirtyLayoutCallback(engine::Graphic::DirtyCallback::from([&] { ++layouts; }));
  text->set_text("first");
  EXPECT_EQ(text->get_text(), "again");
  EXPECT_EQ(vertices, 2);
  EXPECT_GE(layouts, 1);
  vertices = layouts = 0;
  // These are the values already held: the text from the nested set, the size from the constructor
  // and the default alignment.
  text->set_text("again");
  text->set_fontSize(20);
  text->set_alignment(engine::TextAnchor::UpperLeft);
  EXPECT_EQ(vertices, 0);
  EXPECT_EQ(layouts, 0);
  text->set_text(std::nullopt);
  EXPECT_EQ(text->get_text(), "");
}

TEST_F(TextGraphic, AnAtlasRebuildMarksTheTextsOfThatFont) {
  // The state of the atlas matters here, so the test loads a font instead of using the fixture's.
  auto own = engine::Font::load(engine::system_fonts::find("DejaVu Sans")->path());
  text->set_font(own);
  text->set_text("A");
  frame();
  int materials = 0;
  text->RegisterDirtyMaterialCallback(engine::Graphic::DirtyCallback::from([&] { ++materials; }));
  std::string all;
  for (char32_t c = 0x21; c < 0x17F; ++c) base::append_utf8(all, c);
  // 350 code points at size 60 are meant to outgrow the atlas. The notice has to arrive inside
  // this call, before the next frame.
  own->RequestCharactersInTexture(all, 60);
  EXPECT_GE(materials, 1);
  frame();
  engine::CharacterInfo info;
  ASSERT_TRUE(own->GetCharacterInfo('A', info, 20));
  // The mesh reads the glyph where it is now.
  EXPECT_EQ(text->mesh()->uv[0][3], info.uvBottomLeft.glm());
}

TEST_F(TextGraphic, ATextWhoseGlyphsRebuildTheAtlasKeepsOnlyItsOwnQuads) {
  // The font's other texts lay out again inside this text's own rebuild; each keeps its own mesh.
  auto own = engine::Font::load(engine::system_fonts::find("DejaVu Sans")->path());
  auto other = add<engine::Text>("Other", {300, 60});
  for (const auto& t : {text, other}) {
    t->set_font(own);
    t->set_fontSize(20);
  }
  other->set_text("Cancel");
  text->set_text("A");
  frame();
  // Six letters of four vertices each.
  ASSERT_EQ(other->mesh()->vertices.size(), 24u);
  std::string many;
  for (char32_t c = 0x400; c < 0x4FF; ++c) base::append_utf8(many, c);  // more than the atlas holds now
  const uint64_t generation = own->atlas_generation();
  text->set_text(many);
  frame();
  // Without a rebuild of the atlas the checks below would pass for the wrong reason, so the test
  // stops here.
  ASSERT_NE(own->atlas_generation(), generation);
  EXPECT_EQ(other->mesh()->vertices.size(), 24u);
  const size_t drawn = text->mesh()->vertices.size();
  text->SetVerticesDirty();  // the glyphs are in the atlas now: a rebuild with nothing nested
  frame();
  EXPECT_EQ(drawn, text->mesh()->vertices.size());  // no quad of "Cancel" among them
}

TEST_F(TextGraphic, ScriptsSetTextAndMeasureIt) {
  script::ScriptState state;
  state.set_global("label", reflect::Value(text));
  // Script arrays count from 1, so v[1] is the top left corner and v[4] the bottom left; three
  // letters make 12 vertices.
  auto r = state.run(R"(
    label.text = "abc"
    label.alignment = Host.Engine.TextAnchor.MiddleCenter
    label.resizeTextForBestFit = true
    local g = Host.Engine.TextGenerator()
    assert(g:Populate("abc", label:GetGenerationSettings(Host.Engine.Vector2(300, 60))))
    local v = g.verts
    assert(#v == 12 and v[1].position.y > v[4].position.y, "four corners a glyph, top first")
    return label.text, label.preferredWidth > 0, label.cachedTextGenerator ~= nil, label.font.name
  )");
  EXPECT_EQ(r[0].as_text(), "abc");
  EXPECT_TRUE(r[1].as_bool());
  EXPECT_TRUE(r[2].as_bool());
  // The name has no space, unlike the one used to look the font up.
  EXPECT_EQ(r[3].as_text(), "DejaVuSans");
}

}  // namespace

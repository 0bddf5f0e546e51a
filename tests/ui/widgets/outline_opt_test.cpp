// Shader outlines on real texts in a canvas: the doubled mesh and what its outline copies carry, in
// shared-material and per-component mode, the priority order with the mirror, and marked shadows.
#include <gtest/gtest.h>

#include "../../engine_canvas/canvas_fixture.h"
#include "../../engine_text/font_fixture.h"
#include "engine/render/mesh.h"
#include "engine/render/shader.h"
#include "engine/text/text.h"
#include "support/render_fixture.h"
#include "ui/widgets/kagu_mirror_effect.h"
#include "ui/widgets/outline_opt.h"

namespace {

struct Outlines : canvastest::CanvasTest {
  reflect::Ref<engine::Font> font = text_test::dejavu();
  void SetUp() override { ASSERT_TRUE(font); }
  ~Outlines() override {
    OutlineOpt::UseBetterOutlineOpt = true;
    VUSK::UI::MeshEffectRegistry::Inst().Clear();
  }
  reflect::Ref<engine::Text> label(const std::string& text, glm::vec2 at = {0, 0}) {
    auto t = add<engine::Text>("Label", {300, 60}, at);
    t->set_font(font);
    t->set_fontSize(20);
    t->set_text(text);
    return t;
  }
  static reflect::Ref<OutlineOpt> outline(engine::Text& text, engine::Color color, int32_t width) {
    auto o = text.object()->AddComponent<OutlineOpt>();
    o->OutlineColor = color;
    o->OutlineWidth = width;
    text.SetVerticesDirty();
    return o;
  }
  struct V {
    glm::vec3 position;
    engine::Color32 color;
    glm::vec2 uv0, uv1, uv2, uv3;
  };
  static std::vector<V> mesh(const engine::Graphic& g) {
    std::vector<V> out;
    const engine::Mesh& m = *g.mesh();
    // Channels the canvas does not send are empty.
    const auto uv = [&](int k, size_t i) { return i < m.uv[k].size() ? m.uv[k][i] : glm::vec2(0); };
    for (size_t i = 0; i < m.vertices.size(); ++i)
      out.push_back({m.vertices[i], m.colors[i], uv(0, i), uv(1, i), uv(2, i), uv(3, i)});
    return out;
  }
};

TEST_F(Outlines, EveryGlyphGetsAnEnlargedCopyInFrontCarryingItsAtlasRectangle) {
  auto text = label("ab");
  frame();
  const auto quads = mesh(*text);
  ASSERT_EQ(quads.size(), 8u);  // two glyph quads
  std::vector<V> plain;         // as the triangle stream the effect is handed: (0, 1, 2) and (2, 3, 0)
  for (size_t q = 0; q < quads.size(); q += 4)
    for (size_t k : {0, 1, 2, 2, 3, 0}) plain.push_back(quads[q + k]);
  auto effect = outline(*text, {1, 0, 0, 0.5f}, 2);
  frame();
  const auto drawn = mesh(*text);
  ASSERT_EQ(drawn.size(), 24u);
  for (size_t i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    const V& copy = drawn[i];
    const V& glyph = drawn[i + 12];
    EXPECT_EQ(glyph.position, plain[i].position);  // the text itself unchanged, behind its outline
    EXPECT_EQ(glyph.uv3, glm::vec2(0, 0));
    EXPECT_EQ(copy.color, engine::Color32(255, 0, 0, 128 * 255 / 255));
    EXPECT_EQ(copy.uv3, glm::vec2(1, 0));
    EXPECT_EQ(std::abs(copy.position.x - glyph.position.x), 2.f);
    EXPECT_EQ(std::abs(copy.position.y - glyph.position.y), 2.f);
    // The triangle's uv rectangle; the width rides in the hundreds of uv2.x.
    const size_t t = i / 3 * 3;
    const glm::vec2 lo = glm::min(plain[t].uv0, glm::min(plain[t + 1].uv0, plain[t + 2].uv0));
    const glm::vec2 hi = glm::max(plain[t].uv0, glm::max(plain[t + 1].uv0, plain[t + 2].uv0));
    EXPECT_EQ(copy.uv1, lo);
    EXPECT_FLOAT_EQ(copy.uv2.x, hi.x + 200);
    EXPECT_EQ(copy.uv2.y, hi.y);
  }
  EXPECT_EQ(canvas->additionalShaderChannels() & 7, 7);
  ASSERT_TRUE(text->material());
  EXPECT_EQ(text->material()->shader(), engine::Shader::Find(OutlineOpt::kBetterOutlineOptShaderName));

  // Texts of one font share one material.
  auto other = label("c", {0, 100});
  outline(*other, {0, 0, 1, 1}, 1);
  EXPECT_EQ(other->material(), text->material());

  // Setting the same colour or width rebuilds nothing; a new width does.
  const uint64_t built = text->rebuild_count();
  effect->set_effectColor({1, 0, 0, 0.5f});
  effect->set_effectWidth(2);
  frame();
  EXPECT_EQ(text->rebuild_count(), built);
  effect->set_effectWidth(0);
  frame();
  EXPECT_GT(text->rebuild_count(), built);
  const auto flat = mesh(*text);
  for (size_t i = 0; i < 12; ++i)
    EXPECT_EQ(flat[i].position, flat[i + 12].position) << i;  // width 0: in place
}

TEST_F(Outlines, PerComponentModeOwnsAMaterialWithColourAndWidth) {
  OutlineOpt::UseBetterOutlineOpt = false;
  auto text = label("a");
  auto effect = outline(*text, {0, 1, 0, 1}, 3);
  frame();
  const auto own = text->material();
  ASSERT_TRUE(own);
  EXPECT_EQ(own->shader(), engine::Shader::Find(OutlineOpt::SHADER_NAME));
  EXPECT_EQ(own->GetColor("_OutlineColor"), engine::Color(0, 1, 0, 1));
  EXPECT_EQ(own->GetFloat("_OutlineWidth"), 3);
  const auto drawn = mesh(*text);
  ASSERT_EQ(drawn.size(), 12u);
  EXPECT_LT(drawn[0].uv2.x, 100);  // no width in the uv here
  engine::DestroyImmediate(effect);
  frame();  // destroyed at the end of the frame
  EXPECT_TRUE(own->destroyed());
}

TEST_F(Outlines, TheMirrorGoesFirstAndShadowCopiesAreMarked) {
  auto text = label("a");
  auto effect = outline(*text, {1, 1, 1, 1}, 1);
  auto mirror = text->object()->AddComponent<VUSK::UI::KAGUMirrorEffect>();  // after the outline
  mirror->CanMirrorX = true;
  text->SetVerticesDirty();
  frame();
  EXPECT_EQ(mesh(*text).size(), 12u);  // outlined once, whichever comes first
  auto& list = VUSK::UI::MeshEffectRegistry::Inst().mMeshEffectsDic[text.get()];
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list.front(), mirror.get());

  auto shadowed = label("b", {0, 100});
  shadowed->object()->AddComponent<OutlineOptShadow>();
  shadowed->SetVerticesDirty();
  frame();
  const auto drawn = mesh(*shadowed);
  ASSERT_EQ(drawn.size(), 12u);
  for (size_t i = 0; i < 12; ++i) EXPECT_EQ(drawn[i].uv3.y, i < 6 ? 1.f : 0.f) << i;
}

}  // namespace

namespace {

TEST(OutlinePixels, AGlyphDrawsInsideARingOfTheOutlineColour) {
  render_test::RenderFixture f(160, 120);
  auto root = f.world.create_object("Canvas");
  root->transform().upgrade();
  root->AddComponent<engine::Canvas>();
  auto label = f.world.create_object("Label");
  label->transform().upgrade().SetParent(&root->transform(), false);
  label->transform().upgrade().set_size_delta({120, 80});
  auto text = label->AddComponent<engine::Text>();
  text->set_font(engine::Font::GetDefault());
  text->set_fontSize(48);
  text->set_alignment(engine::TextAnchor::MiddleCenter);
  text->set_text(std::string("\u2588"));  // ink over the whole cell
  auto outline = label->AddComponent<OutlineOpt>();
  outline->set_effectColor({1, 0, 0, 1});
  outline->set_effectWidth(4);
  // A screen the size of the reference one: the ring is the width in atlas pixels.
  OutlineOpt::SCREEN_WIDTH = 160;
  OutlineOpt::SCREEN_HEIGHT = 120;
  OutlineOpt::_cachedWidth = 0;
  f.frame();
  OutlineOpt::SCREEN_WIDTH = 1920;
  OutlineOpt::SCREEN_HEIGHT = 1080;
  OutlineOpt::_cachedWidth = 0;
  // Along the middle row from the left: black, then the red ring, then the white glyph.
  int first = 0;
  while (first < 80 && render_test::near(f.pixel(first, 60), engine::Color32(0, 0, 0))) ++first;
  ASSERT_LT(first, 80);
  EXPECT_TRUE(render_test::near(f.pixel(first + 2, 60), engine::Color32(255, 0, 0), 40));
  EXPECT_TRUE(render_test::near(f.pixel(80, 60), engine::Color32(255, 255, 255), 8));
  OutlineOpt::SharedFontMaterials.clear();
}

}  // namespace

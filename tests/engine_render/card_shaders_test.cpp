// The canvas shaders of the scratch card and its neighbours, drawn: the cover cleared along the
// global erase segments (its count clamped to the array), a mask read in world space, and areas
// coloured up to their unlock progress.
#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/texture.h"
#include "engine/render/shader.h"
#include "support/render_fixture.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::Vector4;
using render_test::near;

const Color32 kBackground(0, 0, 255), kWhite(255, 255, 255), kRed(255, 0, 0);

/// One 64 x 64 quad over a blue screen, drawn with `material`.
struct Card : ::testing::Test {
  render_test::RenderFixture f{64, 64};
  reflect::Ref<engine::Mesh> mesh = render_test::quads({{0, 0, 64, 64}});
  reflect::Ref<engine::Material> material;
  render_test::ItemSource source{[this](const engine::Camera* camera, engine::DrawList& out) {
    if (camera && material) out.push(render_test::quad_item(*mesh, 0, material.get()));
  }};
  Card() { f.camera->backgroundColor = Color(0, 0, 1, 1); }
  ~Card() override { engine::Shader::SetGlobalVectorArray("_ScratchPoints", {}); }

  /// A picture of point-sampled pixels, left to right.
  static reflect::Ref<engine::Texture2D> row(const std::vector<Color>& pixels) {
    auto t = reflect::make<engine::Texture2D>(int32_t(pixels.size()), 1);
    t->filterMode = engine::FilterMode::Point;
    t->wrapMode = engine::TextureWrapMode::Clamp;
    for (size_t x = 0; x < pixels.size(); ++x) t->SetPixel(int32_t(x), 0, pixels[x]);
    t->Apply();
    return t;
  }
};

TEST_F(Card, TheCoverClearsAlongItsSegmentsAndLonePointsUpToTheClampedCount) {
  material = render_test::material(Color(1, 1, 1), "Vyk/UI/ScratchCover");
  ASSERT_TRUE(material->shader()->isSupported);
  material->SetFloat("_ScratchRadius", 6);
  material->SetFloat("_ScratchSoftness", 1);
  std::vector<Vector4> points(20);
  points[0] = Vector4(8, 40, 40, 40);  // a stroke along y = 40
  points[1] = Vector4(52, 12, 0, 0);   // a lone point
  points[19] = Vector4(10, 10, 20, 10);
  engine::Shader::SetGlobalVectorArray("_ScratchPoints", points);
  const struct {
    float count;
    bool stroke, point, last;
  } cases[] = {
      {0, false, false, false},
      {1, true, false, false},
      {2, true, true, false},
      {20, true, true, true},
      // Past the array, as the eraser counts once its segments are full: only the 20 are drawn.
      {21, true, true, true},
  };
  for (const auto& c : cases) {
    material->SetFloat("_ScratchPointNum", c.count);
    f.frame();
    const auto cleared = [&](bool expected) { return expected ? kBackground : kWhite; };
    EXPECT_TRUE(near(f.pixel(24, 40), cleared(c.stroke))) << c.count;
    EXPECT_TRUE(near(f.pixel(8, 40), cleared(c.stroke))) << c.count;  // the segment's round end
    EXPECT_TRUE(near(f.pixel(52, 12), cleared(c.point))) << c.count;
    EXPECT_TRUE(near(f.pixel(15, 10), cleared(c.last))) << c.count;
    EXPECT_TRUE(near(f.pixel(24, 50), kWhite)) << c.count;  // beyond the brush
    EXPECT_TRUE(near(f.pixel(48, 40), kWhite)) << c.count;
  }
  f.save_png(testing::TempDir() + "scratch_cover.png");
}

TEST_F(Card, TheAlphaMaskIsReadAtTheWorldPointThroughItsScaleAndOffset) {
  material = render_test::material(Color(1, 1, 1), "Vyk/UI/Alpha Masked");
  ASSERT_TRUE(material->shader()->isSupported);
  material->SetTexture("_AlphaTex", row({Color(1, 1, 1, 1), Color(1, 1, 1, 0)}));
  const struct {
    engine::Vector2 scale, offset;
    Color32 left, right;  // at x 8 and 56
  } cases[] = {
      {{1.f / 64, 1.f / 64}, {0, 0}, kWhite, kBackground},
      {{-1.f / 64, 1.f / 64}, {1, 0}, kBackground, kWhite},  // mirrored
  };
  for (const auto& c : cases) {
    material->SetTextureScale("_AlphaTex", c.scale);
    material->SetTextureOffset("_AlphaTex", c.offset);
    f.frame();
    EXPECT_TRUE(near(f.pixel(8, 32), c.left)) << c.offset.x;
    EXPECT_TRUE(near(f.pixel(56, 32), c.right)) << c.offset.x;
  }
}

}  // namespace

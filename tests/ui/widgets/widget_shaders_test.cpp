// The pixels of the widgets' own shaders: the point colours swept in by their unlock progress, and a
// mask picture laid over the world through the scale and offset a mask component sets.
#include <gtest/gtest.h>

#include "engine/assets/texture.h"
#include "support/render_fixture.h"

namespace {

using engine::Color;
using engine::Color32;

struct WidgetShaders : ::testing::Test {
  render_test::RenderFixture f;
  reflect::Ref<engine::Mesh> mesh = render_test::quads({{0, 0, 64, 64}});
  engine::DrawItem item = render_test::quad_item(*mesh, 0, nullptr);
  render_test::ItemSource source{[this](const engine::Camera* camera, engine::DrawList& out) {
    if (camera) out.push(item);
  }};

  /// Two point-filtered texels side by side.
  static reflect::Ref<engine::Texture2D> halves(Color left, Color right) {
    auto picture = reflect::make<engine::Texture2D>(2, 1);
    picture->SetPixel(0, 0, left);
    picture->SetPixel(1, 0, right);
    picture->filterMode = engine::FilterMode::Point;
    picture->wrapMode = engine::TextureWrapMode::Clamp;
    picture->Apply();
    return picture;
  }
};

TEST_F(WidgetShaders, EachPointTakesItsEntrysColourLeftOfItsProgressAndTheLockedColourRightOfIt) {
  auto m = render_test::material(Color(1, 1, 1), "Vyk/UI/PointColor");
  ASSERT_TRUE(m->shader() && m->shader()->isSupported);
  // Entry 3 on the left half, entry 4 on the right.
  m->SetTexture("_IndexTex", halves(Color(3 / 255.f, 0, 0), Color(4 / 255.f, 0, 0)));
  std::vector<Color> colours(32, Color(1, 1, 1));
  colours[3] = Color(1, 0, 0);
  colours[4] = Color(0, 1, 0);
  m->SetColorArray("_ColorArray", colours);
  std::vector<float> progress(32, 1.1f);
  progress[3] = 0.25f;
  m->SetFloatArray("_UnlockProgressArray", progress);
  item.material = m.get();
  f.frame();
  EXPECT_TRUE(render_test::near(f.pixel(8, 32), Color32(255, 0, 0)));
  EXPECT_TRUE(render_test::near(f.pixel(24, 32), Color32(77, 77, 77)));  // locked
  EXPECT_TRUE(render_test::near(f.pixel(48, 32), Color32(0, 255, 0)));   // 1.1: all of it
  progress[3] = 1.1f;
  m->SetFloatArray("_UnlockProgressArray", progress);
  f.frame();
  EXPECT_TRUE(render_test::near(f.pixel(24, 32), Color32(255, 0, 0)));
}

}  // namespace

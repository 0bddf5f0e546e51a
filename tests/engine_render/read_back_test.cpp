// Frames back to the CPU: ReadPixels with overhanging rectangles, screenshots at frame end, the
// encoders; and the pool of temporary render textures.
#include <gtest/gtest.h>

#include "base/file.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen_capture.h"
#include "engine/step/step.h"
#include "engine/storage/folders.h"
#include "engine_core/support.h"
#include "script/state.h"
#include "support/render_fixture.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::Rect;
using render_test::near;

// Left half red, right half green, over a blue clear: a frame whose pixels say where they came from.
class Frame : public ::testing::Test {
 protected:
  Frame() {
    f.camera->backgroundColor = Color(0, 0, 1, 1);
    f.frame();
  }
  render_test::RenderFixture f{64, 32};
  reflect::Ref<engine::Mesh> mesh = render_test::quads({{0, 0, 32, 16}, {32, 0, 32, 16}});
  reflect::Ref<engine::Material> red = render_test::material(Color(1, 0, 0)),
                                 green = render_test::material(Color(0, 1, 0));
  render_test::ItemSource source{[this](const engine::Camera* camera, engine::DrawList& out) {
    if (!camera) return;
    out.push(render_test::quad_item(*mesh, 0, red.get()));
    out.push(render_test::quad_item(*mesh, 1, green.get()));
  }};
};

Color32 at(const engine::Texture2D& t, int x, int y) { return Color32(t.GetPixel(x, y)); }

TEST_F(Frame, ReadPixelsClipsRectanglesThatOverhangTheScreenOrTheTexture) {
  f.frame();
  const Color32 kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255), kUntouched(9, 9, 9, 9);
  const struct {
    Rect source;
    int dx, dy;
    std::vector<std::tuple<int, int, Color32>> expect;  // texture pixels after the read
  } cases[] = {
      {{0, 0, 8, 8}, 0, 0, {{0, 0, kRed}, {7, 7, kRed}}},
      {{28, 12, 8, 8}, 0, 0, {{0, 0, kRed}, {4, 0, kGreen}, {0, 4, kBlue}, {7, 7, kBlue}}},
      // Overhanging the screen's lower left: the part outside is skipped, the rest lands in place.
      {{-4, -4, 8, 8}, 0, 0, {{0, 0, kUntouched}, {3, 3, kUntouched}, {4, 4, kRed}, {7, 7, kRed}}},
      // Overhanging the top right of the screen.
      {{60, 12, 8, 8},
       0,
       0,
       {{0, 0, kGreen}, {3, 3, kGreen}, {3, 4, kBlue}, {4, 0, kUntouched}, {0, 7, kBlue}}},
      {{28, 28, 8, 8}, 0, 0, {{0, 0, kBlue}, {7, 3, kBlue}, {0, 4, kUntouched}}},
      // Overhanging the texture.
      {{0, 0, 8, 8}, 4, 6, {{3, 5, kUntouched}, {4, 6, kRed}, {7, 7, kRed}}},
      {{100, 100, 8, 8}, 0, 0, {{0, 0, kUntouched}}},
  };
  for (const auto& c : cases) {
    auto texture = reflect::make<engine::Texture2D>(8, 8);
    std::fill(texture->mutable_pixels().begin(), texture->mutable_pixels().end(), 9);
    texture->ReadPixels(c.source, c.dx, c.dy);
    for (const auto& [x, y, color] : c.expect)
      EXPECT_TRUE(near(at(*texture, x, y), color))
          << c.source.x << "," << c.source.y << " at " << x << "," << y;
  }
}

TEST_F(Frame, ReadPixelsFromTheActiveRenderTextureAndAnRgbTextureIsOpaque) {
  auto target = reflect::make<engine::RenderTexture>(8, 8, 0);
  auto cam = f.add_camera(Color(0, 1, 0, 0.5f), -1, target);
  f.frame();
  engine::RenderTexture::set_active(target);
  auto texture = reflect::make<engine::Texture2D>(4, 4, engine::TextureFormat::RGB24);
  texture->ReadPixels(Rect(0, 0, 4, 4), 0, 0);
  engine::RenderTexture::set_active({});
  // The red quad covers the texture's camera too: it draws every item.
  EXPECT_TRUE(near(at(*texture, 1, 1), Color32(255, 0, 0, 255)));
  auto png = engine::Texture2D::decode(texture->EncodeToPNG());
  ASSERT_TRUE(png);
  EXPECT_TRUE(near(at(*png, 1, 1), Color32(255, 0, 0, 255)));
  auto jpg = engine::Texture2D::decode(texture->EncodeToJPG(90));
  ASSERT_TRUE(jpg);
  EXPECT_EQ(jpg->width(), 4);
  EXPECT_TRUE(near(at(*jpg, 1, 1), Color32(255, 0, 0, 255), 24));
}

TEST_F(Frame, AScreenshotAppearsWholeInThePersistentFolderWhenTheFrameIsDrawn) {
  core_test::TempFolder data;
  engine::Folders::current().set_persistent(data.path());
  const auto file = data.path() / "shots" / "frame.png";
  engine::ScreenCapture::CaptureScreenshot("shots/frame.png");
  EXPECT_FALSE(base::file_exists(file));
  bool seen_at_end = false;
  f.world.create_object("Poll")->AddComponent<engine::Component>()->StartCoroutine(
      [](bool& seen, std::filesystem::path path) -> engine::Step {
        co_await engine::EndOfFrame{};
        seen = base::file_exists(path);
      }(seen_at_end, file));
  f.frame();
  EXPECT_TRUE(seen_at_end);  // a step at the end of that same frame finds it
  auto picture = engine::Texture2D::decode(base::read_file_bytes(file));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width(), 64);
  EXPECT_EQ(picture->height(), 32);
  EXPECT_TRUE(near(at(*picture, 2, 2), Color32(255, 0, 0)));  // lower left stays lower left
  EXPECT_TRUE(near(at(*picture, 40, 2), Color32(0, 255, 0)));
  EXPECT_TRUE(near(at(*picture, 2, 30), Color32(0, 0, 255)));
  for (const auto& entry : std::filesystem::directory_iterator(data.path() / "shots"))
    EXPECT_EQ(entry.path().filename(), "frame.png");  // nothing left beside it
}

TEST(Temporaries, ReleasedOnesAreReusedStayDrawableAndAreFreedAfterSomeFrames) {
  render_test::RenderFixture f;
  auto a = engine::RenderTexture::GetTemporary(32, 32, 24);
  auto b = engine::RenderTexture::GetTemporary(32, 32, 24);
  EXPECT_NE(a.get(), b.get());
  EXPECT_EQ(a->depth(), 24);
  engine::RenderTexture::ReleaseTemporary(a);
  EXPECT_EQ(engine::RenderTexture::GetTemporary(32, 32, 24).get(), a.get());
  EXPECT_NE(engine::RenderTexture::GetTemporary(16, 32, 24).get(), a.get());

  // A material still shows a released one; once the pool frees it, it draws as white.
  auto cam = f.add_camera(Color(0, 1, 0, 1), -1, a);
  auto mesh = render_test::quads({{0, 0, 64, 64}});
  auto shows = render_test::material(Color(1, 1, 1));
  shows->put_mainTexture(a);
  cam->cullingMask = 0;
  render_test::ItemSource source([&](const engine::Camera*, engine::DrawList& out) {
    out.push(render_test::quad_item(*mesh, 0, shows.get()));
  });
  f.frame();
  EXPECT_TRUE(near(f.pixel(5, 5), Color32(0, 255, 0)));
  engine::Destroy(cam->gameObject());
  engine::RenderTexture::ReleaseTemporary(a);
  for (int i = 0; i < 30 && !a->destroyed(); ++i) f.frame();
  EXPECT_TRUE(a->destroyed());
  f.frame();
  EXPECT_TRUE(near(f.pixel(5, 5), Color32(255, 255, 255)));
}

}  // namespace

namespace {

TEST(ReadBackFromScripts, ATemporaryTargetIsBlittedReadIntoATextureAndEncoded) {
  render_test::RenderFixture f;
  script::ScriptState state;
  const auto r = state.run(R"(
    local E = Host.Engine
    local target = E.RenderTexture.GetTemporary(8, 8)
    E.Graphics.Blit(nil, target)  -- no picture: the copy draws white
    E.RenderTexture.active = target
    local t = E.Texture2D(8, 8)
    t:ReadPixels(E.Rect(-2, 0, 8, 8), 0, 0)
    E.RenderTexture.active = nil
    E.RenderTexture.ReleaseTemporary(target)
    return t:GetPixel(3, 3).r, t:GetPixel(1, 3).r, t:EncodeToPNG() ~= nil
  )");
  EXPECT_DOUBLE_EQ(r[0].as_number(), 1.0);
  EXPECT_DOUBLE_EQ(r[1].as_number(), 0.0);  // before the target's edge: left as it was
  EXPECT_TRUE(r[2].as_bool());
}

}  // namespace

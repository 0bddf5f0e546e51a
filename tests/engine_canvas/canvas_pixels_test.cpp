// A canvas on real headless frames: a sliced image keeps its borders, a mask cuts its children, a raw
// image shows a render texture, a glyph comes from the font atlas.
#include <gtest/gtest.h>

#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/canvas/mask.h"
#include "engine/scene/scene_object.h"
#include "engine/text/font.h"
#include "engine/text/text.h"
#include "support/render_fixture.h"

namespace {

using engine::Color32;
using engine::Image;
using render_test::near;

const Color32 kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255), kBlack(0, 0, 0);

reflect::Ref<engine::SceneObject> ui(engine::World& world, engine::SceneObject& parent, const char* name,
                                     glm::vec2 size, glm::vec2 at) {
  auto o = world.create_object(name);
  auto& r = o->transform().upgrade();
  r.SetParent(&parent.transform(), false);
  r.set_size_delta(size);
  r.set_anchored_position(at);
  return o;
}

TEST(CanvasPixels, ASlicedImageKeepsItsBordersAndAMaskCutsItsChildren) {
  render_test::RenderFixture f(160, 120);
  auto root = f.world.create_object("Canvas");
  root->transform().upgrade();
  root->AddComponent<engine::Canvas>();

  // A 16x16 picture: a 4-pixel red frame around green.
  auto picture = reflect::make<engine::Texture2D>(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const bool edge = x < 4 || y < 4 || x >= 12 || y >= 12;
      picture->SetPixel(x, y, edge ? engine::Color(1, 0, 0) : engine::Color(0, 1, 0));
    }
  picture->filterMode = engine::FilterMode::Point;
  picture->Apply();
  auto sprite = reflect::make<engine::Sprite>();
  sprite->texture = picture;
  sprite->rect = {0, 0, 16, 16};
  sprite->border = {4, 4, 4, 4};
  // 60x40 at (10, 40)..(70, 80) of the screen.
  auto frame_image = ui(f.world, *root, "Frame", {60, 40}, {-40, 0})->AddComponent<Image>();
  frame_image->set_sprite(sprite);
  frame_image->set_type(Image::Type::Sliced);

  // A 30x30 mask at (100, 45)..(130, 75), hidden itself, over a blue child twice its size.
  auto mask_image = ui(f.world, *root, "Mask", {30, 30}, {35, 0})->AddComponent<Image>();
  mask_image->object()->AddComponent<engine::Mask>()->set_showMaskGraphic(false);
  ui(f.world, *mask_image->object(), "Photo", {60, 60}, {0, 0})
      ->AddComponent<Image>()
      ->set_color({0, 0, 1, 1});

  f.frame();
  // The borders stay 4 pixels wide on a stretched image; the middle stretches.
  EXPECT_TRUE(near(f.pixel(11, 60), kRed));
  EXPECT_TRUE(near(f.pixel(15, 60), kGreen));
  EXPECT_TRUE(near(f.pixel(40, 42), kRed));
  EXPECT_TRUE(near(f.pixel(40, 46), kGreen));
  EXPECT_TRUE(near(f.pixel(68, 78), kRed));
  EXPECT_TRUE(near(f.pixel(5, 60), kBlack));
  // The photo shows inside the mask only, and the mask itself not at all.
  EXPECT_TRUE(near(f.pixel(115, 60), kBlue));
  EXPECT_TRUE(near(f.pixel(101, 46), kBlue));
  EXPECT_TRUE(near(f.pixel(95, 60), kBlack));
  EXPECT_TRUE(near(f.pixel(115, 80), kBlack));
}

TEST(CanvasPixels, ARawImageShowsWhatAnotherCameraDrewIntoItsTexture) {
  render_test::RenderFixture f(160, 120);
  // A camera of its own draws into a 32x32 target: cleared red, its left half covered green.
  auto target = reflect::make<engine::RenderTexture>(32, 32, 24);
  auto offscreen = f.add_camera(engine::Color(1, 0, 0, 1), -1, target);
  auto mesh = render_test::quads({{0, 0, 16, 32}});
  auto green = render_test::material(engine::Color(0, 1, 0, 1));
  render_test::ItemSource left_half([&](const engine::Camera* camera, engine::DrawList& out) {
    if (camera == offscreen.get()) out.push(render_test::quad_item(*mesh, 0, green.get()));
  });
  auto root = f.world.create_object("Canvas");
  root->transform().upgrade();
  root->AddComponent<engine::Canvas>();
  // 64x64 at the screen's centre: (48, 28)..(112, 92).
  ui(f.world, *root, "Picture", {64, 64}, {0, 0})->AddComponent<engine::RawImage>()->set_texture(target);

  f.frame();
  EXPECT_TRUE(near(f.pixel(60, 60), kGreen));
  EXPECT_TRUE(near(f.pixel(100, 60), kRed));
  EXPECT_TRUE(near(f.pixel(100, 90), kRed));
  EXPECT_TRUE(near(f.pixel(40, 60), kBlack));
  EXPECT_TRUE(near(f.pixel(120, 60), kBlack));
}

TEST(CanvasPixels, AGlyphDrawsFromTheFontAtlasAndABlankDrawsNothing) {
  render_test::RenderFixture f(160, 120);
  auto root = f.world.create_object("Canvas");
  root->transform().upgrade();
  root->AddComponent<engine::Canvas>();
  auto text = ui(f.world, *root, "Label", {120, 80}, {0, 0})->AddComponent<engine::Text>();
  text->set_font(engine::Font::GetDefault());
  text->set_fontSize(48);
  text->set_alignment(engine::TextAnchor::MiddleCenter);
  text->set_color({1, 1, 0, 1});
  text->set_text(std::string("\u2588"));  // a full block: ink over its whole cell
  f.frame();
  EXPECT_TRUE(near(f.pixel(80, 60), Color32(255, 255, 0), 8));
  EXPECT_TRUE(near(f.pixel(10, 10), kBlack));
  text->set_text(std::string(" "));
  f.frame();
  EXPECT_TRUE(near(f.pixel(80, 60), kBlack));
}

TEST(CanvasPixels, ImagesFromOneAtlasDrawInOneCallAndASteadyFrameUploadsNothing) {
  render_test::RenderFixture f(160, 120);
  auto root = f.world.create_object("Canvas");
  root->transform().upgrade();
  root->AddComponent<engine::Canvas>();
  auto atlas = reflect::make<engine::Texture2D>(64, 64);
  for (int i = 0; i < 50; ++i) {
    auto image = ui(f.world, *root, "Icon", {8, 8}, {float(i % 10) * 12 - 60, float(i / 10) * 12 - 30})
                     ->AddComponent<Image>();
    auto sprite = reflect::make<engine::Sprite>();
    sprite->texture = atlas;
    sprite->rect = {float(i % 8) * 8, float(i / 8) * 8, 8, 8};
    image->set_sprite(sprite);
  }
  f.frame();
  EXPECT_EQ(f.stats().items, 50u);
  EXPECT_EQ(f.stats().draw_calls, 1u);
  f.frame();
  EXPECT_EQ(f.stats().mesh_uploads, 0u);
}

}  // namespace

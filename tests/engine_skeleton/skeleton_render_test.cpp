// Skeletons drawn for real: a world skeleton sorted between two canvases, a flipped one, and a UI
// skeleton inside a clipped, faded list. Set VUSK_SKELETON_SHOTS to a folder to keep the frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <type_traits>

#include "engine/assets/texture.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/image.h"
#include "engine/canvas/mask.h"
#include "engine/render/camera.h"
#include "engine/render/material_property_block.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_graphic.h"
#include "support/render_fixture.h"

namespace {

using engine::Color32;
using render_test::near;

// One bone, one 40 by 40 square of the given colour, placed `offset` to the bone's right.
reflect::Ref<engine::SkeletonData> square(const char* colour, float offset) {
  const std::string json = std::string(R"({"name": "square", "page": {"width": 4, "height": 4},
    "bones": [{"name": "root"}],
    "regions": [{"name": "sq", "rect": [0, 0, 4, 4], "x": )") +
                           std::to_string(offset) + R"(, "width": 40, "height": 40}],
    "slots": [{"name": "sq", "bone": "root", "attachment": "sq", "color": ")" +
                           colour + R"("}],
    "animations": [{"name": "still", "duration": 1}]})";
  auto data = engine::load_skeleton_data(std::string_view(json), "square.skeleton", {});
  data->material = render_test::material({1, 1, 1, 1}, "Skeleton/Default");
  return data;
}

reflect::Ref<engine::SceneObject> ui(engine::World& world, engine::SceneObject& parent, const char* name,
                                     glm::vec2 size, glm::vec2 at) {
  auto o = world.create_object(name);
  auto& r = o->transform().upgrade();
  r.SetParent(&parent.transform(), false);
  r.set_size_delta(size);
  r.set_anchored_position(at);
  return o;
}

void image_in_canvas(engine::World& world, engine::SceneObject& root, const char* name, glm::vec2 size,
                     glm::vec2 at, engine::Color color, int order) {
  auto o = ui(world, root, name, size, at);
  auto canvas = o->AddComponent<engine::Canvas>();
  canvas->set_overrideSorting(true);
  canvas->set_sortingOrder(order);
  o->AddComponent<engine::Image>()->set_color(color);
}

template <class T>
reflect::Ref<T> skeleton_on(engine::SceneObject& o, reflect::Ref<engine::SkeletonData> data) {
  o.SetActive(false);
  auto s = o.AddComponent<T>();
  s->skeletonDataAsset = std::move(data);
  if constexpr (std::is_same_v<T, engine::SkeletonAnimation>) {
    s->_animationName = "still";
    s->loop = true;
  } else {
    s->startingAnimation = "still";
  }
  o.SetActive(true);
  return s;
}

void keep(const render_test::RenderFixture& f, const char* file) {
  if (const char* shots = std::getenv("VUSK_SKELETON_SHOTS")) f.save_png(std::filesystem::path(shots) / file);
}

TEST(SkeletonRender, AWorldSkeletonSortsBetweenCanvasesAndFlips) {
  render_test::RenderFixture f(160, 120);
  auto root = f.world.create_object("Canvas");
  root->transform().upgrade();
  auto canvas = root->AddComponent<engine::Canvas>();
  canvas->set_renderMode(engine::RenderMode::ScreenSpaceCamera);
  canvas->set_worldCamera(f.camera);
  canvas->set_planeDistance(5);
  // Red 60x60 at (50, 30)..(110, 90) under order 0, blue 30x30 at (85, 45)..(115, 75) under order 2.
  image_in_canvas(f.world, *root, "Back", {60, 60}, {0, 0}, {1, 0, 0, 1}, 0);
  image_in_canvas(f.world, *root, "Front", {30, 30}, {20, 0}, {0, 0, 1, 1}, 2);
  // A green square 40 across, centred 10 right of the screen's centre: (70, 40)..(110, 80), order 1.
  auto hero = ui(f.world, *root, "Hero", {0, 0}, {0, 0});
  auto skeleton = skeleton_on<engine::SkeletonAnimation>(*hero, square("00ff00ff", 10));
  hero->GetComponent<engine::MeshRenderer>()->sortingOrder = 1;
  f.frame();
  keep(f, "skeleton_between_canvases.png");
  const Color32 red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255), black(0, 0, 0);
  EXPECT_TRUE(near(f.pixel(60, 60), red));     // the back canvas alone
  EXPECT_TRUE(near(f.pixel(75, 60), green));   // the skeleton over it
  EXPECT_TRUE(near(f.pixel(100, 60), blue));   // the front canvas over the skeleton
  EXPECT_TRUE(near(f.pixel(75, 85), red));     // above the skeleton
  EXPECT_TRUE(near(f.pixel(112, 78), black));  // right of everything but the square's corner

  // Flipped, the square sits 10 left of the centre: (50, 40)..(90, 80).
  skeleton->skeleton()->scaleX = -1;
  f.frame();
  keep(f, "skeleton_flipped.png");
  EXPECT_TRUE(near(f.pixel(55, 60), green));
  EXPECT_TRUE(near(f.pixel(45, 60), black));
  EXPECT_TRUE(near(f.pixel(100, 60), blue));
  EXPECT_TRUE(near(f.pixel(95, 85), red));
  // A texture swap through a property block reaches the drawn mesh: a black picture hides it.
  auto dark = reflect::make<engine::Texture2D>(1, 1);
  dark->SetPixel(0, 0, engine::Color(0, 0, 0, 1));
  dark->Apply();
  auto block = reflect::make<engine::MaterialPropertyBlock>();
  block->SetTexture(engine::Shader::PropertyToID("_MainTex"), dark);
  hero->GetComponent<engine::MeshRenderer>()->SetPropertyBlock(block);
  f.frame();
  EXPECT_TRUE(near(f.pixel(55, 60), black));
}

TEST(SkeletonRender, AUISkeletonInAListIsClippedByTheListAndFadedByItsGroup) {
  render_test::RenderFixture f(160, 120);
  auto root = f.world.create_object("Canvas");
  root->transform().upgrade();
  auto canvas = root->AddComponent<engine::Canvas>();
  canvas->set_renderMode(engine::RenderMode::ScreenSpaceOverlay);
  // The list's viewport covers the screen's left half, 80x120; its group halves everything in it.
  auto list = ui(f.world, *root, "List", {80, 120}, {-40, 0});
  list->AddComponent<engine::RectMask2D>();
  list->AddComponent<engine::CanvasGroup>()->set_alpha(0.5f);
  auto content = ui(f.world, *list, "Content", {80, 120}, {0, 0});
  // A white square 40 across (scale 1 pixel a unit) straddling the viewport's right edge at x 80.
  auto row = ui(f.world, *content, "Row", {40, 40}, {40, 0});
  auto graphic = skeleton_on<engine::SkeletonGraphic>(*row, square("ffffffff", 0));
  graphic->meshScale = 1;
  graphic->SetAllDirty();
  f.frame();
  f.frame();
  keep(f, "skeleton_in_list.png");
  EXPECT_TRUE(near(f.pixel(70, 60), Color32(128, 128, 128), 3));  // inside, at half strength
  EXPECT_TRUE(near(f.pixel(90, 60), Color32(0, 0, 0)));           // cut by the list's edge
  EXPECT_TRUE(near(f.pixel(70, 90), Color32(0, 0, 0)));           // above the square

  // Frozen, the pose stays; a new colour's alpha fades it further once meshed again.
  graphic->freeze = true;
  engine::Color c = graphic->color();
  c.a = 0.5f;
  graphic->set_color(c);
  f.frame();
  EXPECT_TRUE(near(f.pixel(70, 60), Color32(64, 64, 64), 3));
}

}  // namespace

// Particles drawn for real among canvases: a system under a camera canvas falls between two images by
// sorting order. Set VUSK_PARTICLE_SHOTS to a folder to keep the frame.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_system_renderer.h"
#include "engine/random/random.h"
#include "engine/render/camera.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "support/render_fixture.h"

namespace {

using engine::Color32;
using render_test::near;

reflect::Ref<engine::SceneObject> ui(engine::World& world, engine::SceneObject& parent, const char* name,
                                     glm::vec2 size, glm::vec2 at) {
  auto o = world.create_object(name);
  auto& r = o->transform().upgrade();
  r.SetParent(&parent.transform(), false);
  r.set_size_delta(size);
  r.set_anchored_position(at);
  return o;
}

reflect::Ref<engine::Image> image_in_canvas(engine::World& world, engine::SceneObject& root, const char* name,
                                            glm::vec2 size, glm::vec2 at, engine::Color color, int order) {
  auto o = ui(world, root, name, size, at);
  auto canvas = o->AddComponent<engine::Canvas>();
  canvas->set_overrideSorting(true);
  canvas->set_sortingOrder(order);
  auto image = o->AddComponent<engine::Image>();
  image->set_color(color);
  return image;
}

TEST(ParticleRender, ASystemUnderACanvasDrawsBetweenImagesByOrder) {
  engine::Random random;
  engine::Current<engine::Random>::Scope use_random(random);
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

  // One green particle 40 across at the canvas's centre, order 1: (60, 40)..(100, 80).
  auto sparks = ui(f.world, *root, "Sparks", {0, 0}, {0, 0});
  sparks->SetActive(false);
  auto ps = sparks->AddComponent<engine::ParticleSystem>();
  ps->main.playOnAwake = false;
  ps->main.startSize = 40.f;
  ps->main.startSpeed = 0.f;
  ps->main.startLifetime = 100.f;
  ps->main.startColor = engine::Color(0, 1, 0, 1);
  ps->shape.enabled = false;
  auto renderer = sparks->AddComponent<engine::ParticleSystemRenderer>();
  renderer->set_sharedMaterial(render_test::material({1, 1, 1, 1}, "Particles/AlphaBlended"));
  renderer->sortingOrder = 1;
  sparks->SetActive(true);
  ps->Emit(1);

  f.frame();
  if (const char* shots = std::getenv("VUSK_PARTICLE_SHOTS"))
    f.save_png(std::filesystem::path(shots) / "particles_between_images.png");
  const Color32 red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255), black(0, 0, 0);
  EXPECT_TRUE(near(f.pixel(55, 60), red));     // the back image alone
  EXPECT_TRUE(near(f.pixel(70, 60), green));   // the particle over it
  EXPECT_TRUE(near(f.pixel(95, 60), blue));    // the front image over the particle
  EXPECT_TRUE(near(f.pixel(80, 85), red));     // above the particle
  EXPECT_TRUE(near(f.pixel(80, 100), black));  // above everything

  // With the order past the front image the particle covers it; additive adds to what lies behind.
  renderer->sortingOrder = 3;
  f.frame();
  EXPECT_TRUE(near(f.pixel(95, 60), green));
  renderer->set_sharedMaterial(render_test::material({1, 1, 1, 1}, "Particles/Additive"));
  f.frame();
  EXPECT_TRUE(near(f.pixel(95, 60), Color32(0, 255, 255)));
  EXPECT_TRUE(near(f.pixel(70, 60), Color32(255, 255, 0)));
  // The alpha factor fades it; a clip rectangle in world space cuts it.
  renderer->sharedMaterial()->SetFloat("_CustomAlphaFactor", 0);
  f.frame();
  EXPECT_TRUE(near(f.pixel(70, 60), red));
  renderer->sharedMaterial()->SetFloat("_CustomAlphaFactor", 1);
  renderer->sharedMaterial()->SetVector("_ClipRect", engine::Vector4(80, 0, 200, 200));
  renderer->sharedMaterial()->SetFloat("_UseClipRect", 1);
  f.frame();
  EXPECT_TRUE(near(f.pixel(70, 60), red));
  EXPECT_TRUE(near(f.pixel(82, 78), Color32(255, 255, 0)));
}

}  // namespace

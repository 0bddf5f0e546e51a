// What the camera effects do to real frames of the software renderer, read at a few pixels.
#include <gtest/gtest.h>

#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "fx/quality/fast_mobile_bloom.h"
#include "fx/quality/vyk_blur_command_buffer.h"
#include "host/config/layer_define.h"
#include "scene/image_effects/antialiasing.h"
#include "scene/image_effects/blur.h"
#include "scene/image_effects/color_correction.h"
#include "scene/image_effects/outline_light.h"
#include "scene/main_camera.h"
#include "support/render_fixture.h"

namespace {

using engine::Color;
using engine::Color32;
using render_test::near;

// The fixture's world drawing one mesh's quads (or triangles) with one material.
struct Scene {
  render_test::RenderFixture f;
  reflect::Ref<engine::Mesh> mesh;
  reflect::Ref<engine::Material> paint;
  int layer = 0;
  render_test::ItemSource source{[this](const engine::Camera* camera, engine::DrawList& out) {
    if (!camera || !mesh) return;
    engine::DrawItem item = render_test::quad_item(*mesh, 0, paint.get());
    item.index_count = static_cast<uint32_t>(mesh->submeshes[0].size());
    item.layer = layer;
    out.push(item);
  }};
  Scene(int w, int h, std::vector<engine::Rect> rects, Color color) : f(w, h) {
    mesh = render_test::quads(rects);
    paint = render_test::material(color);
  }
  engine::SceneObject& camera() { return *f.camera->object(); }
};

TEST(PostEffectPixels, FastBloomBrightensAroundABrightSpot) {
  Scene s(64, 64, {{28, 28, 8, 8}}, Color(1, 1, 1));
  s.f.frame();
  ASSERT_TRUE(near(s.f.pixel(32, 32), Color32(255, 255, 255)));
  ASSERT_TRUE(near(s.f.pixel(39, 32), Color32(0, 0, 0)));
  auto bloom = s.camera().AddComponent<FastMobileBloom>();
  bloom->fastBloomMaterial = reflect::make<engine::Material>(engine::Shader::Find("Hidden/FastMobileBloom"));
  s.f.frame();
  EXPECT_GT(s.f.pixel(39, 32).r, 10);  // glow past the spot's edge
  EXPECT_GT(s.f.pixel(32, 40).g, 10);
  EXPECT_LT(s.f.pixel(4, 4).r, 3);  // but not across the screen
  const int glow = s.f.pixel(39, 32).r;

  bloom->blurIterations = 1;  // only the quarter-size bright pass and the combine
  s.f.frame();
  EXPECT_GT(s.f.pixel(37, 32).r, 10);
  bloom->blurIterations = 2;
  bloom->SetConfig(0.1f, 0.1f, 0.25f, 0.2f, 1, 2);  // a weaker bloom glows less
  s.f.frame();
  EXPECT_LT(s.f.pixel(39, 32).r, glow);
  bloom->set_enabled(false);
  s.f.frame();
  EXPECT_TRUE(near(s.f.pixel(39, 32), Color32(0, 0, 0)));
}

TEST(PostEffectPixels, BlurSpreadsAnEdgeAndColourCorrectionMapsAKnownColour) {
  Scene s(64, 64, {{0, 0, 24, 64}}, Color(1, 0.2f, 0.2f));
  auto blur = s.camera().AddComponent<Blur>();
  s.f.frame();
  const Color32 inside = s.f.pixel(23, 32), outside = s.f.pixel(25, 32);
  EXPECT_GT(outside.r, 30);  // the bar's red spreads past its edge
  EXPECT_LT(inside.r, 225);
  EXPECT_GT(s.f.pixel(2, 32).r, 150);  // far from the edge, nearly as it was
  EXPECT_LT(s.f.pixel(62, 32).r, 10);
  blur->set_enabled(false);

  auto correction = s.camera().AddComponent<ColorCorrection>();
  correction->saturation = 0;
  s.f.frame();
  const Color32 grey = s.f.pixel(10, 32);  // the luminance of (1, 0.2, 0.2)
  EXPECT_TRUE(near(grey, Color32(94, 94, 94), 3)) << int(grey.r) << "," << int(grey.g) << "," << int(grey.b);
  correction->saturation = 1;
  s.f.frame();
  EXPECT_TRUE(near(s.f.pixel(10, 32), Color32(255, 51, 51), 3));
}

// Counts the pixels of row `y` between x0 and x1 that are neither background nor paint.
int blended(render_test::RenderFixture& f, int y, int x0, int x1) {
  int count = 0;
  for (int x = x0; x <= x1; ++x) {
    const int v = f.pixel(x, y).g;
    count += v > 12 && v < 243;
  }
  return count;
}

TEST(PostEffectPixels, AntialiasingSoftensAHardDiagonalEdge) {
  Scene s(64, 64, {}, Color(1, 1, 1));
  s.mesh = reflect::make<engine::Mesh>();
  s.mesh->vertices = {{0, 0, 0}, {0, 64, 0}, {56, 0, 0}};  // a steep diagonal edge
  s.mesh->uv[0] = {{0, 0}, {0, 1}, {1, 0}};
  s.mesh->colors.assign(3, Color32(255, 255, 255, 255));
  s.mesh->submeshes = {{0, 1, 2}};
  s.mesh->MarkChanged();
  s.f.frame();
  int hard = 0;
  for (int y = 8; y < 56; y += 4) hard += blended(s.f, y, 0, 63);
  ASSERT_EQ(hard, 0);

  auto aa = s.camera().AddComponent<Antialiasing>();
  for (bool standard : {true, false}) {
    SCOPED_TRACE(standard ? "Hidden/FXAA" : "Hidden/Antialiasing");
    aa->SetUseStandardFXAA(standard);
    ASSERT_TRUE(aa->materialFXAAIII);
    EXPECT_EQ(aa->shaderFXAAIII->name, standard ? "Hidden/FXAA" : "Hidden/Antialiasing");
    s.f.frame();
    int soft = 0;
    for (int y = 8; y < 56; y += 4) soft += blended(s.f, y, 0, 63);
    EXPECT_GE(soft, 8);
    EXPECT_TRUE(near(s.f.pixel(8, 8), Color32(255, 255, 255)));  // inside and outside stay as they were
    EXPECT_TRUE(near(s.f.pixel(60, 60), Color32(0, 0, 0)));
  }
}

TEST(PostEffectPixels, AnEffectWithoutItsMaterialCopiesThePictureThrough) {
  // A square screen gives the outline light no target for its objects: it too has nothing to add.
  Scene s(64, 64, {{0, 0, 24, 64}}, Color(0.2f, 0.6f, 1));
  auto bloom = s.camera().AddComponent<FastMobileBloom>();
  auto outline = s.camera().AddComponent<OutlineLight>();
  OutlineLight::Open(true);
  outline->ShowEffect(true);
  ASSERT_TRUE(outline->enabled());
  ASSERT_FALSE(outline->ori);
  s.f.frame();
  EXPECT_TRUE(near(s.f.pixel(10, 32), Color32(51, 153, 255), 3));
  EXPECT_TRUE(near(s.f.pixel(40, 32), Color32(0, 0, 0)));
  OutlineLight::Open(false);
}

TEST(PostEffectPixels, TheWorldBlurIsAHalfSizeGlobalThatLaterCamerasRead) {
  Scene s(64, 64, {{0, 0, 32, 64}}, Color(1, 0, 0));
  auto blur = s.camera().AddComponent<VykBlurCommandBuffer>();
  s.f.frame();
  EXPECT_EQ(s.f.camera->commandBufferCount(), 0);  // off until asked
  blur->set_EnabledBlur(true);
  s.f.frame();
  s.f.frame();
  ASSERT_EQ(s.f.camera->commandBufferCount(), 1);
  EXPECT_EQ(s.f.camera->command_buffers()[0].second->name, "MainCamera Blur");
  auto grab = engine::Shader::GetGlobalTexture("_GrabBlurTexture");
  ASSERT_TRUE(grab);
  EXPECT_EQ(grab->width(), 32);
  EXPECT_EQ(grab->height(), 32);
  // The edge of the red half is soft in the copy.
  auto probe = reflect::make<engine::Texture2D>(32, 32);
  engine::RenderTexture::set_active(
      reflect::Ref<engine::RenderTexture>(dynamic_cast<engine::RenderTexture*>(grab.get())));
  probe->ReadPixels(engine::Rect(0, 0, 32, 32), 0, 0);
  engine::RenderTexture::set_active({});
  const int edge = static_cast<int>(probe->GetPixel(16, 16).r * 255);
  EXPECT_GT(edge, 30);
  EXPECT_LT(edge, 225);
  EXPECT_GT(probe->GetPixel(4, 16).r, 0.95f);
  EXPECT_LT(probe->GetPixel(28, 16).r, 0.05f);

  blur->set_EnabledBlur(false);
  s.f.frame();
  EXPECT_EQ(s.f.camera->commandBufferCount(), 0);
  EXPECT_FALSE(blur->m_Material);
  EXPECT_TRUE(VykBlurCommandBuffer::m_Cameras.empty());
  engine::Shader::globals().clear();
}

TEST(PostEffectPixels, TheOutlineLightGlowsAroundOutlinedObjectsWhileOneIsEnabled) {
  const int outline_layer = VUSK::Engine::LayerDefine::Get().Effect_OutlineLight;
  ASSERT_GE(outline_layer, 0);
  Scene s(96, 64, {{40, 24, 16, 16}}, Color(1, 1, 1));
  s.layer = outline_layer;
  s.camera().AddComponent<CMainCamera>();
  auto outline = s.camera().AddComponent<OutlineLight>();
  outline->downSample = 1;
  auto model = s.f.world.create_object("Model");
  model->set_layer(outline_layer);
  auto child = s.f.world.create_object("Part");
  child->transform().SetParent(&model->transform());
  auto tag = model->AddComponent<CObjectOutlineLight>();
  ASSERT_TRUE(tag->comOutlineLight);
  EXPECT_FALSE(outline->enabled());  // the master switch is off
  s.f.frame();
  const Color32 plain = s.f.pixel(59, 32);
  ASSERT_TRUE(near(plain, Color32(0, 0, 0)));

  OutlineLight::Open(true);
  model->SetActive(false);
  model->SetActive(true);
  EXPECT_TRUE(outline->enabled());
  EXPECT_EQ(child->layer(), outline_layer);
  ASSERT_TRUE(outline->ori);
  s.f.frame();
  s.f.frame();  // the outline camera draws after the main camera: its picture shows a frame later
  EXPECT_GT(s.f.pixel(57, 32).r, 20);  // a rim just outside the object
  EXPECT_TRUE(near(s.f.pixel(48, 32), Color32(255, 255, 255)));
  EXPECT_LT(s.f.pixel(90, 60).r, 3);

  model->SetActive(false);  // hides the shared effect
  EXPECT_FALSE(outline->enabled());
  s.f.frame();
  EXPECT_TRUE(near(s.f.pixel(57, 32), Color32(0, 0, 0)));
  model->SetActive(true);
  ASSERT_TRUE(outline->enabled());
  OutlineLight::Open(false);  // closing hides the main camera's effect at once
  EXPECT_FALSE(outline->enabled());
}

}  // namespace

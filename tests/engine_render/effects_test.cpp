// Image effects on a camera's object and whole-target blits through a material by pass.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/command_buffer.h"
#include "engine/render/graphics.h"
#include "engine/render/post_effects.h"
#include "engine/scene/scene_object.h"
#include "engine_core/support.h"
#include "reflect/builder.h"
#include "support/render_fixture.h"

namespace rendertest {

/// Blits through its material with its pass; a second one copies.
class Rework : public engine::Component, public engine::ImageEffect {
 public:
  reflect::Ref<engine::Material> material;
  // Handed to Blit unchanged. The copying instance leaves both this and the null material as they
  // are.
  int32_t pass = -1;
  std::vector<std::pair<int32_t, int32_t>> sizes;  // of each source
  void OnRenderImage(const reflect::Ref<engine::RenderTexture>& source,
                     const reflect::Ref<engine::RenderTexture>& destination) override {
    // One entry per call, so the list shows both how often the effect ran and how large its source
    // was.
    sizes.emplace_back(source->width(), source->height());
    engine::Graphics::Blit(source, destination, material, pass);
  }
};

}  // namespace rendertest

// No method is registered by name, because OnRenderImage is a virtual override reached through
// ImageEffect.
VUSK_CLASS(rendertest::Rework, engine::Component) {}

namespace {

using engine::Color;
using engine::Color32;
using render_test::near;

// Two effects sit on a 64 x 64 camera whose left half is red and right half blue. The first
// recolours the picture and the second copies the result to the screen, so the pixels are right
// only if the output of one feeds the other.
TEST(ImageEffects, EffectsRunInComponentOrderAndTheLastOneFillsTheScreen) {
  core_test::TempFolder folder;
  // Must come before Shader::Find, which looks the shader up by name in this folder.
  engine::Shader::set_source_folder(folder.path().string());
  // The stream is a temporary, so it closes and writes the file out at the end of this statement,
  // before the shader is looked up. The shader puts the pass number into green as _Pass / 4, which
  // lets a pixel show which pass ran: pass 2 gives 0.5, or 128.
  std::ofstream(folder.path() / "Invert.shader") << R"(
ztest always
zwrite off
property _MainTex texture
property _Pass float
--- vertex
out vec2 v_uv;
void main() { gl_Position = vec4(in_Position.xy, 0.0, 1.0); v_uv = in_UV0; }
--- fragment
in vec2 v_uv;
out vec4 fragColor;
void main() {
  vec4 c = texture(_MainTex, v_uv);
  fragColor = vec4(1.0 - c.r, _Pass / 4.0, 1.0 - c.b, 1.0);
}
)";
  render_test::RenderFixture f;
  auto mesh = render_test::quads({{0, 0, 32, 64}});
  auto red = render_test::material(Color(1, 0, 0));
  render_test::ItemSource source([&](const engine::Camera* camera, engine::DrawList& out) {
    if (camera) out.push(render_test::quad_item(*mesh, 0, red.get()));
  });
  f.camera->backgroundColor = Color(0, 0, 1, 1);
  auto invert = f.camera->object()->AddComponent<rendertest::Rework>();
  invert->material = reflect::make<engine::Material>(engine::Shader::Find("Invert"));
  invert->pass = 2;
  auto copy = f.camera->object()->AddComponent<rendertest::Rework>();
  f.frame();
  // Red becomes cyan-ish (0, 0.5, 1), blue becomes yellow-ish (1, 0.5, 0).
  EXPECT_TRUE(near(f.pixel(10, 32), Color32(0, 128, 255), 3));
  EXPECT_TRUE(near(f.pixel(50, 32), Color32(255, 128, 0), 3));
  // A single 64 x 64 entry: the effect ran once in the frame and was given the whole target.
  EXPECT_EQ(invert->sizes, (std::vector<std::pair<int32_t, int32_t>>{{64, 64}}));
  EXPECT_EQ(copy->sizes, invert->sizes);

  // The copy still runs, so the untouched red also shows that the chain holds with its first link
  // skipped.
  invert->set_enabled(false);  // a disabled effect is skipped
  f.frame();
  EXPECT_TRUE(near(f.pixel(10, 32), Color32(255, 0, 0)));
  // The source folder is static shader state that outlives this test, while the temporary folder
  // is local to it.
  engine::Shader::set_source_folder("");
}

TEST(ImageEffects, StockBloomBlurAndColourCorrectionChangeThePicture) {
  render_test::RenderFixture f;
  // A white bar on the left over black.
  auto mesh = render_test::quads({{0, 0, 24, 64}});
  auto white = render_test::material(Color(1, 0.2f, 0.2f));
  render_test::ItemSource source([&](const engine::Camera* camera, engine::DrawList& out) {
    if (camera) out.push(render_test::quad_item(*mesh, 0, white.get()));
  });
  const Color32 plain_inside(255, 51, 51), plain_outside(0, 0, 0);
  f.frame();
  // The baseline is asserted first, since the checks below only mean something if the picture
  // without effects is known.
  ASSERT_TRUE(near(f.pixel(10, 32), plain_inside));
  ASSERT_TRUE(near(f.pixel(26, 32), plain_outside));
  auto* object = f.camera->object();
  {
    auto grey = object->AddComponent<engine::ColorCorrectionEffect>();
    grey->saturation = 0;
    f.frame();
    // With the Rec. 709 weights this is 0.2126 + 0.2 × 0.7874 = 0.370, and 0.370 × 255 is about
    // 94.
    const Color32 seen = f.pixel(10, 32);  // luma of (1, 0.2, 0.2)
    EXPECT_TRUE(near(seen, Color32(94, 94, 94), 3))
        << int(seen.r) << "," << int(seen.g) << "," << int(seen.b);
    // Each effect is removed before the next block adds its own, so that no check sees two at
    // once.
    engine::DestroyImmediate(reflect::Ref<reflect::Object>(grey));
  }
  {
    auto bloom = object->AddComponent<engine::BloomEffect>();
    bloom->threshold = 0.1f;
    bloom->intensity = 1;
    f.frame();
    // The bar ends at x = 24, and this pixel was black in the baseline, so any red in it comes
    // from the glow.
    EXPECT_GT(f.pixel(26, 32).r, 20);  // glow past the bar's edge
    EXPECT_LT(f.pixel(60, 32).r, 3);   // but not across the screen
    engine::DestroyImmediate(reflect::Ref<reflect::Object>(bloom));
  }
  {
    object->AddComponent<engine::BlurEffect>();
    f.frame();
    // The first column outside the bar, black without the blur. A value between the limits means
    // the edge has spread into a ramp.
    const Color32 edge = f.pixel(24, 32);
    EXPECT_GT(edge.r, 30);
    EXPECT_LT(edge.r, 225);
  }
}

TEST(CommandBuffers, AHalfSizeCopyOfTheFrameBecomesAGlobalThatLaterCamerasAndTheCameraAfterItRead) {
  core_test::TempFolder folder;
  engine::Shader::set_source_folder(folder.path().string());
  // The shader samples one fixed point, the middle of the texture's left half, so its whole quad
  // takes that colour. The property falls back to black, so a global that was never set cannot
  // pass for red.
  std::ofstream(folder.path() / "Grab.shader") << R"(
ztest always
property _GrabBlurTexture texture black
--- vertex
void main() { gl_Position = vusk_ViewProjection * vusk_Model * vec4(in_Position, 1.0); }
--- fragment
out vec4 fragColor;
void main() { fragColor = texture(_GrabBlurTexture, vec2(0.25, 0.5)); }
)";
  render_test::RenderFixture f;
  auto mesh = render_test::quads({{0, 0, 32, 64}, {48, 0, 16, 16}});
  auto red = render_test::material(Color(1, 0, 0));
  auto grab = reflect::make<engine::Material>(engine::Shader::Find("Grab"));
  f.camera->backgroundColor = Color(0, 1, 0, 1);
  // Masks are bit sets: 1 admits layer 0, the red quad, and the later camera's 2 admits layer 1,
  // the reader.
  f.camera->cullingMask = 1;
  auto later = f.add_camera(Color(), 1);
  // Without a clear, the first camera's picture stays wherever the later one draws nothing; the
  // green pixel at (40, 8) checks this.
  later->clearFlags = engine::CameraClearFlags::Nothing;
  later->cullingMask = 2;
  render_test::ItemSource source([&](const engine::Camera* camera, engine::DrawList& out) {
    if (!camera) return;
    out.push(render_test::quad_item(*mesh, 0, red.get()));
    engine::DrawItem reader = render_test::quad_item(*mesh, 1, grab.get());
    reader.layer = 1;
    out.push(reader);
  });
  auto buffer = reflect::make<engine::CommandBuffer>();
  buffer->name = "Grab";
  const int32_t copy = engine::Shader::PropertyToID("_Copy");
  // A size of -2 means half the camera's target, so 64 becomes 32, as the width check below
  // confirms.
  buffer->GetTemporaryRT(copy, -2, -2, 0, engine::FilterMode::Bilinear);
  buffer->Blit(engine::RenderTargetId::current_active(), engine::RenderTargetId::temporary(copy));
  // The global is bound while the temporary still exists. The later camera reads it after the
  // release on the next line, so the binding has to keep the picture readable.
  buffer->SetGlobalTexture("_GrabBlurTexture", engine::RenderTargetId::temporary(copy));
  buffer->ReleaseTemporaryRT(copy);
  // Runs once the first camera has finished, so the copy holds its full picture and is ready
  // before the later camera draws.
  f.camera->AddCommandBuffer(engine::CameraEvent::AfterEverything, buffer);
  f.frame();
  auto global = engine::Shader::GetGlobalTexture("_GrabBlurTexture");
  ASSERT_TRUE(global);
  EXPECT_EQ(global->width(), 32);
  EXPECT_TRUE(near(f.pixel(56, 8), Color32(255, 0, 0)));  // the later camera shows the copy's left half
  EXPECT_TRUE(near(f.pixel(40, 8), Color32(0, 255, 0)));

  // Removed, the buffer runs no more; the copy made last stays readable after the camera is gone.
  f.camera->RemoveCommandBuffer(engine::CameraEvent::AfterEverything, buffer);
  EXPECT_EQ(f.camera->commandBufferCount(), 0);
  // With this camera gone nothing redraws the red bar, so red in the reader quad can only come
  // from the copy that the global still holds.
  engine::Destroy(f.camera->gameObject());
  f.frame();
  EXPECT_TRUE(near(f.pixel(56, 8), Color32(255, 0, 0)));
  // Globals are shared by all shaders, so the grabbed texture would otherwise stay bound after
  // this test.
  engine::Shader::globals().clear();
  engine::Shader::set_source_folder("");
}

}  // namespace

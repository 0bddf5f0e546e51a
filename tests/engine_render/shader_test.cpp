// Shaders by name: the file format, values from items, materials, globals and defaults, shaders
// that fail, and textures that are missing or destroyed.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/gl/shader_source.h"
#include "engine_core/support.h"
#include "support/render_fixture.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::DrawItem;
using render_test::near;

TEST(ShaderFiles, HeadersAndPropertiesParseAndMistakesNameTheirLine) {
  std::string error;
  auto good = engine::gl::parse_shader("T", R"(# comment
queue 3000
blend additive
zwrite off
property _Tint color 0.5 0.5 0.5
property _Points vector[20]
property _Tex texture black
--- vertex
void main() {}
--- fragment
void main() {}
)",
                                       error);
  // This has to stop the test on failure, because the lines below read through the result. The
  // same goes for the size check before the properties are indexed.
  ASSERT_TRUE(good) << error;
  EXPECT_EQ(good->queue, 3000);
  EXPECT_EQ(good->blend, engine::gl::Blend::Additive);
  EXPECT_FALSE(good->zwrite);
  ASSERT_EQ(good->properties.size(), 3u);
  // The colour was declared with three numbers, and the missing alpha becomes 1.
  EXPECT_EQ(good->properties[0].fallback, engine::Vector4(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(good->properties[1].array_size, 20);
  EXPECT_EQ(good->properties[2].texture_default, "black");
  EXPECT_NE(good->fragment.find("#line 11"), std::string::npos);  // compiler lines are the file's

  const struct {
    const char* text;
    const char* says;
  } bad[] = {
      {"queue x\n--- vertex\n--- fragment\n", "line 1"},
      {"\nblend sometimes\n", "line 2"},
      {"property _A matrix\n", "unknown property kind"},
      {"property _A vector[0]\n", "bad array size"},
      {"queue 1\n", "a shader needs"},
  };
  for (const auto& b : bad) {
    EXPECT_FALSE(engine::gl::parse_shader("T", b.text, error)) << b.text;
    EXPECT_NE(error.find(b.says), std::string::npos) << error;
  }
}

TEST(ShaderFiles, NamesThatLeaveTheFolderAreRefusedAndStockShadersAreBuiltIn) {
  // A name becomes part of a path, so steps to a parent folder are refused at the start and in the
  // middle, as are absolute paths, backslashes and an empty name.
  for (const char* name : {"../secret", "/etc/passwd", "UI/../../x", "a\\b", ""})
    EXPECT_FALSE(engine::gl::read_shader_text(name)) << name;
  for (const char* name : {"UI/Default", "Vyk/UI/OutlineOpt", "Vyk/UI/ThickOutlineOpt",
                           "Vyk/UI/BetterOutlineOpt", "Unlit/Texture", "Standard", "Hidden/Internal-Error"})
    EXPECT_TRUE(engine::gl::read_shader_text(name)) << name;
  // Found without any display, with what the file declares.
  auto ui = engine::Shader::Find("UI/Default");
  ASSERT_TRUE(ui);
  EXPECT_EQ(ui->renderQueue, 3000);
  EXPECT_TRUE(reflect::make<engine::Material>(ui)->HasProperty("_WhiteToggle"));
  // An unknown name gives an empty reference. That differs from a shader that exists but fails to
  // compile, which is still returned.
  EXPECT_FALSE(engine::Shader::Find("No/Such"));
}

class Shaders : public ::testing::Test {
 protected:
  // The item starts with no material, and each test fills in what it needs. The source pushes the
  // item as it is at the time of the frame, so changing a field between frames is enough.
  void SetUp() override {
    engine::Shader::set_source_folder(folder.path().string());
    item = render_test::quad_item(*mesh, 0, nullptr);
  }
  // The source folder is a static setting that outlives the test. It is reset here, while the
  // temporary folder still exists, so later tests do not look in a folder that is gone.
  void TearDown() override { engine::Shader::set_source_folder(""); }
  void write(const std::string& name, const std::string& text) {
    // A name such as "Test/Broken" includes a subfolder, and ofstream does not create folders
    // itself.
    std::filesystem::create_directories((folder.path() / name).parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and is complete when Shader::Find reads it.
    std::ofstream(folder.path() / (name + ".shader")) << text;
  }

  core_test::TempFolder folder;
  render_test::RenderFixture f;
  reflect::Ref<engine::Mesh> mesh = render_test::quads({{0, 0, 64, 64}});
  DrawItem item;
  // Declared last and so destroyed first, before the item and mesh that its callback uses.
  render_test::ItemSource source{[this](const engine::Camera* camera, engine::DrawList& out) {
    if (camera) out.push(item);
  }};
};

TEST_F(Shaders, AShaderThatDoesNotCompileLogsItsNameOnceAndDrawsMagenta) {
  write("Test/Broken",
        "--- vertex\nvoid main() { gl_Position = vec4(0.0); }\n--- fragment\nvoid main() { oops; }\n");
  // Capturing starts before the shader is looked up, so an error logged at any point from there on
  // is counted.
  core_test::LogCapture log;
  auto shader = engine::Shader::Find("Test/Broken");
  ASSERT_TRUE(shader);
  // The lookup succeeds even though the fragment part does not compile, so callers have to check
  // isSupported as well as the reference.
  EXPECT_FALSE(shader->isSupported);
  auto broken = reflect::make<engine::Material>(shader);
  item.material = broken.get();
  f.frame();
  f.frame();
  EXPECT_TRUE(near(f.pixel(32, 32), Color32(255, 0, 255)));
  const auto entries = log.entries();
  // Two frames were drawn with the broken shader, so a count of 1 shows that the error is not
  // logged again per frame.
  ASSERT_EQ(log.count(engine::LogType::Error), 1u);
  EXPECT_NE(entries[0].text.find("Test/Broken"), std::string::npos) << entries[0].text;
  EXPECT_NE(entries[0].text.find("oops"), std::string::npos) << entries[0].text;  // the compiler's words

  item.material = nullptr;  // no material at all: the error colour too
  f.frame();
  EXPECT_TRUE(near(f.pixel(32, 32), Color32(255, 0, 255)));
}

TEST_F(Shaders, ValuesComeFromTheItemThenTheMaterialThenTheGlobalsThenTheDeclaredDefault) {
  // Each channel reports one value: red is _A, green _B, blue the third element of _List and alpha
  // the grey default texture. Blending is off so that the alpha arrives unchanged. The body uses
  // the properties without declaring them, since the loader supplies the declarations.
  write("Test/Values", R"(
blend off
ztest always
property _A color 0.2 0 0 1
property _B float 0.4
property _List vector[4]
property _Tex texture grey
--- vertex
void main() { gl_Position = vusk_ViewProjection * vusk_Model * vec4(in_Position, 1.0); }
--- fragment
out vec4 fragColor;
void main() { fragColor = vec4(_A.r, _B, _List[2].x, texture(_Tex, vec2(0.5)).r); }
)");
  auto shader = engine::Shader::Find("Test/Values");
  ASSERT_TRUE(shader && shader->isSupported);
  auto m = reflect::make<engine::Material>(shader);
  item.material = m.get();
  // The item keeps a pointer to this bag, so it has to live as long as frames are drawn with it.
  engine::MaterialProperties own;
  const struct {
    std::function<void()> change;
    Color32 seen;
  } steps[] = {
      {[] {}, Color32(51, 102, 0, 128)},
      {[] { engine::Shader::SetGlobalFloat("_B", 0.8f); }, Color32(51, 204, 0, 128)},
      {[&] { m->SetFloat("_B", 0.2f); }, Color32(51, 51, 0, 128)},
      {[&] { own.set(engine::Shader::PropertyToID("_B"), 1.f), item.overrides = &own; },
       Color32(51, 255, 0, 128)},
      {[&] {
         m->SetVectorArray("_List", {{}, {}, {1, 0, 0, 0}});
       },
       Color32(51, 255, 255, 128)},
      {[&] { m->SetColor("_A", Color(1, 0, 0)); }, Color32(255, 255, 255, 128)},
  };
  // The steps build on each other, as nothing is undone in between. Green follows _B from the
  // default 0.4 (102) to the global 0.8 (204), the material's 0.2 (51) and the item's 1 (255).
  // Blue stays 0 until the array is set, because _List has no declared default.
  for (const auto& s : steps) {
    s.change();
    f.frame();
    EXPECT_TRUE(near(f.pixel(32, 32), s.seen, 3)) << &s - steps;
  }
  // Globals are shared by all shaders, so _B would otherwise carry over into later tests.
  engine::Shader::globals().clear();
}

TEST_F(Shaders, AMissingOrDestroyedTextureDrawsWhiteAndScaleAndOffsetReachTheShader) {
  auto picture = reflect::make<engine::Texture2D>(2, 1);
  picture->SetPixel(0, 0, Color(1, 0, 0));
  picture->SetPixel(1, 0, Color(0, 0, 1));
  // Without filtering between texels, each half of the two-pixel picture is one flat colour and
  // the expected pixels are exact.
  picture->filterMode = engine::FilterMode::Point;
  picture->Apply();
  auto m = render_test::material(Color(1, 1, 1));
  item.material = m.get();
  f.frame();
  EXPECT_TRUE(near(f.pixel(10, 32), Color32(255, 255, 255)));  // no texture yet

  m->put_mainTexture(picture);
  f.frame();
  EXPECT_TRUE(near(f.pixel(10, 32), Color32(255, 0, 0)));
  EXPECT_TRUE(near(f.pixel(50, 32), Color32(0, 0, 255)));
  // Screen column 10 samples at about 0.16 across, which is the red texel. The offset of 0.5 moves
  // that to about 0.66, which is the blue one.
  m->put_mainTextureOffset(engine::Vector2(0.5f, 0));  // the blue half slides left
  picture->wrapMode = engine::TextureWrapMode::Clamp;
  f.frame();
  EXPECT_TRUE(near(f.pixel(10, 32), Color32(0, 0, 255)));

  picture->SetPixel(1, 0, Color(0, 1, 0));
  picture->Apply();  // a new version is sent again
  f.frame();
  EXPECT_TRUE(near(f.pixel(10, 32), Color32(0, 255, 0)));
  // The counter covers the last frame, so 1 means that the changed picture was sent once.
  EXPECT_EQ(f.stats().texture_uploads, 1u);

  // The material still refers to the destroyed texture, and the result must match the first frame,
  // where none had been set.
  picture->destroy();
  f.frame();
  EXPECT_TRUE(near(f.pixel(10, 32), Color32(255, 255, 255)));
}

}  // namespace

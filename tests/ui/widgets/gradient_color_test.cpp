// The gradient-colour effect on real headless frames, set up from Lua through the facade: four side
// colours and two offsets over an image's vertices, strings that leave a side alone, and a missing
// object reported.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "../../engine_core/support.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/scene/scene_object.h"
#include "host/lua/lumo_manager.h"
#include "support/render_fixture.h"
#include "ui/widgets/gradient_color.h"

namespace {

using engine::Color32;
using render_test::near;
using VUSK::Engine::Common::LumoManager;

struct GradientPixels : ::testing::Test {
  core_test::LogCapture log;
  render_test::RenderFixture f{160, 120};
  reflect::Ref<engine::SceneObject> icon;

  GradientPixels() {
    LumoManager::CreateLuaEnv();
    LumoManager::RegisterCFunction();
    auto root = f.world.create_object("Canvas");
    root->transform().upgrade();
    root->AddComponent<engine::Canvas>();
    // 100 x 100 in the middle of the screen: (30, 10) to (130, 110).
    icon = f.world.create_object("Icon");
    icon->transform().upgrade().SetParent(&root->transform(), false);
    icon->transform().upgrade().set_size_delta({100, 100});
    icon->AddComponent<engine::Image>();
    LumoManager::m_LuaEnv->state().set_global("icon", reflect::Value(icon));
    run("UI = Host.VUSK.UI.UIManager");
  }
  ~GradientPixels() override { LumoManager::DisposeLuaEnv(); }

  reflect::ValueList run(const std::string& code) { return LumoManager::DoLuaScript(code); }
  void shot(const char* name) {
    if (const char* shots = std::getenv("VUSK_WIDGET_SHOTS")) f.save_png(std::filesystem::path(shots) / name);
  }
  size_t logged(const std::string& text) {
    size_t n = 0;
    for (const auto& e : log.entries()) n += e.text.find(text) != std::string::npos;
    return n;
  }
};

TEST_F(GradientPixels, FourSideColoursBlendAcrossTheImage) {
  // Red at the top, blue at the bottom, times white on the left and green on the right.
  run(R"(UI.Vello_KAGUModifyTextGradientColor(icon, Host.Engine.Color(1, 0, 0, 1), Host.Engine.Color(0, 0, 1, 1),
                                              Host.Engine.Color(1, 1, 1, 1), Host.Engine.Color(1, 1, 1, 1)))");
  const auto gradient = icon->GetComponent<GradientColor>();
  ASSERT_TRUE(gradient);
  EXPECT_TRUE(gradient->enabled());
  f.frame();
  shot("gradient_vertical.png");
  EXPECT_TRUE(near(f.pixel(80, 108), Color32(250, 0, 5), 6));
  EXPECT_TRUE(near(f.pixel(80, 12), Color32(5, 0, 250), 6));
  EXPECT_TRUE(near(f.pixel(80, 60), Color32(128, 0, 128), 6));
  EXPECT_TRUE(near(f.pixel(10, 60), Color32(0, 0, 0)));  // outside the image

  // A vertical offset of 0.5 lifts the bottom half way to the top colour; green on the right takes
  // out red and blue there.
  run(R"(UI.Vello_KAGUModifyTextGradientColor(icon, Host.Engine.Color(1, 0, 0, 1), Host.Engine.Color(0, 0, 1, 1),
                                              Host.Engine.Color(1, 1, 1, 1), Host.Engine.Color(0, 1, 0, 1), 0.5))");
  EXPECT_FLOAT_EQ(gradient->get_offsetVertical(), 0.5f);
  EXPECT_FLOAT_EQ(gradient->get_offsetHorizontal(), 0);
  f.frame();
  shot("gradient_four_sides.png");
  EXPECT_TRUE(near(f.pixel(32, 108), Color32(250, 0, 2), 8));
  EXPECT_TRUE(near(f.pixel(32, 60), Color32(189, 0, 63), 8));
  EXPECT_TRUE(near(f.pixel(32, 12), Color32(128, 0, 128), 8));
  EXPECT_TRUE(near(f.pixel(128, 60), Color32(0, 0, 0), 8));
  EXPECT_TRUE(near(f.pixel(80, 108), Color32(125, 0, 0), 8));

  // Switched off, the image is plain white again.
  gradient->set_enabled(false);
  f.frame();
  EXPECT_TRUE(near(f.pixel(80, 60), Color32(255, 255, 255)));
}

TEST_F(GradientPixels, ColourStringsChangeOnlyTheSidesTheyNameAndAMissingObjectIsReported) {
  run(R"(UI.Vello_KAGUModifyGradientColor(icon, "#FF0000", "#0000FF", "#FFFFFF", "#FFFFFF", 0.25, -0.25))");
  const auto gradient = icon->GetComponent<GradientColor>();
  ASSERT_TRUE(gradient);
  EXPECT_EQ(gradient->get_topColor(), engine::Color(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(gradient->get_offsetHorizontal(), -0.25f);
  // Empty strings, and one that is no colour, keep their sides; the offsets fall back to 0.
  gradient->set_enabled(false);
  run(R"(UI.Vello_KAGUModifyGradientColor(icon, "", "#00FF00", "", "not a colour"))");
  EXPECT_EQ(icon->GetComponents<GradientColor>().size(), 1u);
  EXPECT_TRUE(gradient->enabled());
  EXPECT_EQ(gradient->get_topColor(), engine::Color(1, 0, 0, 1));
  EXPECT_EQ(gradient->get_bottomColor(), engine::Color(0, 1, 0, 1));
  EXPECT_EQ(gradient->get_leftColor(), engine::Color(1, 1, 1, 1));
  EXPECT_EQ(gradient->get_rightColor(), engine::Color(1, 1, 1, 1));
  EXPECT_FLOAT_EQ(gradient->get_offsetVertical(), 0);
  EXPECT_FLOAT_EQ(gradient->get_offsetHorizontal(), 0);
  EXPECT_EQ(run("return UI.Vello_GetKAGUGradientColor(icon, '', true)")[0].as_object().get(), gradient.get());
  f.frame();
  EXPECT_TRUE(near(f.pixel(80, 108), Color32(250, 5, 0), 6));
  EXPECT_TRUE(near(f.pixel(80, 12), Color32(5, 250, 0), 6));

  run(R"(UI.Vello_KAGUModifyGradientColor(nil, "#FF0000", "", "", ""))");
  run(R"(UI.Vello_KAGUModifyTextGradientColor(nil, Host.Engine.Color(1, 0, 0, 1), Host.Engine.Color(0, 0, 1, 1),
                                              Host.Engine.Color(1, 1, 1, 1), Host.Engine.Color(1, 1, 1, 1)))");
  EXPECT_EQ(logged("GameObject in Vello_KAGUTextGradientColor is null, please check!"), 2u);
}

}  // namespace

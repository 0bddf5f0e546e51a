// A sprite renderer in a window as the client binary draws it: the sprite's picture at its size in
// units, tinted, and mirrored by a flip the script sets through the facade's getter.
#include <gtest/gtest.h>

#include <string>

#include "app/client_package.h"
#include "base/file.h"
#include "engine/assets/texture.h"

namespace {

using apptest::Package;

// At 960 x 540 the UI root's 1080-unit reference is halved: the 200 x 100-unit quad is 100 x 50 pixels.
constexpr int kWidth = 960, kHeight = 540;

std::string text(const engine::Color& c) {
  return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b);
}
bool near(const engine::Color& a, const engine::Color& b) {
  return std::abs(a.r - b.r) < 0.06f && std::abs(a.g - b.g) < 0.06f && std::abs(a.b - b.b) < 0.06f;
}

TEST(SpriteRendererShot, TheSpriteShowsAtItsSizeTintedAndMirroredByItsFlip) {
  Package package;
  const auto dir = package.content / "assets/Res/UI/Prefab/Sprites";
  std::filesystem::create_directories(dir);
  // Red on the left, blue on the right.
  engine::Texture2D picture(2, 1);
  picture.SetPixel(0, 0, engine::Color(1, 0, 0, 1));
  picture.SetPixel(1, 0, engine::Color(0, 0, 1, 1));
  base::write_file_atomic(dir / "Halves.png", picture.EncodeToPNG());
  base::write_file_atomic(dir / "Board.prefab", R"({"name": "Board", "layer": "UI",
    "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    "components": [{"type": "Canvas", "fields": {"m_OverrideSorting": true, "m_SortingOrder": 100}}],
    "children": [
      {"name": "Left", "layer": "UI", "transform": {"position": [-300, 0, 0]}, "components": [
        {"type": "SpriteRenderer", "fields": {"sortingOrder": 30000,
          "sprite": {"asset": "Assets/Res/UI/Prefab/Sprites/Halves.png", "kind": "Sprite"}}}]},
      {"name": "Right", "layer": "UI", "transform": {"position": [300, 0, 0]}, "components": [
        {"type": "SpriteRenderer", "fields": {"sortingOrder": 30000,
          "sprite": {"asset": "Assets/Res/UI/Prefab/Sprites/Halves.png", "kind": "Sprite"}}}]}]})");
  base::write_file_atomic(dir / "Empty.prefab", R"({"name": "Empty", "rect": {}})");
  package.lua(std::string(apptest::kShowWindowsLua) + R"(
function StartUp()
  Host.UIDefine.GenerateUIData(1, "Assets/Res/UI/Prefab/Sprites/Board.prefab", "", true, 0, 0, 0)
  Host.UIDefine.GenerateUIData(2, "Assets/Res/UI/Prefab/Sprites/Empty.prefab", "", true, 0, 0, 0)
  for id = 1, 2 do UI.LoadWidget(id, id, "", 0, false, false) end
  local after = 0
  Host.CTickMgr.RegisterTick_lua(function()
    if not wnd or find("LaunchCanvas") then return end
    if after == 0 then
      for _, name in ipairs({"Left", "Right"}) do
        local sprite = UI.Vello_GetKAGUSpriteRenderer(wnd, name, true)
        sprite.sprite.pixelsPerUnit = 0.01   -- 2 x 1 pixels make 200 x 100 units
        sprite.color = Host.Engine.Color(0.5, 0.5, 0.5, 1)
      end
      UI.Vello_GetKAGUSpriteRenderer(wnd, "Right", true).flipX = true
    end
    after = after + 1
    if after == 10 then print("sprites shown") Host.Engine.Application.Quit(0) end
  end, 16)
end
)");
  const auto [outcome, shot] = package.photograph("sprites.png", kWidth, kHeight);
  ASSERT_EQ(outcome.status, 0) << outcome.output;
  ASSERT_TRUE(shot) << outcome.output;
  // Quarter points of each quad, and the background just outside its ends; 300 units is 150 pixels.
  const auto pixel = [&](int centre, int dx) {
    return shot->GetPixel(kWidth / 2 + centre + dx, kHeight / 2);
  };
  const engine::Color red(0.5f, 0, 0, 1), blue(0, 0, 0.5f, 1);
  EXPECT_TRUE(near(pixel(-150, -25), red)) << text(pixel(-150, -25));
  EXPECT_TRUE(near(pixel(-150, 25), blue)) << text(pixel(-150, 25));
  EXPECT_TRUE(near(pixel(150, -25), blue)) << text(pixel(150, -25));
  EXPECT_TRUE(near(pixel(150, 25), red)) << text(pixel(150, 25));
  for (int centre : {-150, 150}) {
    EXPECT_FALSE(near(pixel(centre, -56), red) || near(pixel(centre, -56), blue)) << text(pixel(centre, -56));
    EXPECT_FALSE(near(pixel(centre, 56), red) || near(pixel(centre, 56), blue)) << text(pixel(centre, 56));
  }
}

}  // namespace

// A tournament bracket in the client binary: the scripts hand the tree layout their table, read back
// where each round sits and how wide it is, wrap a tip in its padded background, and the last frame
// shows the boxes joined by white dotted connectors.
#include <gtest/gtest.h>

#include <string>

#include "app/client_package.h"
#include "base/file.h"
#include "engine/assets/texture.h"

namespace {

using apptest::Package;

// The tick does nothing until the window exists and LaunchCanvas is gone, then counts its own
// steps. Step 1 lays out the tree and the tip and prints what it reads back; step 3 quits with
// status 5, which leaves ticks in between for the result to be drawn. In the table NextChildId
// leads towards the root: boxes 2 and 3 name 1, the leaves name 2 or 3, and box 1 has 0.
const std::string kBracket = std::string(apptest::kShowWindowsLua) + R"(

function StartUp()
  Host.UIDefine.GenerateUIData(1, "Assets/Res/UI/Prefab/Cup/Bracket.prefab", "", true, 0, 0, 1)
  Host.UIDefine.GenerateUIData(2, "Assets/Res/UI/Prefab/Cup/Empty.prefab", "", true, 0, 0, 0)
  UI.LoadWidget(1, 1, "", 0, false, false)
  UI.LoadWidget(2, 2, "", 0, false, false)
  local step = 0
  Host.CTickMgr.RegisterTick_lua(function()
    if not wnd or find("LaunchCanvas") then return end
    step = step + 1
    if step == 1 then
      local tree = wnd.transform:Find("Board/Tree").gameObject
      UI.Vello_SetAutoTreeLayoutData(tree, {
        {Index = 1, ID = 1, NextChildId = 0},
        {Index = 2, ID = 2, NextChildId = 1}, {Index = 3, ID = 3, NextChildId = 1},
        {Index = 4, ID = 4, NextChildId = 2}, {Index = 5, ID = 5, NextChildId = 2},
        {Index = 6, ID = 6, NextChildId = 3}, {Index = 7, ID = 7, NextChildId = 3}})
      local out = {}
      for i = 1, 7 do
        local p = tree.transform:Find("Item" .. i).localPosition
        out[#out + 1] = string.format("%g,%g", p.x, p.y)
      end
      print("items: " .. table.concat(out, " "))
      local layout = tree:GetComponent("AutoTreeLayoutGroup")
      print(string.format("need: %g %g %g", layout.m_LayoutData[1].NeedWidth, layout.m_LayoutData[2].NeedWidth,
                          layout.m_LayoutData[7].NeedWidth))
      local tip = UI.Vello_GetKAGUAutoLayoutBackground(wnd, "Tip")
      tip.m_Padding = Host.Engine.RectOffset(10, 30, 4, 8)
      tip:ForceCalcOnce()
      local r = tip.transform
      print(string.format("tip: %g x %g at %g,%g", r.sizeDelta.x, r.sizeDelta.y, r.anchoredPosition.x,
                          r.anchoredPosition.y))
    elseif step == 3 then
      print("done")
      Host.Engine.Application.Quit(5)
    end
  end, 16)
end
)";

// Boxes 120 x 60; a leaf needs 120 + 3 x 10. The tree hangs from above the middle of the 1920 x 1080
// frame, centred.
const char* kPrefab = R"({"name": "Bracket", "layer": "UI", "rect": {},
  "components": [{"type": "Canvas", "fields": {"m_OverrideSorting": true}}],
  "children": [
    {"name": "Board", "layer": "UI", "rect": {"pivot": [0, 0.5], "sizeDelta": [640, 360]}, "children": [
      {"name": "Tree", "layer": "UI", "rect": {"sizeDelta": [600, 360], "anchoredPosition": [0, 150]},
       "components": [{"type": "AutoTreeLayoutGroup", "fields": {"SpacingX": 10, "SpacingY": 40,
         "ItemWidth": 120, "ItemHeight": 60, "Offset": [-60, 0, 0],
         "TemplateGo": {"ref": "Parts/Item"}, "Dot1": {"ref": "Parts/Dot", "component": "Image"},
         "Dot2": {"ref": "Parts/Cap"}, "Dot3": {"ref": "Parts/Cap"},
         "Dot4": {"ref": "Parts/Cap"}, "Dot5": {"ref": "Parts/Cap"}}}]}]},
    {"name": "Parts", "layer": "UI", "active": false, "rect": {}, "children": [
      {"name": "Item", "layer": "UI", "rect": {"sizeDelta": [120, 60], "pivot": [0, 1]},
       "components": [{"type": "Image", "fields": {"m_Color": {"r": 0.1, "g": 0.3, "b": 0.9, "a": 1}}}]},
      {"name": "Dot", "layer": "UI", "rect": {"sizeDelta": [8, 4]},
       "components": [{"type": "Image", "fields": {"m_Color": {"r": 1, "g": 1, "b": 1, "a": 1}}}]},
      {"name": "Cap", "layer": "UI", "rect": {"sizeDelta": [6, 8]},
       "components": [{"type": "Image", "fields": {"m_Color": {"r": 1, "g": 0.1, "b": 0.1, "a": 1}}}]}]},
    {"name": "Tip", "layer": "UI", "rect": {"sizeDelta": [10, 10], "anchoredPosition": [250, -150]},
     "components": [{"type": "Image", "fields": {"m_Color": {"r": 0.5, "g": 0.5, "b": 0.5, "a": 1}}},
                    {"type": "AutoLayoutBackground"}],
     "children": [
       {"name": "A", "layer": "UI", "rect": {"sizeDelta": [20, 10], "anchoredPosition": [-15, 0]},
        "components": [{"type": "Image", "fields": {"m_Color": {"r": 1, "g": 1, "b": 0, "a": 1}}}]},
       {"name": "B", "layer": "UI", "rect": {"sizeDelta": [20, 10], "anchoredPosition": [15, 0]},
        "components": [{"type": "Image", "fields": {"m_Color": {"r": 1, "g": 1, "b": 0, "a": 1}}}]}]}]})";

// Counts the pixels that the predicate accepts, each true adding one. The predicate is a plain
// function pointer, so a lambda passed here cannot capture anything.
int count(const engine::Texture2D& picture, bool (*kind)(engine::Color)) {
  int n = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) n += kind(picture.GetPixel(x, y));
  return n;
}

// Checks the layout twice: first by the numbers the script prints, then by counting coloured
// pixels in the picture. Each part of the prefab has its own colour, so a count tells which part
// was drawn. The size or offset of a part in the prefab cannot change without changing the
// expected numbers here.
TEST(BracketShot, TheScriptsTreeIsLaidOutJoinedAndShown) {
  Package package;
  const auto prefabs = package.content / "assets/Res/UI/Prefab/Cup";
  std::filesystem::create_directories(prefabs);
  base::write_file_atomic(prefabs / "Bracket.prefab", kPrefab);
  // The second window the script loads has no components, so it adds no pixels to the counts.
  base::write_file_atomic(prefabs / "Empty.prefab", R"({"name": "Empty", "rect": {}})");
  package.lua(kBracket);
  // The pixel counts below take one layout unit as one pixel, which ties them to this frame size.
  const auto shot = package.photograph("bracket.png", 1920, 1080);
  // The 5 comes from the script's own Quit, so another status means that step 3 was not reached.
  ASSERT_EQ(shot.outcome.status, 5) << shot.outcome.output;
  const std::string& out = shot.outcome.output;
  // Boxes are placed by their top left corner, and the offset of -60 is half a box, which centres
  // them. The middles of 2 and 3 lie at -150 and 150, giving -210 and 90; the leaves' middles at
  // -225, -75, 75 and 225 give -285, -135, 15 and 165. Each level is 60 + 40 = 100 lower.
  EXPECT_NE(out.find("LUA: items: -60,0 -210,-100 90,-100 -285,-200 -135,-200 15,-200 165,-200"),
            std::string::npos)
      << out;
  // A parent needs the sum of its children: a leaf 150, box 2 twice that, 300, and the root 600.
  EXPECT_NE(out.find("LUA: need: 600 300 150"), std::string::npos) << out;
  // The children span 50 x 10 about the tip's middle; 10 + 30 and 4 + 8 around them, the tip moving
  // (30 - 10) / 2 right and (4 - 8) / 2 down.
  EXPECT_NE(out.find("LUA: tip: 90 x 22 at 260,-152"), std::string::npos) << out;

  // Stops the test here when there is no picture, as it is dereferenced below.
  ASSERT_TRUE(shot.picture) << out;
  // The boxes are drawn with red 0.1 and blue 0.9, so the limits leave room for small colour
  // differences.
  const auto blue = [](engine::Color c) { return c.b > 0.7f && c.r < 0.3f; };
  // White and yellow differ in blue alone; the grey tip and the red caps match none of the three.
  const auto white = [](engine::Color c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; };
  const auto yellow = [](engine::Color c) { return c.r > 0.9f && c.g > 0.9f && c.b < 0.2f; };
  // Seven boxes of 120 x 60, and the two children of the tip.
  EXPECT_NEAR(count(*shot.picture, blue), 7 * 120 * 60, 7 * 120 * 60 / 20);
  // The children cover 2 x 200 = 400 pixels, and a tenth of that is allowed either way.
  EXPECT_NEAR(count(*shot.picture, yellow), 2 * 20 * 10, 40);
  // Three bars and six drops of dotted line, 4 thick.
  EXPECT_GT(count(*shot.picture, white), 4 * (300 + 150 + 150 + 6 * 40) / 2);
}

}  // namespace

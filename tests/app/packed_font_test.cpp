// A font file packed with the content: the client binary loads it for a script and draws a label
// in it, photographed.
#include <gtest/gtest.h>

#include <string>

#include "app/client_package.h"
#include "engine/assets/texture.h"
#include "engine/text/system_fonts.h"

namespace {

using apptest::Package;
namespace fs = std::filesystem;

// Copies a system font into a package under another file name, has a script load it and set it on
// a label, and checks both what the script prints and which pixels are lit. The load callback
// hands the script its window. The tick waits for that window and for the launch canvas to go,
// sets the font on its first counted pass and quits on the fourth, so the label has passes left to
// draw with it.
constexpr int kWidth = 320, kHeight = 160;

TEST(PackedFont, AScriptLoadsAPackedFontAndALabelDrawsInIt) {
  const auto face = engine::system_fonts::find("DejaVu Sans");
  // The face is dereferenced for its path below, so a machine without the font has to stop here.
  ASSERT_TRUE(face) << "fonts-dejavu-core is a package of the build";
  Package package;
  fs::create_directories(package.content / "assets/Res/Font");
  fs::copy_file(face->path(), package.content / "assets/Res/Font/Probe.ttf");
  fs::create_directories(package.content / "assets/Res/UI/Prefab/FontTest");
  base::write_file_atomic(package.content / "assets/Res/UI/Prefab/FontTest/Empty.prefab",
                          R"({"name": "Empty", "rect": {}})");
  // A black window with white letters on its left half; the right half stays empty.
  base::write_file_atomic(package.content / "assets/Res/UI/Prefab/FontTest/Probe.prefab", R"({
    "name": "Probe", "layer": "UI", "rect": {},
    "components": [{"type": "Canvas", "fields": {"m_OverrideSorting": true}},
                   {"type": "Image", "fields": {"m_Color": {"r": 0, "g": 0, "b": 0, "a": 1}}}],
    "children": [{"name": "ProbeLabel", "layer": "UI",
      "rect": {"anchorMin": [0, 0], "anchorMax": [0.5, 1], "sizeDelta": [0, 0], "anchoredPosition": [0, 0]},
      "components": [{"type": "Text", "fields": {"m_Text": "WMW", "m_FontSize": 300,
                      "m_Color": {"r": 1, "g": 1, "b": 1, "a": 1}}}]}]})");
  package.lua(R"(
local probe
function LoadWidgetOkCallback(wnd, id)
  if id == 1 then probe = wnd end
  wnd:SetActive(true)
end

function StartUp()
  Host.UIDefine.GenerateUIData(1, "Assets/Res/UI/Prefab/FontTest/Probe.prefab", "", true, 0, 0, 1)
  Host.UIDefine.GenerateUIData(2, "Assets/Res/UI/Prefab/FontTest/Empty.prefab", "", true, 0, 0, 0)
  for id = 1, 2 do Host.UIManager.LoadWidget(id, id, "", 0, false, false) end
  local drawn = 0
  Host.CTickMgr.RegisterTick_lua(function()
    if not probe or Host.Engine.SceneObject.Find("LaunchCanvas") then return end
    if drawn == 0 then
      local font = Host.VUSK.UI.UIManager.Vello_LoadFontSync("Assets/Res/Font/Probe.ttf", "probe")
      print("packed font " .. tostring(font and font.name))
      probe.transform:Find("ProbeLabel").gameObject:GetComponent("Text").font = font
    end
    drawn = drawn + 1
    if drawn == 4 then Host.Engine.Application.Quit(0) end
  end, 16)
end
)");
  const auto [outcome, picture] = package.photograph("font.png", kWidth, kHeight);
  ASSERT_EQ(outcome.status, 0) << outcome.output;
  // The name expected is the second argument of Vello_LoadFontSync, not the file's name or the
  // family's. A nil font would print nil and not match.
  EXPECT_NE(outcome.output.find("packed font probe"), std::string::npos) << outcome.output;
  ASSERT_TRUE(picture) << outcome.output;
  // Lit pixels fall in the label's half only, and the letters cover a fair share of it.
  int left = 0, right = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const engine::Color c = picture->GetPixel(x, y);
      // All three channels must pass 0.8, which leaves out the dim edge pixels of the letters. The
      // conditional yields the counter itself, so ++ raises left for x 0 to 159 and right from 160
      // on.
      if (c.r > 0.8f && c.g > 0.8f && c.b > 0.8f) ++(x < kWidth / 2 ? left : right);
    }
  // 320 * 160 / 100 is 512 pixels, 2% of the 25600 in the label's half.
  EXPECT_GT(left, kWidth * kHeight / 100) << outcome.output;
  // The text is large, so this also catches letters that run out of the label.
  EXPECT_EQ(right, 0);
}

}  // namespace

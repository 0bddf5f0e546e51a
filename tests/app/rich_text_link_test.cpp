// A rich text's link in the client binary: an injected tap on the link reaches the script slot with
// the link's name, a tap beside it reaches nothing, and a frame later the link is underlined.
#include <gtest/gtest.h>

#include <string>

#include "app/client_package.h"
#include "base/file.h"
#include "engine/assets/texture.h"

namespace {

using apptest::Package;

// The steps are spread over ticks because each relies on the result of an earlier one. The text is
// set on step 1 and its link box read on step 3, when m_HrefInfos has been filled. The box is in
// the text's local units, so screen() takes a point through the world to the camera's pixels. Each
// tap is a pair of injected touches on successive ticks, and the point beside the link lies 40
// units past the box's right edge at the same height. Steps 9 and 11 capture the screen, with the
// underline object hidden on step 10 between them.
const std::string kLinks = std::string(apptest::kShowWindowsLua) + R"(
local function first(t) for _, v in pairs(t) do return v end end

function StartUp()
  Host.VUSK.Engine.Common.LumoManager.notifyCallback.RichText_OnRichTextHrefClick =
    function(name) print("link tapped: " .. name) end
  Host.UIDefine.GenerateUIData(1, "Assets/Res/UI/Prefab/RichTest/Links.prefab", "", true, 0, 0, 1)
  Host.UIDefine.GenerateUIData(2, "Assets/Res/UI/Prefab/RichTest/Empty.prefab", "", true, 0, 0, 0)
  UI.LoadWidget(1, 1, "", 0, false, false)
  UI.LoadWidget(2, 2, "", 0, false, false)
  local step, rich, camera, at, beside = 0
  local function screen(x, y)
    local world = rich.transform:TransformPoint(Host.Engine.Vector3(x, y, 0))
    return Host.Engine.RectTransformUtility.WorldToScreenPoint(camera, world)
  end
  Host.CTickMgr.RegisterTick_lua(function()
    if not wnd or find("LaunchCanvas") then return end
    step = step + 1
    if step == 1 then
      camera = find("Main/UIManager/Camera"):GetComponent("Camera")
      rich = wnd.transform:Find("Rich").gameObject:GetComponent("RichText")
      if rich.font == nil then rich.font = Host.Engine.Font.GetDefault() end
      rich.text = "Visit <color='#00FF00'><a href=shop>the shop</a></color> today"
    elseif step == 3 then
      local box = first(first(rich.m_HrefInfos).boxes)
      at = screen(box.x + box.width / 2, box.y + box.height / 2)
      beside = screen(box.x + box.width + 40, box.y + box.height / 2)
      print("tapping the link")
      Host.Engine.Input.InjectTouch(1, 0, at.x, at.y)
    elseif step == 4 then
      Host.Engine.Input.InjectTouch(1, 3, at.x, at.y)
    elseif step == 6 then
      print("tapping beside")
      Host.Engine.Input.InjectTouch(1, 0, beside.x, beside.y)
    elseif step == 7 then
      Host.Engine.Input.InjectTouch(1, 3, beside.x, beside.y)
    elseif step == 9 then
      local line = rich.transform:Find("underline")
      print("underline: " .. tostring(line and line.gameObject.activeSelf) .. " " ..
            (line and line.gameObject:GetComponent("Text").text or ""))
      Host.Engine.ScreenCapture.CaptureScreenshot(WITH)
    elseif step == 10 then
      rich.transform:Find("underline").gameObject:SetActive(false)
    elseif step == 11 then
      Host.Engine.ScreenCapture.CaptureScreenshot(WITHOUT)
    elseif step == 12 then
      print("done")
      Host.Engine.Application.Quit(5)
    end
  end, 16)
end
)";

// Counts the pixels that are clearly green. The link's colour, (0, 1, 0), passes; white text fails
// on its red and blue, and an edge pixel at half strength over black, (0, 0.5, 0), fails on its
// green, so soft glyph edges add little noise to the comparison.
int green_pixels(const engine::Texture2D& picture) {
  int n = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const engine::Color c = picture.GetPixel(x, y);
      // The comparison is a bool that adds 1 or 0 to the count.
      n += c.g > 0.6f && c.r < 0.4f && c.b < 0.4f;
    }
  return n;
}

TEST(RichTextLink, ATapOnTheLinkReachesTheScriptsATapBesideDoesNotAndTheLinkIsUnderlined) {
  Package package;
  const auto prefabs = package.content / "assets/Res/UI/Prefab/RichTest";
  std::filesystem::create_directories(prefabs);
  // The text box is 900 by 200 units around the centre of the window. The GraphicRaycaster on the
  // root belongs to the tap's way from the screen to the text.
  base::write_file_atomic(prefabs / "Links.prefab", R"({"name": "Links", "layer": "UI", "rect": {},
    "components": [{"type": "Canvas", "fields": {"m_OverrideSorting": true}}, {"type": "GraphicRaycaster"}],
    "children": [{"name": "Rich", "layer": "UI",
      "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [900, 200]},
      "components": [{"type": "RichText", "fields": {"m_FontSize": 60, "m_Alignment": 4,
        "m_HorizontalOverflow": 1, "m_Color": {"r": 1, "g": 1, "b": 1, "a": 1}}}]}]})");
  // The second window has nothing to show; the script loads it because it does nothing until the
  // LaunchCanvas is gone.
  base::write_file_atomic(prefabs / "Empty.prefab", R"({"name": "Empty", "rect": {}})");
  // The script finds these paths in the globals WITH and WITHOUT, which the line put in front of
  // it assigns.
  const auto with = package.data / "underlined.png", without = package.data / "plain.png";
  package.lua("WITH, WITHOUT = '" + with.string() + "', '" + without.string() + "'\n" + kLinks);
  const auto run = package.run(" --frames 3000 --size 640x360");
  // Status 5 is what the script passes to Quit on step 12, so a run that just ends with 0 does not
  // count as having gone through the steps.
  ASSERT_EQ(run.status, 5) << run.output;
  const size_t tapped = run.output.find("LUA: tapping the link"),
               beside = run.output.find("LUA: tapping beside");
  // The slot receives the whole attribute, "href=shop", and not the bare value "shop".
  const size_t heard = run.output.find("LUA: link tapped: href=shop");
  ASSERT_NE(heard, std::string::npos) << run.output;
  EXPECT_LT(tapped, heard);
  // The answer must fall between the two markers in the log, which ties it to the first tap and
  // not to the second.
  EXPECT_LT(heard, beside);
  // The search resumes one character past the first answer, so any further one, from the tap
  // beside or from a repeat of the first, fails the test.
  EXPECT_EQ(run.output.find("LUA: link tapped", heard + 1), std::string::npos) << run.output;
  // The underline is a child object with a Text of its own. It must be active, and its string must
  // begin with at least three underscores.
  EXPECT_NE(run.output.find("LUA: underline: true ___"), std::string::npos) << run.output;

  const auto shown = engine::Texture2D::decode(base::read_file_bytes(with));
  const auto plain = engine::Texture2D::decode(base::read_file_bytes(without));
  // Both pictures must decode before they are dereferenced below.
  ASSERT_TRUE(shown && plain) << run.output;
  // The green link is drawn either way; its green underscores add to it.
  EXPECT_GT(green_pixels(*plain), 100);
  // The two captures differ by the hidden underline, so the surplus of green is its doing. With
  // 400 green pixels in the plain picture, the other needs at least 501.
  EXPECT_GT(green_pixels(*shown), green_pixels(*plain) + 100);
}

}  // namespace

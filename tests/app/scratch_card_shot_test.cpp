// A scratch card in the client binary, rubbed with the injected mouse: the press on the card calls
// the scripts back once, the stroke marks the top row's cells, the segment count stops one past the
// shader's twenty, and the last frame shows the prize through the band of the first forty points
// while the rest of the stroke, past the array, stays covered.
#include <gtest/gtest.h>

#include <string>

#include "app/client_package.h"
#include "engine/assets/texture.h"

namespace {

using apptest::Package;
namespace fs = std::filesystem;

constexpr int kWidth = 640, kHeight = 360;

// A 900 x 600 ticket in the middle of the 1920 x 1080 canvas: a green prize under a grey cover, and
// a touch surface reaching 100 past it on each side.
const char* kCard = R"({"name": "Card", "layer": "UI",
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "components": [{"type": "Canvas", "fields": {"m_OverrideSorting": true, "m_SortingOrder": 20000}},
                 {"type": "GraphicRaycaster"},
                 {"type": "Image", "fields": {"m_Color": {"r": 0, "g": 0, "b": 0, "a": 1}}}],
  "children": [{"name": "Ticket", "rect": {"sizeDelta": [900, 600]}, "children": [
    {"name": "Prize", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
     "components": [{"type": "Image", "fields": {"m_Color": {"r": 0, "g": 1, "b": 0, "a": 1}}}]},
    {"name": "Cover", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
     "components": [
       {"type": "Image", "fields": {"m_Color": {"r": 0.6, "g": 0.6, "b": 0.6, "a": 1},
         "m_Material": {"asset": "Assets/Res/UI/Prefab/ScratchTest/Cover.mat", "kind": "Material"}}},
       {"type": "VUSK.UI.UIEraserTexture", "fields": {
         "m_ScratchImg": {"ref": "Ticket/Cover", "component": "Image"}, "touchState": {"ref": "Ticket/Touch"}}}]},
    {"name": "Touch", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [200, 200]},
     "components": [
       {"type": "Image", "fields": {"m_Color": {"r": 1, "g": 1, "b": 1, "a": 0}}},
       {"type": "VUSK.UI.ScratchCardTouchState", "fields": {
         "m_WndCanvas": {"ref": ""}, "eraserTextureComp": {"ref": "Ticket/Cover"}}}]}]}]})";

// One injection a frame: a press at the ticket's left, 70 moves of 12 units to its right along the
// top row, a release; then a press and a release beside the ticket.
const char* kRub = R"(
function StartUp()
  local UI = Host.VUSK.UI.UIManager
  local Input = Host.Engine.Input
  Host.UIDefine.GenerateUIData(1, "Assets/Res/UI/Prefab/ScratchTest/Card.prefab", "", true, 0, 0, 0)
  Host.UIDefine.GenerateUIData(2, "Assets/Res/UI/Prefab/ScratchTest/Empty.prefab", "", true, 0, 0, 0)
  for id = 1, 2 do UI.LoadWidget(id, id, "", 0, false, false) end
  local plan, step, eraser, touch, cover, camera = {}, 0
  local function screen(x, y)
    local world = touch.transform:TransformPoint(Host.Engine.Vector3(x, y, 0))
    return Host.Engine.RectTransformUtility.WorldToScreenPoint(camera, world)
  end
  local function mouse(down, x, y)
    return function() local p = screen(x, y) Input.InjectMouseButton(0, down, p.x, p.y) end
  end
  plan[#plan + 1] = mouse(true, -420, 225)
  for i = 1, 70 do
    plan[#plan + 1] = function() local p = screen(-420 + 12 * i, 225) Input.InjectMouseMove(p.x, p.y) end
  end
  plan[#plan + 1] = mouse(false, 420, 225)
  plan[#plan + 1] = function()
    local segments = Host.Engine.Shader.GetGlobalVectorArray("_ScratchPoints")
    print("marks: " .. eraser:GetCurrMarkCount() .. " of " .. eraser:GetMaxMarkCount())
    print("count: " .. cover.material:GetFloat("_ScratchPointNum") .. ", segments: " .. #segments ..
          ", last closed: " .. tostring(segments[20].z ~= 0))
    eraser:DumpMarkInfo()
  end
  plan[#plan + 1] = mouse(true, -500, 0)
  plan[#plan + 1] = mouse(false, -500, 0)
  plan[#plan + 1] = function() print("state: " .. eraser.EraseState .. ", marks: " .. eraser:GetCurrMarkCount()) end
  plan[#plan + 1] = function() end
  plan[#plan + 1] = function() Host.Engine.Application.Quit(7) end
  Host.CTickMgr.RegisterTick_lua(function()
    if Host.Engine.SceneObject.Find("LaunchCanvas") or not UI.IsLoaded(1) then return end
    step = step + 1
    if step == 1 then
      local _, wnd = UI.instance:IsLoaded(1)
      UI.SetVisible_s(1, true)
      eraser = UI.Vello_GetKAGUEraserTexture(wnd, "Ticket/Cover", true)
      cover = wnd.transform:Find("Ticket/Cover").gameObject:GetComponent("Image")
      touch = wnd.transform:Find("Ticket/Touch")
      camera = Host.Engine.SceneObject.Find("Main/UIManager/Camera"):GetComponent("Camera")
      eraser.OnStateChanged = function(state) print("state changed: " .. state) end
    elseif plan[step - 2] then
      plan[step - 2]()
    end
  end, 16)
end
)";

TEST(ScratchCardShot, RubbingTheCardCallsBackMarksTheRowAndShowsThePrizeThroughTheClampedBand) {
  Package package;
  const fs::path dir = package.content / "assets/Res/UI/Prefab/ScratchTest";
  fs::create_directories(dir);
  base::write_file_atomic(dir / "Cover.mat", R"({"shader": "Vyk/UI/ScratchCover"})");
  base::write_file_atomic(dir / "Card.prefab", kCard);
  base::write_file_atomic(dir / "Empty.prefab", R"({"name": "Empty", "rect": {}})");
  package.lua(kRub);
  const auto [outcome, picture] = package.photograph("scratched.png", kWidth, kHeight);
  ASSERT_EQ(outcome.status, 7) << outcome.output;
  const std::string& out = outcome.output;
  const size_t changed = out.find("LUA: state changed: 4");
  ASSERT_NE(changed, std::string::npos) << out;
  EXPECT_EQ(out.find("LUA: state changed", changed + 1), std::string::npos) << out;  // not the press beside
  EXPECT_NE(out.find("LUA: marks: 3 of 12"), std::string::npos) << out;
  EXPECT_NE(out.find("LUA: count: 21.0, segments: 20, last closed: true"), std::string::npos) << out;
  for (const char* line : {"Index: 0, Mark: True", "Index: 2, Mark: True", "Index: 3, Mark: False"})
    EXPECT_NE(out.find(line), std::string::npos) << line;
  EXPECT_NE(out.find("LUA: state: 0, marks: 3"), std::string::npos) << out;

  ASSERT_TRUE(picture) << out;
  // Kept for a person to look at.
  fs::copy_file(package.data / "scratched.png", fs::path(testing::TempDir()) / "scratched.png",
                fs::copy_options::overwrite_existing);
  // The ticket spans x 170..470 and y 80..280 of the picture; the stroke runs along y 255. Its
  // first forty points reach x 336; the brush, 40 units, is about 13 pixels.
  const auto kind = [&](int x, int y) {
    const engine::Color c = picture->GetPixel(x, y);
    if (c.g > 0.9f && c.r < 0.1f && c.b < 0.1f) return 'P';  // the prize
    if (std::abs(c.r - 0.6f) < 0.03f && std::abs(c.g - 0.6f) < 0.03f && std::abs(c.b - 0.6f) < 0.03f)
      return 'C';
    if (c.r + c.g + c.b < 0.05f) return 'B';
    return '?';
  };
  const struct {
    int x, y;
    char expected;
  } probes[] = {
      {180, 255, 'P'}, {250, 255, 'P'}, {330, 255, 'P'}, {250, 262, 'P'},
      {250, 248, 'P'}, {400, 255, 'C'}, {460, 255, 'C'},  // points past the shader's array erase nothing
      {250, 275, 'C'}, {250, 235, 'C'}, {250, 150, 'C'},  // beside the band
      {100, 255, 'B'}, {250, 300, 'B'},
  };
  for (const auto& p : probes) EXPECT_EQ(kind(p.x, p.y), p.expected) << p.x << ", " << p.y;
  int prize = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) prize += kind(x, y) == 'P';
  // About 180 pixels long and 27 high, less the round gaps between segments.
  EXPECT_GT(prize, 166 * 20);
  EXPECT_LT(prize, 180 * 28);
}

}  // namespace

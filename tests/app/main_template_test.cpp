// The client's own main template as the scripts meet it: render objects made without a parent land
// under the client's roots, the touch handler is there, pointed at the main camera, before any
// script adds one, and the facade's windows are drawn by the UI camera of "Main/UIManager/Camera".
#include <gtest/gtest.h>

#include <string>

#include "app/client_package.h"
#include "base/file.h"
#include "engine/assets/texture.h"

namespace {

using apptest::Package;

// path() climbs the parents and inserts each name at the front, so the root comes first, as in
// "Main/ClientObjectRoot/TempObj/ePlayerModel". The third argument of CreateRenderObject is the
// object's name, which is why each path ends in its kind. The handler's camera is tested against
// nil before the comparison; otherwise two missing cameras would count as equal.
const char* kMain = R"(
local function path(transform)
  local names = {}
  while transform do
    table.insert(names, 1, transform.gameObject.name)
    transform = transform.parent
  end
  return table.concat(names, "/")
end

function StartUp()
  local RO, Kind = Host.CRenderObject, Host.EnumROType
  for _, kind in ipairs({"eGameHallMode", "ePlayerModel", "eCustomModel"}) do
    local model = RO.CreateRenderObject(Kind[kind], nil, kind, 0)
    print(kind .. " at " .. path(model.transform))
  end
  local gestures = Host.FingerGestureHandler.Inst
  print("touch handler at " .. path(gestures.transform) .. " with the main camera: " ..
        tostring(gestures.m_Camera ~= nil and gestures.m_Camera == Host.CMainCamera.Main))
  Host.Engine.Application.Quit(6)
end
)";

// The nil passed to CreateRenderObject is the parent left out, so the printed paths show which
// root the client picks. The script adds no touch handler of its own before it reads
// FingerGestureHandler.Inst.
TEST(MainTemplate, RenderObjectsWithoutAParentGoUnderTheClientRootsAndTouchesHaveTheMainCamera) {
  Package package;
  package.scripts(kMain);
  const auto run = package.run();
  // Quit(6) is the last statement of StartUp, so this status means that the prints before it were
  // reached.
  ASSERT_EQ(run.status, 6) << run.output;
  // The hall model goes under the canvas root, while the player and custom models share TempObj.
  for (const char* line : {"LUA: eGameHallMode at Main/ClientObjectRoot/Canvas/HallCardRoot/eGameHallMode",
                           "LUA: ePlayerModel at Main/ClientObjectRoot/TempObj/ePlayerModel",
                           "LUA: eCustomModel at Main/ClientObjectRoot/TempObj/eCustomModel",
                           "LUA: touch handler at Main/FingerGestureHandler with the main camera: true"})
    EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
}

// Window 1 covers the screen in red; window 2 is empty. Once the launch screen has gone, the frame is
// photographed as it is, then with the UI layer taken off the UI camera's culling mask.
const char* kLayout = R"(
local UI = Host.UIManager
local find = Host.Engine.SceneObject.Find
local red
function LoadWidgetOkCallback(wnd, id)
  if id == 1 then red = wnd end
  wnd:SetActive(true)
end

function StartUp()
  local holder = find("Main/UIManager/Camera")
  local camera = holder and holder:GetComponent("Camera")
  print("ui camera found: " .. tostring(camera ~= nil))
  print("UIMainCamera.Main is it: " .. tostring(camera ~= nil and Host.UIMainCamera.Main == camera))
  print("UIManager.MainCamera is it: " .. tostring(camera ~= nil and UI.instance.MainCamera == camera))
  print("the world camera is the main one: " .. tostring(UI.instance.WorldCamera == Host.CMainCamera.Main))
  -- A 16:9 screen is narrower than the fix ratio: the root canvas's scaler widens.
  UI.FixOverlap()
  local scaler = find("Main/UIManager/Camera/UIRoot"):GetComponent("CanvasScaler")
  print("after FixOverlap the reference is " .. scaler.referenceResolution.x .. "x" .. scaler.referenceResolution.y)
  Host.UIDefine.GenerateUIData(1, "Assets/Res/UI/Prefab/LayoutTest/Red.prefab", "", true, 0, 0, 1)
  Host.UIDefine.GenerateUIData(2, "Assets/Res/UI/Prefab/LayoutTest/Empty.prefab", "", true, 0, 0, 0)
  UI.LoadWidget(1, 1, "", 0, false, false)
  UI.LoadWidget(2, 2, "", 0, false, false)
  local step = 0
  Host.CTickMgr.RegisterTick_lua(function()
    if not red or find("LaunchCanvas") then return end
    step = step + 1
    if step == 3 then
      local root = red:GetComponent("Canvas").rootCanvas
      print("the window's root canvas is drawn by it: " ..
            tostring(root.renderMode == Host.Engine.RenderMode.ScreenSpaceCamera and root.worldCamera == camera))
      Host.Engine.ScreenCapture.CaptureScreenshot(SHOWN)
    elseif step == 4 then
      UI.ShowUICameraLayer(Host.Engine.LayerMask.NameToLayer("UI"), false)
      Host.Engine.ScreenCapture.CaptureScreenshot(HIDDEN)
    elseif step == 5 then
      Host.Engine.Application.Quit(7)
    end
  end, 16)
end
)";

// The script counts ticks only once the red window is loaded and LaunchCanvas is gone, so the
// launch screen cannot hide the result. Tick 3 asks for the first picture, tick 4 takes the UI
// layer off the camera and asks for the second, and tick 5 quits. Keeping these in separate ticks
// keeps the mask change out of the first picture.
TEST(MainTemplate, TheUICameraUnderTheFacadeDrawsTheWindows) {
  Package package;
  const auto prefabs = package.content / "assets/Res/UI/Prefab/LayoutTest";
  std::filesystem::create_directories(prefabs);
  // The layer must be "UI", since that is the layer the script later takes off the camera. Pure
  // red makes the window easy to tell from whatever is drawn without it.
  base::write_file_atomic(prefabs / "Red.prefab", R"({"name": "Red", "layer": "UI", "rect": {},
    "components": [{"type": "Canvas", "fields": {"m_OverrideSorting": true}},
                   {"type": "Image", "fields": {"m_Color": {"r": 1, "g": 0, "b": 0, "a": 1}}}]})");
  base::write_file_atomic(prefabs / "Empty.prefab", R"({"name": "Empty", "rect": {}})");
  // The paths become two Lua globals set ahead of the script, which reads them in its tick. They
  // stand in single quotes, so a path must hold no single quote or backslash.
  const auto shown = package.data / "shown.png", hidden = package.data / "hidden.png";
  package.lua("SHOWN, HIDDEN = '" + shown.string() + "', '" + hidden.string() + "'\n" + kLayout);
  // 64x36 is 16:9, the shape for which the script expects FixOverlap to widen the reference to
  // 2120. The sample points below are also chosen for this size.
  const auto run = package.run(" --frames 3000 --size 64x36");
  ASSERT_EQ(run.status, 7) << run.output;
  for (const char* line :
       {"LUA: ui camera found: true", "LUA: UIMainCamera.Main is it: true",
        "LUA: UIManager.MainCamera is it: true", "LUA: the world camera is the main one: true",
        "LUA: the window's root canvas is drawn by it: true",
        "LUA: after FixOverlap the reference is 2120.0x1080.0"})
    EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;

  const auto with = engine::Texture2D::decode(base::read_file_bytes(shown));
  const auto without = engine::Texture2D::decode(base::read_file_bytes(hidden));
  // Both pictures are dereferenced in the loop, so a file that did not decode has to end the test
  // here.
  ASSERT_TRUE(with && without) << run.output;
  // Two pixels in from opposite corners, as 63 - 2 = 61 and 35 - 2 = 33, and the centre: red at
  // all three shows that the window spans the picture.
  for (const auto& [x, y] : {std::pair{2, 2}, std::pair{32, 18}, std::pair{61, 33}}) {
    const engine::Color a = with->GetPixel(x, y), b = without->GetPixel(x, y);
    // With 8-bit channels this asks for at least 250 of 255 in red, and the next check allows
    // green and blue together at most 5, which leaves room for rounding only.
    EXPECT_GT(a.r, 0.98f) << x << "," << y;
    EXPECT_LT(a.g + a.b, 0.02f) << x << "," << y;
    // Off the UI camera's mask, the window is gone: the UI is drawn by that camera alone.
    EXPECT_LT(b.r, 0.5f) << x << "," << y;
  }
}

}  // namespace

// A cool-down button in the client binary under a fixed frame step: an injected tap locks it for its
// cool-down in frame time, and a script's state handler, once set, hears each change once.
#include <gtest/gtest.h>

#include <string>

#include "app/client_package.h"
#include "base/file.h"

namespace {

using apptest::Package;

// Drives a cool-down button from Lua inside the real client and checks the lines the script
// prints. The script moves on one step per tick: touch down, touch up, lock seen, unlock seen,
// then a state handler is set and the button is locked by hand. The test supplies the two prefabs
// the script loads, then compares the order and the times of the printed lines. Times are taken
// from the engine's clock, so the speed of the machine does not matter.
const std::string kCoolDown = std::string(apptest::kShowWindowsLua) + R"(

function StartUp()
  Host.UIDefine.GenerateUIData(1, "Assets/Res/UI/Prefab/CoolDown/Claim.prefab", "", true, 0, 0, 1)
  -- The launch window leaves once two windows are in.
  Host.UIDefine.GenerateUIData(2, "Assets/Res/UI/Prefab/CoolDown/Empty.prefab", "", true, 0, 0, 0)
  UI.LoadWidget(1, 1, "", 0, false, false)
  UI.LoadWidget(2, 2, "", 0, false, false)
  local step, cd, at, locked_at = 0
  Host.CTickMgr.RegisterTick_lua(function()
    if not wnd or find("LaunchCanvas") then return end
    step = step + 1
    if step == 1 then
      cd = UI.Vello_GetKAGUButtonWithCD(wnd, "Claim", true)
      cd.onClick:AddListener(function() print("claimed") end)
      local camera = find("Main/UIManager/Camera"):GetComponent("Camera")
      at = Host.Engine.RectTransformUtility.WorldToScreenPoint(camera, cd.transform.position)
      Host.Engine.Input.InjectTouch(1, 0, at.x, at.y)
    elseif step == 2 then
      Host.Engine.Input.InjectTouch(1, 3, at.x, at.y)
    elseif step > 2 and not locked_at and not cd.interactable then
      locked_at = Host.Engine.Time.time
      print("locked")
    elseif locked_at and cd.interactable and not cd.OnStateChanged then
      print(string.format("unlocked after %.3f", Host.Engine.Time.time - locked_at))
      cd.OnStateChanged = function(state) print("state " .. state) end
      cd:SetState(1)
      cd:SetState(1)
      print("interactable " .. tostring(cd.interactable))
      locked_at = Host.Engine.Time.time
    elseif cd and cd.OnStateChanged and cd.IsOn then
      print(string.format("handler unlocked after %.3f", Host.Engine.Time.time - locked_at))
      Host.Engine.Application.Quit(5)
    end
  end, 16)
end
)";

TEST(CoolDownButton, ATapLocksItForItsCoolDownInFrameTimeAndAHandlerHearsEachChangeOnce) {
  Package package;
  const auto prefabs = package.content / "assets/Res/UI/Prefab/CoolDown";
  std::filesystem::create_directories(prefabs);
  // Equal anchors of 0.5 put the 200 by 80 button in the middle of its parent, well inside the
  // 640x360 view, so the tap sent to its projected position lands on it. The m_CD of 1.5 is the
  // cool-down in seconds that the checks below rely on.
  base::write_file_atomic(prefabs / "Claim.prefab", R"({"name": "Claim", "layer": "UI", "rect": {},
    "components": [{"type": "Canvas", "fields": {"m_OverrideSorting": true}}, {"type": "GraphicRaycaster"}],
    "children": [{"name": "Claim", "layer": "UI",
      "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [200, 80]},
      "components": [{"type": "Image"}, {"type": "KAGUButtonWithCD", "fields": {"m_CD": 1.5}}]}]})");
  base::write_file_atomic(prefabs / "Empty.prefab", R"({"name": "Empty", "rect": {}})");
  package.lua(kCoolDown);
  const auto run = package.run(" --frames 3000 --size 640x360");
  // The script quits with 5 only in its last branch, after the handler's unlock, so this status
  // shows that every earlier step was reached.
  ASSERT_EQ(run.status, 5) << run.output;
  const size_t claimed = run.output.find("LUA: claimed"), locked = run.output.find("LUA: locked");
  ASSERT_NE(claimed, std::string::npos) << run.output;
  EXPECT_LT(claimed, locked);
  // 1.5 s of 16 ms frames: the lock runs out in the 94th frame and the next one unlocks.
  const size_t unlocked = run.output.find("LUA: unlocked after ");
  ASSERT_NE(unlocked, std::string::npos) << run.output;
  // "LUA: unlocked after " is 20 characters long, and a time below ten seconds printed with three
  // decimals takes 5, as in "1.520".
  const double after = std::stod(run.output.substr(unlocked + 20, 5));
  EXPECT_GE(after, 1.5);
  // At 16 ms a frame the two bounds admit 94, 95 or 96 frames, which are 1.504, 1.520 and 1.536 s.
  // 93 frames, 1.488 s, would be too early and 97, 1.552 s, too late.
  EXPECT_LE(after, 1.55);
  // The handler hears the lock once, leaves the flag alone, and hears the unlock a cool-down later.
  const size_t first = run.output.find("LUA: state 1");
  ASSERT_NE(first, std::string::npos) << run.output;
  // The script calls SetState(1) twice. The search resumes one character past the first line, so a
  // second report of the same state would be found here.
  EXPECT_EQ(run.output.find("LUA: state 1", first + 1), std::string::npos) << run.output;
  // Because `interactable` stays true after SetState, the script's last branch has to wait on
  // `IsOn` to notice the unlock.
  EXPECT_NE(run.output.find("LUA: interactable true"), std::string::npos) << run.output;
  const size_t unlock = run.output.find("LUA: state 0");
  EXPECT_LT(first, unlock);
  // Needed beside the order check: a missing text gives npos, the largest size_t, which would pass
  // as "later".
  EXPECT_NE(unlock, std::string::npos) << run.output;
  const size_t handled = run.output.find("LUA: handler unlocked after ");
  ASSERT_NE(handled, std::string::npos) << run.output;
  // The prefix is 28 characters here, 8 more than before for "handler ".
  EXPECT_GE(std::stod(run.output.substr(handled + 28, 5)), 1.5);
}

}  // namespace

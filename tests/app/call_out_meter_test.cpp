// The card table's call-out meter in the client binary, from Lua, under a fixed frame step: a
// window holding a table window with a filled meter image steps the shared ratio from the scripts'
// calls, one step every 33 ms of game time, tells the scripts' notification when the ratio passes
// the limit and empties the meter; the ratio is clamped, a new stepping replaces the running one,
// the taps reach their notifications, and a voice image tweens its energy.
#include <gtest/gtest.h>

#include <string>

#include "app/client_package.h"
#include "base/file.h"

namespace {

using apptest::Package;

// A table window whose meter is a filled image, and an empty window for the launch to wait for.
const char* kDeck = R"({"name": "Deck", "layer": "UI",
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "components": [{"type": "Canvas", "fields": {"m_OverrideSorting": true, "m_SortingOrder": 20000}},
                 {"type": "VUSK.UI.GameDeckWnd", "fields": {"m_VykDecoImg": {"ref": "Meter", "component": "Image"}}}],
  "children": [{"name": "Meter", "rect": {"sizeDelta": [400, 40]},
                "components": [{"type": "Image", "fields": {"m_Type": 3, "m_FillMethod": 0, "m_FillAmount": 1}}]},
               {"name": "Voice", "rect": {"sizeDelta": [40, 40]},
                "components": [{"type": "Image"}, {"type": "VoiceEnergyImg"}]}]})";

const std::string kDrive = std::string(apptest::kPlanLua) + R"LUA(
function StartUp()
  open_windows("Assets/Res/UI/Prefab/Deck/Deck.prefab", "Assets/Res/UI/Prefab/Deck/Empty.prefab")
  local notify = Host.VUSK.Engine.Common.LumoManager.notifyCallback
  local deck, meter, manager, voice, frame, watching = nil, nil, nil, nil, 0, nil
  notify.GameMainDeckWnd_OnVykVolumeReachLimit = function()
    note(string.format("limit@%d(%.2f)", frame, manager.VykVolume))
  end
  notify.GameMainDeckWnd_OnPlayerHeadImageClick = function(i) note("head " .. i) end
  notify.GameMainDeckWnd_OnCardPilePointerDown = function() note("down") end
  notify.GameMainDeckWnd_OnCardPilePointerClick = function() note("click") end

  local function state() return string.format("%.2f/%.2f", manager.VykVolume, meter.fillAmount) end
  -- Each frame of a stepping notes the ratio and fill when they change, and where it ends.
  local last
  local function watch()
    frame = frame + 1
    if state() ~= last then last = state() note(last .. "@" .. frame) end
    if deck.m_UpdateCoroutine == nil then note("end@" .. frame) watching = nil end
  end
  local function stepping(from, to, step)
    later(function()
      frame, last = 0, nil
      deck:UpdateVykVolume(from, to, step)
      last = state()
      note(last .. "@0")
      if deck.m_UpdateCoroutine == nil then note("end@0") else watching = watch end
    end)
    for _ = 1, 30 do later(function() if watching then watching() end end) end
    later(function() print(string.format("%.2f to %.2f by %.2f: %s", from, to, step, taken())) end)
  end

  later(function()
    deck = Host.VUSK.UI.GameDeckWnd.Inst
    manager = Host.VUSK.UI.MainDeckManager.Inst
    meter = deck.m_VykDecoImg
    local clamped = {}
    for _, v in ipairs({1.4, -0.2, 0.5}) do
      manager.VykVolume = v
      clamped[#clamped + 1] = string.format("%g", manager.VykVolume)
    end
    print("clamped " .. table.concat(clamped, " ") .. "; visible " .. tostring(deck:CheckIsVisible()) ..
          "; limit " .. string.format("%.2f", manager.m_VolumeLimit) .. "; on " .. manager.gameObject.name)
    deck.m_bNeedUpdate = true
  end)
  stepping(0.10, 0.15, 0.01)
  stepping(0.20, 0.30, 0.04)
  stepping(0.30, 0.10, 0.01)
  stepping(0.25, 0.25, 0.01)
  stepping(0.10, 0.20, 0)
  later(function()
    deck:UpdateVykVolume(0, 0.2, 0.01)
    deck:UpdateVykVolume(0.05, 0.07, 0.01)
  end)
  for _ = 1, 30 do later(function() end) end
  later(function()
    print("replaced: " .. state() .. " " .. tostring(deck.m_UpdateCoroutine) .. " " .. taken())
    deck:OnHeadImageClick(2)
    deck:OnCardPilePointerDown()
    deck:OnCardPilePointerClick()
    print("taps: " .. taken())
    voice = UI.Vello_GetVoiceEnergyImg(wnd, "Voice", true)
    voice:SetEnergy(0.8, 0.25)
  end)
  -- Part way through the quarter second, and once it is over.
  for _ = 1, 8 do later(function() end) end
  later(function() note(string.format("%.1f", voice.voice:GetFloat("_Energy"))) end)
  for _ = 1, 12 do later(function() end) end
  later(function()
    print(string.format("energy %s %.2f; recorder on %s", taken(), voice.voice:GetFloat("_Energy"),
                        Host.VUSK.Engine.MicrophoneRecordMgr.Inst.gameObject.name))
    Host.Engine.Application.Quit(7)
  end)
  run_plan()
end
)LUA";

TEST(CallOutMeter, TheMeterStepsInGameTimeAndTheLimitTellsTheScriptsOnce) {
  Package package;
  const auto prefabs = package.content / "assets/Res/UI/Prefab/Deck";
  std::filesystem::create_directories(prefabs);
  base::write_file_atomic(prefabs / "Deck.prefab", std::string_view(kDeck));
  base::write_file_atomic(prefabs / "Empty.prefab", std::string_view(R"({"name": "Empty", "rect": {}})"));
  package.lua(kDrive);
  const auto run = package.run(" --frames 3000 --size 640x360");
  ASSERT_EQ(run.status, 7) << run.output;
  const auto said = [&](const std::string& line) {
    EXPECT_NE(run.output.find("LUA: " + line + "\n"), std::string::npos) << line << "\n" << run.output;
  };
  said("clamped 1 0 0.5; visible true; limit 0.25; on MainDeckManager");
  // Steps 3 frames of 16 ms apart (a wait of 0.033 s ends at 0.048), the first at once, and the final
  // set after the last wait. The scripts' tick runs before the steps of its frame, so it sees each
  // later step one frame on; the notification comes inside the step.
  said("0.10 to 0.15 by 0.01: 0.11/0.33@0 0.12/0.36@4 0.13/0.39@7 0.14/0.42@10 0.15/0.45@13 end@16");
  said("0.20 to 0.30 by 0.04: 0.24/0.72@0 limit@3(0.28) 0.00/0.00@4 end@4");
  said("0.30 to 0.10 by 0.01: limit@0(0.29) 0.00/0.00@0 end@0");
  said("0.25 to 0.25 by 0.01: 0.25/0.75@0 end@0");
  said("0.10 to 0.20 by 0.00: 0.20/0.60@0 end@0");
  said("replaced: 0.07/0.21 nil ");
  said("taps: head 2 down click");
  // The voice image found through the facade tweens its material's energy, eased out (0.7 of 0.8 at
  // 0.14 s of 0.25); the launch scene holds the recorder.
  said("energy 0.7 0.80; recorder on MicrophoneRecordMgr");
}

}  // namespace

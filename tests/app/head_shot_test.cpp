// Three player heads as the client binary draws them from its own head template: the scripts colour
// each avatar and switch the medal, VIP badge and frame of each head as its data asks, so every
// layer shows where the template puts it, and only on the heads that have it.
#include <gtest/gtest.h>

#include <string>

#include "app/client_package.h"
#include "engine/assets/texture.h"

namespace {

using apptest::Package;
namespace fs = std::filesystem;

// At 960 x 540 the UI root's 1080-unit reference is halved: a 188-unit head is 94 pixels.
constexpr int kWidth = 960, kHeight = 540;
// Must equal kHeight / 1080, because pixel() turns template units into pixels with it: a picture
// of another height needs another factor.
constexpr float kScale = 0.5f;

// One row drives both sides of the test: it is written into the prefab and the Lua data, and the
// pixel checks then read the same row for what they expect.
struct Head {
  float x;  ///< the placeholder's anchored x, in units
  engine::Color avatar;
  // Written to Lua as the ids 5, 3 and 7, or 0 when false. The script's callbacks only ask whether
  // an id is above 0.
  bool medal, vip, frame;
};
// Each switch is on for one head and off for another, so a layer stuck in either state fails
// somewhere. Heads 188 units wide stand 500 apart and cannot overlap.
const Head kHeads[] = {{-500, {0.2f, 0.5f, 0.9f, 1}, true, true, true},
                       {0, {0.3f, 0.8f, 0.3f, 1}, false, true, true},
                       {500, {0.9f, 0.4f, 0.6f, 1}, true, false, false}};
// kBackground repeats the m_Color of the Image in Heads.prefab below. Change both together, or the
// checks for a missing frame or VIP plate fail.
const engine::Color kBackground(0.1f, 0.1f, 0.15f, 1), kGold(0.95f, 0.82f, 0.22f, 1),
    kVipRed(0.85f, 0.15f, 0.2f, 1), kMedalCore(1, 1, 0.95f, 1);

// Gives Lua source, not a value: the first avatar becomes Host.Engine.Color(0.200000, 0.500000,
// 0.900000, 1). Alpha is fixed at 1 whatever c.a holds.
std::string lua_colour(const engine::Color& c) {
  return "Host.Engine.Color(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " +
         std::to_string(c.b) + ", 1)";
}

std::string text(const engine::Color& c) {
  return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b);
}

// Compares channel by channel and ignores alpha. The default of 0.08 is about 20 steps of 255, far
// less than the gap between gold and the medal core, whose blues are 0.22 and 0.95.
bool near(const engine::Color& a, const engine::Color& b, float tolerance = 0.08f) {
  return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance &&
         std::abs(a.b - b.b) < tolerance;
}

TEST(HeadShot, EachHeadShowsItsAvatarAndOnlyTheLayersItsDataAsksFor) {
  Package package;
  const fs::path dir = package.content / "assets/Res/UI/Prefab/HeadShot";
  fs::create_directories(dir);
  std::string slots;
  // Names count from 1 because the script looks slots up as "Head" .. i while walking heads with
  // ipairs. The comma goes before every slot but the first, which keeps the JSON array valid.
  for (int i = 0; i < 3; ++i)
    slots +=
        std::string(i ? "," : "") + R"({"name": "Head)" + std::to_string(i + 1) +
        R"(", "active": false, "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [188, 188], "anchoredPosition": [)" +
        std::to_string(kHeads[i].x) + ", 0]}}";
  // Anchors from 0 to 1 with no extra size stretch the window over its parent, so its Image gives
  // the plain backdrop the checks compare with.
  base::write_file_atomic(dir / "Heads.prefab", R"({"name": "Heads", "layer": "UI",
    "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    "components": [{"type": "Canvas", "fields": {"m_OverrideSorting": true, "m_SortingOrder": 20000}},
                   {"type": "Image", "fields": {"m_Color": [0.1, 0.1, 0.15, 1]}}],
    "children": [)" + slots + "]}");
  base::write_file_atomic(dir / "Empty.prefab", R"({"name": "Empty", "rect": {}})");
  // heads is local to the chunk, so StartUp and the callbacks share it. The rows sit inside a
  // function so that Host.Engine.Color is first called when StartUp runs, not while the file
  // loads.
  std::string data = "local heads\nlocal function head_data() return {";
  for (int i = 0; i < 3; ++i)
    data += std::string("{colour = ") + lua_colour(kHeads[i].avatar) +
            ", medal = " + (kHeads[i].medal ? "5" : "0") + ", vip = " + (kHeads[i].vip ? "3" : "0") +
            ", frame = " + (kHeads[i].frame ? "7" : "0") + "},";
  data += "} end\n";
  package.lua(data + R"(
local UI = Host.VUSK.UI.UIManager
local Layer = Host.HeadCompType
function StartUp()
  heads = head_data()
  -- The scripts' side of the head: each layer is shown from the head's data and reported back.
  local slots = Host.VUSK.Engine.Common.LumoManager.notifyCallback
  slots.UpdateHeadMedal = function(head)
    head.MedalGo:SetActive(head.MedalId > 0)
    if head.MedalId > 0 then head:OneLoadSucc(Layer.Medal) end
  end
  slots.UpdateHeadImage = function(head)
    head.ImgHead.color = heads[head.HeadImage].colour
    head:OneLoadSucc(Layer.HeadImage)
  end
  slots.UpdateVip = function(head)
    local shown = head.VipLevel > 0 and head.VipHideFlag ~= 1
    head.VipGo:SetActive(shown)
    if shown then head:OneLoadSucc(Layer.Vip) end
  end
  slots.UpdateHeadFrame = function(head)
    head.ImgHeadFrame.gameObject:SetActive(head.HeadFrameId > 0)
    if head.HeadFrameId > 0 then head:OneLoadSucc(Layer.HeadFrame) end
  end
  Host.UIDefine.GenerateUIData(1, "Assets/Res/UI/Prefab/HeadShot/Heads.prefab", "", true, 0, 0, 0)
  Host.UIDefine.GenerateUIData(2, "Assets/Res/UI/Prefab/HeadShot/Empty.prefab", "", true, 0, 0, 0)
  for id = 1, 2 do UI.LoadWidget(id, id, "", 0, false, false) end
  local started, finished, after = false, 0, 0
  Host.CTickMgr.RegisterTick_lua(function()
    if Host.Engine.SceneObject.Find("LaunchCanvas") or not UI.IsLoaded(1) then return end
    if not started then
      started = true
      local _, wnd = UI.instance:IsLoaded(1)
      UI.SetVisible_s(1, true)
      for i, data in ipairs(heads) do
        local head = UI.Vello_AddHeadComp("shot", wnd.transform:Find("Head" .. i).gameObject)
        head:LoadWithCallback(data.medal, i, "", data.vip, 0, data.frame, 0, 0, function() finished = finished + 1 end)
      end
    end
    if finished < #heads then return end
    after = after + 1
    if after == 10 then print("heads finished: " .. finished) Host.Engine.Application.Quit(0) end
  end, 16)
end
)");
  const auto [outcome, picture] = package.photograph("heads.png", kWidth, kHeight);
  ASSERT_EQ(outcome.status, 0) << outcome.output;
  // The script prints this on the tenth tick after all callbacks have come. The count has to be
  // exactly 3, so a callback that fires twice for one head shows up here too.
  EXPECT_NE(outcome.output.find("LUA: heads finished: 3"), std::string::npos) << outcome.output;
  // Must stop the test here, since pixel() dereferences the picture.
  ASSERT_TRUE(picture) << outcome.output;
  // Points of a head in template units from its centre (y up): inside the avatar, on the frame's ring,
  // on the medal's core and on the VIP plate. Where a layer is off, what lies beneath shows.
  const auto pixel = [&](const Head& head, float x, float y) {
    // For the first head's medal point (-66, 66): x = 480 + (-500 - 66) * 0.5 = 197 and y = 270 +
    // 66 * 0.5 = 303.
    return picture->GetPixel(static_cast<int>(kWidth / 2 + (head.x + x) * kScale),
                             static_cast<int>(kHeight / 2 + y * kScale));
  };
  for (const Head& head : kHeads) {
    SCOPED_TRACE(head.x);
    // The sample at x = 98 lies 4 units outside the avatar's half width of 94, so without a frame
    // the window's background is what shows there.
    const engine::Color ring = head.frame ? kGold : kBackground;
    EXPECT_TRUE(near(pixel(head, 0, 0), head.avatar)) << text(pixel(head, 0, 0));
    EXPECT_TRUE(near(pixel(head, 0, 40), head.avatar)) << text(pixel(head, 0, 40));
    EXPECT_TRUE(near(pixel(head, 98, 0), ring)) << text(pixel(head, 98, 0));
    // The middle head alone lacks a medal, and it has a frame, so the gold ring is what it must
    // show here.
    EXPECT_TRUE(near(pixel(head, -66, 66), head.medal ? kMedalCore : ring)) << text(pixel(head, -66, 66));
    // The last head alone lacks the VIP plate. It has no frame either, so this point must show the
    // background.
    EXPECT_TRUE(near(pixel(head, 22, -96), head.vip ? kVipRed : ring)) << text(pixel(head, 22, -96));
  }
}

}  // namespace

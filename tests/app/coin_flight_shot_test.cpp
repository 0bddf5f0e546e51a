// Coin flights in the client binary, from Lua: three pooled coins with a delay between them and a
// start delay report three arrivals and one for all; a window's burst launches its coins one frame
// apart and its floating text is gone after its time; a new coin template flies new coins, and the
// last frame shows them and the burst's coins on their way.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <string>

#include "app/client_package.h"
#include "engine/assets/texture.h"

namespace {

using apptest::Package;
namespace fs = std::filesystem;

constexpr int kWidth = 640, kHeight = 360;

// Two coin templates, the rectangles they fly between, and a burst: the effect and its manager, a
// green coin template, the hidden holder, a text template and the start and target points.
const char* kCoins = R"({"name": "Coins", "layer": "UI",
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "components": [{"type": "Canvas"}],
  "children": [
    {"name": "From", "rect": {"anchoredPosition": [-700, -350], "sizeDelta": [80, 80]}},
    {"name": "To", "rect": {"anchoredPosition": [700, 380], "sizeDelta": [60, 60]}},
    {"name": "Coin", "active": false, "rect": {"sizeDelta": [80, 80]},
     "components": [{"type": "Image", "fields": {"m_Color": {"r": 1, "g": 0.85, "b": 0, "a": 1}}}]},
    {"name": "Coin2", "active": false, "rect": {"sizeDelta": [80, 80]},
     "components": [{"type": "Image", "fields": {"m_Color": {"r": 1, "g": 0, "b": 0, "a": 1}}}]},
    {"name": "Burst", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
     "components": [
       {"type": "CoinFlyEffect", "fields": {"Speed": 1000, "Radius": 20}},
       {"type": "CoinFlyEffectMgr", "fields": {
         "CoinPrefab": {"ref": "Burst/Gem"}, "StartTransform": {"ref": "Burst/Start", "component": "RectTransform"},
         "TargetTransform": {"ref": "Burst/Target", "component": "RectTransform"},
         "GameObjectPool": {"ref": "Burst/Pool", "component": "RectTransform"},
         "TextObj": {"ref": "Burst/FlyText"}, "Effect": {"ref": "Burst", "component": "CoinFlyEffect"}}}],
     "children": [
       {"name": "Gem", "rect": {"sizeDelta": [60, 60]},
        "components": [{"type": "Image", "fields": {"m_Color": {"r": 0, "g": 1, "b": 0, "a": 1}}}]},
       {"name": "Pool", "rect": {}},
       {"name": "FlyText", "active": false, "rect": {"sizeDelta": [400, 100]},
        "components": [{"type": "Text", "fields": {"m_Text": "", "m_FontSize": 60,
                                                   "m_Color": {"r": 1, "g": 1, "b": 1, "a": 1}}}]},
       {"name": "Start", "rect": {"anchoredPosition": [-300, -300]}},
       {"name": "Target", "rect": {"anchoredPosition": [300, 380]}}]}]})";

const char* kFly = R"LUA(
function StartUp()
  local UI = Host.VUSK.UI.UIManager
  local Time = Host.Engine.Time
  Host.UIDefine.GenerateUIData(1, "Assets/Res/UI/Prefab/CoinTest/Coins.prefab", "", true, 0, 0, 0)
  Host.UIDefine.GenerateUIData(2, "Assets/Res/UI/Prefab/CoinTest/Empty.prefab", "", true, 0, 0, 0)
  for id = 1, 2 do UI.LoadWidget(id, id, "", 0, false, false) end  -- the launch waits for two windows
  local wnd, burst, effect, layer, t0, f0, phase, textSeen, textGone
  local ones, alls, done = 0, 0, false
  local function at() return string.format("%.2f", Time.time - t0) end
  local function rect(path) return wnd.transform:Find(path) end
  local function count(name, active)
    local n = 0
    for i = 0, layer.childCount - 1 do
      local child = layer:GetChild(i).gameObject
      if child.name == name and child.activeSelf == active then n = n + 1 end
    end
    return n
  end
  Host.CTickMgr.RegisterTick_lua(function()
    if Host.Engine.SceneObject.Find("LaunchCanvas") or not UI.IsLoaded(1) then return end
    if not phase then
      local _
      _, wnd = UI.instance:IsLoaded(1)
      UI.SetVisible_s(1, true)
      layer = Host.Engine.SceneObject.Find("Main/UIManager/Camera/UIRoot/CoinFlyManagerRoot").transform
      burst = UI.Vello_GetCoinFlyEffectMgr(wnd, "Burst", true)
      effect = burst.Effect
      t0, f0, phase = Time.time, Time.frameCount, 1
      UI.Vello_PlayCoinFlyEffect(3, rect("From"), rect("To"), rect("Coin"),
        function() ones = ones + 1 print("one " .. ones .. " at " .. at()) end,
        function() alls = alls + 1 print("all after " .. ones .. " at " .. at()) end, 5, 0, 0.5)
      burst:PlayEffect(4, "+400", function() done = true print("burst done at " .. at()) end)
      print("launched at frame 0: " .. #effect.m_Sequences)
      return
    end
    local frame = Time.frameCount - f0
    if phase == 1 then
      if frame <= 5 then print("launched at frame " .. frame .. ": " .. #effect.m_Sequences) end
      local text = rect("Burst/FlyText(Clone)")
      if text and not textSeen then textSeen = true print("text: " .. text.gameObject:GetComponent("Text").text) end
      if textSeen and not text and not textGone then textGone = true print("text gone at " .. at()) end
      if Time.time - t0 > 3 and done and alls == 1 then
        print("idle coins: " .. count("Coin(Clone)", false) .. ", flying " .. count("Coin(Clone)", true))
        phase, t0 = 2, Time.time
        UI.Vello_PlayCoinFlyEffect(6, rect("From"), rect("To"), rect("Coin2"), nil,
          function() print("second all") end, 5, 0, 0)
        burst:PlayEffect(5, "+500")
      end
    elseif phase == 2 and Time.time - t0 > 0.75 then
      print("flying: " .. count("Coin2(Clone)", true) .. " new, " ..
            (count("Coin(Clone)", true) + count("Coin(Clone)", false)) .. " old; template " ..
            Host.CoinFlyManager.Instance().coinPool.objectPrefab.name)
      Host.Engine.Application.Quit(7)
      phase = 3
    end
  end, 16)
end
)LUA";

TEST(CoinFlightShot, PooledCoinsAndABurstFlyReportOnceAndANewTemplateFliesNewCoins) {
  Package package;
  const fs::path dir = package.content / "assets/Res/UI/Prefab/CoinTest";
  fs::create_directories(dir);
  base::write_file_atomic(dir / "Coins.prefab", kCoins);
  base::write_file_atomic(dir / "Empty.prefab", R"({"name": "Empty", "rect": {}})");
  package.lua(kFly);
  const auto [outcome, picture] = package.photograph("coins.png", kWidth, kHeight);
  ASSERT_EQ(outcome.status, 7) << outcome.output;
  const std::string& out = outcome.output;

  // The pooled coins start 0.55, 0.60 and 0.65 s in, explode for about 0.3 s and fly for about 0.8.
  std::smatch m;
  std::string rest = out;
  std::vector<double> arrivals;
  while (std::regex_search(rest, m, std::regex("LUA: one (\\d) at ([0-9.]+)"))) {
    arrivals.push_back(std::stod(m[2]));
    rest = m.suffix();
  }
  ASSERT_EQ(arrivals.size(), 3u) << out;
  for (double t : arrivals) {
    EXPECT_GT(t, 0.55 + 0.25 + 0.7) << out;
    EXPECT_LT(t, 0.65 + 0.35 + 0.9 + 0.1) << out;
  }
  EXPECT_NE(out.find("LUA: all after 3 at"), std::string::npos) << out;
  EXPECT_EQ(out.find("LUA: all after", out.find("LUA: all after") + 1), std::string::npos) << out;

  // One launch a frame, the first inside the call. The scripts' tick may run before or after the
  // step in a frame, but the same way every frame.
  std::map<int, int> launched;
  for (rest = out; std::regex_search(rest, m, std::regex("LUA: launched at frame (\\d): (\\d)"));
       rest = m.suffix())
    launched[std::stoi(m[1])] = std::stoi(m[2]);
  ASSERT_EQ(launched.size(), 6u) << out;
  EXPECT_EQ(launched[0], 1);
  const int lag = launched[1] == 2 ? 0 : 1;
  for (int frame = 1; frame <= 5; ++frame)
    EXPECT_EQ(launched[frame], std::clamp(frame + 1 - lag, 1, 4)) << frame;
  ASSERT_NE(out.find("LUA: burst done at"), std::string::npos) << out;
  EXPECT_EQ(out.find("LUA: burst done at", out.find("LUA: burst done at") + 1), std::string::npos) << out;
  EXPECT_NE(out.find("LUA: text: +400"), std::string::npos) << out;
  ASSERT_TRUE(std::regex_search(out, m, std::regex("LUA: text gone at ([0-9.]+)"))) << out;
  EXPECT_NEAR(std::stod(m[1]), 2.0, 0.1) << out;
  EXPECT_NE(out.find("LUA: idle coins: 5, flying 0"), std::string::npos) << out;  // the three came back
  EXPECT_NE(out.find("LUA: flying: 6 new, 0 old; template Coin2"), std::string::npos) << out;
  for (const char* error : {"Wrong param", "CoinFlyManager Error", "[UIAnimation]", "[ObjectPool]"})
    EXPECT_EQ(out.find(error), std::string::npos) << error << "\n" << out;

  ASSERT_TRUE(picture) << out;
  fs::copy_file(package.data / "coins.png", fs::path(testing::TempDir()) / "coins.png",
                fs::copy_options::overwrite_existing);
  int red = 0, green = 0, yellow = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const engine::Color c = picture->GetPixel(x, y);
      if (c.r > 0.9f && c.g < 0.1f && c.b < 0.1f) ++red;
      if (c.g > 0.9f && c.r < 0.1f && c.b < 0.1f) ++green;
      if (c.r > 0.9f && c.g > 0.75f && c.g < 0.95f && c.b < 0.1f) ++yellow;
    }
  // Six red coins of about 20 x 20 pixels, overlapping at most partly, and five green of 20 x 20.
  EXPECT_GT(red, 3 * 300) << red;
  EXPECT_GT(green, 2 * 300) << green;
  EXPECT_EQ(yellow, 0);
}

}  // namespace

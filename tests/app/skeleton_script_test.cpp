// A packaged skeleton played from a script through the client binary: event and completion
// callbacks come after the calls that set them up, a queued list calls back at its third
// completion, and durations read from the skeleton's data. The world skeletons are photographed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/client_package.h"
#include "engine/assets/texture.h"

namespace {

using apptest::Package;
namespace fs = std::filesystem;

// Two objects share one skeleton: one plays "attack" with an event callback, the other a list of
// three animations. Both are started in step 1 and the script quits at step 120, which leaves room
// for the one second of the attack and the 0.6 seconds of the list.
TEST(SkeletonScript, CallbacksComeFromTheFrameAndListsCallBackAtTheirEnd) {
  Package package;
  const auto fx = package.content / "assets/Res/Fx/Hero";
  fs::create_directories(fx);
  // The skeleton below names this material by its asset path, so the two must change together.
  base::write_file_atomic(fx / "hero.mat", R"({"shader": "Skeleton/Default"})");
  // The animations hold only durations and events and move no bone, so the square looks the same
  // in whichever frame the picture is taken. The four durations are what the script reads back.
  base::write_file_atomic(fx / "hero.skeleton", R"({
    "material": "Assets/Res/Fx/Hero/hero.mat", "page": {"width": 4, "height": 4},
    "bones": [{"name": "root"}],
    "regions": [{"name": "sq", "rect": [0, 0, 4, 4], "width": 600, "height": 600}],
    "slots": [{"name": "sq", "bone": "root", "attachment": "sq", "color": "00ff00ff"}],
    "events": [{"name": "hit"}],
    "animations": [
      {"name": "attack", "duration": 1, "events": [{"time": 0.2, "name": "hit"}, {"time": 0.5, "name": "hit"},
                                                   {"time": 0.8, "name": "hit"}]},
      {"name": "a", "duration": 0.2}, {"name": "b", "duration": 0.2}, {"name": "c", "duration": 0.2}]})");
  const auto ui = package.content / "assets/Res/UI/Prefab/SkeletonTest";
  fs::create_directories(ui);
  // Two world skeletons on a window, sorted over its black backdrop.
  base::write_file_atomic(ui / "Empty.prefab", R"({"name": "Empty", "rect": {}})");
  // The skeletons stand 600 units either side of the centre. At a sixth that is 100 pixels, so
  // they are centred near x 60 and 260 of the 320 pixel picture.
  base::write_file_atomic(ui / "Hero.prefab", R"({
    "name": "Hero", "layer": "UI", "rect": {},
    "components": [{"type": "Canvas", "fields": {"m_OverrideSorting": true}},
                   {"type": "Image", "fields": {"m_Color": {"r": 0, "g": 0, "b": 0, "a": 1}}}],
    "children": [
      {"name": "Attacker", "layer": "UI", "rect": {"anchoredPosition": [-600, 0]},
       "components": [{"type": "SkeletonAnimation",
                       "fields": {"skeletonDataAsset": {"asset": "Assets/Res/Fx/Hero/hero.skeleton"}}},
                      {"type": "MeshRenderer", "fields": {"sortingOrder": 5}}]},
      {"name": "Lister", "layer": "UI", "rect": {"anchoredPosition": [600, 0]},
       "components": [{"type": "SkeletonAnimation",
                       "fields": {"skeletonDataAsset": {"asset": "Assets/Res/Fx/Hero/hero.skeleton"}}},
                      {"type": "MeshRenderer", "fields": {"sortingOrder": 5}}]}]})");
  package.lua(R"(
local hero
function LoadWidgetOkCallback(wnd, id)
  if id == 1 then hero = wnd end
  wnd:SetActive(true)
end

function StartUp()
  Host.UIDefine.GenerateUIData(1, "Assets/Res/UI/Prefab/SkeletonTest/Hero.prefab", "", true, 0, 0, 1)
  Host.UIDefine.GenerateUIData(2, "Assets/Res/UI/Prefab/SkeletonTest/Empty.prefab", "", true, 0, 0, 0)
  for id = 1, 2 do Host.UIManager.LoadWidget(id, id, "", 0, false, false) end
  local S = Host.VUSK.Engine.SpineManager
  local step, inside = 0, false
  Host.CTickMgr.RegisterTick_lua(function()
    if not hero or Host.Engine.SceneObject.Find("LaunchCanvas") then return end
    step = step + 1
    if step == 1 then
      local attacker = hero.transform:Find("Attacker").gameObject
      local lister = hero.transform:Find("Lister").gameObject
      -- Above the window's own canvas, as effects inside a window are placed.
      Host.UIManager.Vello_SetParticleLayerOffsetFromOrigin(attacker, 1)
      Host.UIManager.Vello_SetParticleLayerOffsetFromOrigin(lister, 1)
      print(string.format("duration attack %.2f", S.GetDuration(hero, "attack")))
      print(string.format("duration none %.2f", S.GetDuration(hero, "none")))
      print(string.format("first %.2f", S.GetCurrentAniTime(lister)))
      print(string.format("current a %.2f", S.GetCurrentAniTime(lister, "a")))
      inside = true
      S.PlayAnimationWithEventCallback(attacker, "attack", "hit", 0, false,
        function() print("hit called" .. (inside and " inside" or "")) end,
        function() print("attack done" .. (inside and " inside" or "")) end)
      S.AddAnimationsWithCallback(lister, "a,b,c", 0, false, function()
        print("list done on " .. lister:GetComponent("SkeletonAnimation").AnimationName .. (inside and " inside" or ""))
      end)
      inside = false
    end
    if step == 120 then Host.Engine.Application.Quit(0) end
  end, 16)
end
)");
  const auto [outcome, picture] = package.photograph("skeleton.png", 320, 160);
  ASSERT_EQ(outcome.status, 0) << outcome.output;
  const std::string& out = outcome.output;
  EXPECT_NE(out.find("duration attack 1.00"), std::string::npos) << out;
  // An unknown animation gives a duration of zero and a log line, not an error that would stop the
  // script.
  EXPECT_NE(out.find("duration none 0.00"), std::string::npos) << out;
  EXPECT_NE(out.find("dont Find Animation none"), std::string::npos) << out;
  // Asked without a name before anything plays, the call answers with the skeleton's first
  // animation, "attack", of 1 second; asked for "a" it gives 0.2.
  EXPECT_NE(out.find("first 1.00"), std::string::npos) << out;
  EXPECT_NE(out.find("current a 0.20"), std::string::npos) << out;
  // The event is keyed three times; the callback is told of the first only.
  EXPECT_EQ(apptest::occurrences(out, "hit called"), 1) << out;
  // The attack is played without looping, so it completes once.
  EXPECT_EQ(apptest::occurrences(out, "attack done"), 1) << out;
  // The callback prints the animation current at that moment. Had it come after the first or
  // second completion, the line would end in "a" or "b" and this count would be 0.
  EXPECT_EQ(apptest::occurrences(out, "list done on c"), 1) << out;
  // The script's `inside` flag is true only while the two play calls are running. A callback made
  // from within them would add " inside" to its line, so zero means each came later.
  EXPECT_EQ(apptest::occurrences(out, " inside"), 0) << out;
  ASSERT_TRUE(picture) << out;
  // The picture is kept only when the variable is set. It must name an existing folder, since
  // `copy_file` throws when it can't write.
  if (const char* shots = std::getenv("VUSK_SKELETON_SHOTS"))
    fs::copy_file(package.data / "skeleton.png", fs::path(shots) / "skeleton_script.png",
                  fs::copy_options::overwrite_existing);
  // Both green squares show over the black window, left and right of its centre (the canvas shows
  // its 1920 by 1080 units at about a sixth).
  const auto green = [&](int x, int y) {
    // The limits leave room for slight colour differences but reject the black backdrop, and also
    // white, whose red and blue are too high.
    const engine::Color c = picture->GetPixel(x, y);
    return c.g > 0.8f && c.r < 0.2f && c.b < 0.2f;
  };
  EXPECT_TRUE(green(70, 80));
  EXPECT_TRUE(green(250, 80));
  // The middle lies in the gap between the squares, so this fails if one of them is drawn at the
  // centre or green fills the window.
  EXPECT_FALSE(green(160, 80));
}

}  // namespace

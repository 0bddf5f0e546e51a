// The scene-object operations of the UI facade as a script in the client binary meets them: bad
// targets are passed over in silence, built widgets come out as asked, the lottery lights change only
// the light named, and mistakes with the lights or the event bus are logged and change nothing.
#include <gtest/gtest.h>

#include <string>

#include "app/client_package.h"
#include "base/file.h"
#include "support/picture.h"

namespace {

using apptest::Package;

// The literal uses the delimiter lua because the script itself contains a closing parenthesis
// followed by a quote, in the format string of lights(), which would end a plain raw string there.
// The work is done in a single tick: done is set before the first call, so an error halfway does
// not start the sequence again on the next tick. The helper show() counts its arguments with
// select("#"), which keeps nil values, so a call that answers three nils prints all three. The
// test below reads the results back by the first words of each printed line.
const std::string kScript = std::string(apptest::kShowWindowsLua) + R"lua(
local function show(...) local t = {} for i = 1, select("#", ...) do t[i] = tostring(select(i, ...)) end
  print(table.concat(t, " ")) end
local function lights()
  local t = {}
  for i, v in ipairs(Host.Engine.Shader.GetGlobalVectorArray("_LotteryPointLights")) do
    t[i] = string.format("(%g,%g,%g,%g)", v.x, v.y, v.z, v.w)
  end
  return table.concat(t, " ") .. " n=" .. Host.Engine.Shader.GetGlobalFloat("_LotteryPointsNum")
end

function StartUp()
  Host.UIDefine.GenerateUIData(1, "Assets/Res/UI/Prefab/Objects/Objects.prefab", "", true, 0, 0, 1)
  Host.UIDefine.GenerateUIData(2, "Assets/Res/UI/Prefab/Objects/Empty.prefab", "", true, 0, 0, 0)
  UI.LoadWidget(1, 1, "", 0, false, false)
  UI.LoadWidget(2, 2, "", 0, false, false)
  local done = false
  Host.CTickMgr.RegisterTick_lua(function()
    if done or not wnd or find("LaunchCanvas") then return end
    done = true
    local plain = wnd.transform:Find("Plain").gameObject
    local gone = Host.Engine.SceneObject("Gone")
    Host.Engine.SceneObject.DestroyImmediate(gone)
    print("-- silent")
    UI.Vello_SafeSetActive(gone, false)
    UI.Vello_SafeSetActive(42, false)
    UI.Vello_SafeSetActive(nil, false)
    UI.Vello_SetGoLocalPosition(nil, 1, 2, 3)
    UI.Vello_EnableGoCollider(plain, false)
    print("-- end silent")
    UI.Vello_SafeSetActive(UI.Vello_GetKAGUText(wnd, "Labelled", true), false)
    show("labelled active", wnd.transform:Find("Labelled").gameObject.activeSelf)
    UI.Vello_SafeSetActive(UI.Vello_GetKAGUText(wnd, "Labelled", true), true)
    local box = wnd.transform:Find("Boxed").gameObject
    UI.Vello_EnableGoCollider(box.transform, false)
    show("collider", box:GetComponent("BoxCollider").enabled)
    show("nil position", UI.Vello_GetGoPosition(nil))
    UI.Vello_SetGoLocalPosition(plain, 10, 20, 30)
    UI.Vello_SetGoLocalPositionX(plain, 5)
    UI.Vello_SetGoLocalScale(plain, 2, 3, 4)
    UI.Vello_SetGoLocalRotation(plain, 0, 0, 90)
    local p, s, r = plain.transform.localPosition, plain.transform.localScale, plain.transform.localEulerAngles
    show("local", p.x, p.y, p.z, s.x, s.y, s.z, math.floor(r.z + 0.5))

    UI.Vello_KAGUImageClear(plain)
    local added = UI.Vello_KAGUAddImageComp(wnd, "Added")
    show("added", added.gameObject.name, added.transform.parent.name, added.raycastTarget)
    local attached = UI.Vello_KAGUAttachImage(plain)
    show("attached", attached.raycastTarget)
    attached.sprite = UI.Vello_GetKAGUImage(wnd, "Pictured", true).sprite
    UI.Vello_KAGUSetImageSliced(attached)
    UI.Vello_KAGUImageClear(plain)
    show("cleared", attached.sprite == nil, attached.type)
    show("no parent", UI.Vello_KAGUAddImageComp(nil, "X"), UI.Vello_KAGUAttachImage(nil))

    local labelled = wnd.transform:Find("Labelled").gameObject
    local text = UI.Vello_GetKAGUText(wnd, "Labelled", true)
    text.font = Host.Engine.Font.GetDefault()
    text.fontSize = 17
    show("init without font", UI.Vello_KAGUInitText(labelled, "Arial", 30), text.fontSize)
    local width = UI.Vello_CalculateTextWidth(text, "Hello there")
    show("width", width > 0, text.text, width == text.preferredWidth)
    show("width of nothing", UI.Vello_CalculateTextWidth(text, ""), UI.Vello_CalculateTextWidth(nil, "a"))

    local button = UI.Vello_KAGUCreateButton(wnd, "Made")
    local rect = UI.Vello_GetKAGURectTransform(button, "", true)
    local size = UI.Vello_GetKAGURectTransformSize(button, "", true)
    show("button", size.x, size.y, rect.anchoredPosition.x, rect.anchoredPosition.y,
      rect.childCount, rect:GetChild(0).name)
    local pivot = UI.Vello_GetKAGURectTransform(button, "ScalePivot", true)
    show("pivot", pivot.anchorMin.x, pivot.anchorMin.y, pivot.anchorMax.x, pivot.anchorMax.y,
      pivot.offsetMin.x, pivot.offsetMax.y, UI.Vello_FindScrollRectComp(rect, "Empty4Raycast"),
      button.targetGraphic == UI.Vello_GetKAGUImage(button, "", false))

    UI.Vello_ConstructVectors(3)
    print("lights " .. lights())
    local lit = wnd.transform:Find("Lit").gameObject
    UI.Vello_SetLotteryPointlight(lit, 0, 2, 50, 10)
    UI.Vello_SetLotteryPointlight(lit, 2, 3, 60, 0)
    print("lights " .. lights())
    UI.Vello_SetLotteryPointlightWithReset(lit, 1, 4, 70, 0)
    print("lights " .. lights())
    UI.Vello_SetLotteryPointlight(lit, 3, 1, 1, 0)
    UI.Vello_SetLotteryPointlightWithReset(lit, -1, 1, 1, 0)
    UI.Vello_ConstructVectors(-2)
    print("lights " .. lights())

    show("broadcast", pcall(UI.EventBroadCast, 999, 0.5), pcall(UI.EventBroadCast, 13, 0.5))
    Host.Engine.Application.Quit(7)
  end, 16)
end
)lua";

TEST(SceneObjects, AScriptsSceneObjectCallsAnswerAsAskedAndMistakesChangeNothing) {
  Package package;
  const auto prefabs = package.content / "assets/Res/UI/Prefab/Objects";
  std::filesystem::create_directories(prefabs);
  // The picture exists so that Pictured has a sprite to lend; the script copies it to the image it
  // attaches to Plain and then clears it.
  base::write_file_atomic(prefabs / "Pixel.png", test_support::png(4, 4));
  // Each child serves particular calls. Plain starts with neither image nor collider, Boxed
  // carries a collider, Labelled a text and Pictured an image. Lit's anchored position of (200,
  // -100) returns as the first two numbers of a light.
  base::write_file_atomic(prefabs / "Objects.prefab", R"({"name": "Objects", "layer": "UI", "rect": {},
    "components": [{"type": "Canvas", "fields": {"m_OverrideSorting": true}}],
    "children": [
      {"name": "Plain", "rect": {}},
      {"name": "Boxed", "components": [{"type": "BoxCollider"}]},
      {"name": "Labelled", "rect": {"sizeDelta": [400, 60]}, "components": [{"type": "Text"}]},
      {"name": "Pictured", "rect": {}, "components": [{"type": "Image",
        "fields": {"m_Sprite": {"asset": "Assets/Res/UI/Prefab/Objects/Pixel.png", "kind": "Sprite"}}}]},
      {"name": "Lit", "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [100, 40],
        "anchoredPosition": [200, -100]}}]})");
  base::write_file_atomic(prefabs / "Empty.prefab", R"({"name": "Empty", "rect": {}})");
  package.lua(kScript);
  const auto run = package.run(" --frames 900");
  // Status 7 is given by the Quit at the very end of the tick, so reaching it shows that none of
  // the calls before it raised an error out of the script.
  ASSERT_EQ(run.status, 7) << run.output;
  const std::string& out = run.output;
  // Returns the first script line that begins with the given words, without the five characters of
  // "LUA: ", or an empty string when there is none. For "LUA: collider false" at position 0 the
  // line end is at 19, and 19 - 0 - 5 gives the 14 characters of "collider false".
  const auto line = [&](const std::string& start) {
    const size_t at = out.find("LUA: " + start);
    return at == std::string::npos ? std::string() : out.substr(at + 5, out.find('\n', at) - at - 5);
  };

  // Nothing, a number and a destroyed object are passed over without a word.
  const size_t quiet = out.find("LUA: -- silent"), loud = out.find("LUA: -- end silent");
  // A missing first marker gives npos, the largest value, and fails here before the substring is
  // taken.
  ASSERT_LT(quiet, loud) << out;
  // This stretch of the log covers five calls: three with a target that cannot be switched on or
  // off, one position set on nil and one collider change on an object that has no collider.
  const std::string between = out.substr(quiet, loud - quiet);
  for (const char* level : {"[Error]", "[Warning]", "[Exception]"})
    EXPECT_EQ(between.find(level), std::string::npos) << between;
  // The script passed the text component rather than its object, so this shows that a component
  // stands for the object it sits on. The next check does the same with a transform.
  EXPECT_EQ(line("labelled active"), "labelled active false");
  EXPECT_EQ(line("collider"), "collider false");
  // The position comes back as three separate values, and for nil each of them is nil.
  EXPECT_EQ(line("nil position"), "nil position nil nil nil");
  // The position was set to (10, 20, 30) and then its x alone to 5, so y and z must survive. The
  // angle is rounded in the script, which is why it prints as the integer 90 while the others keep
  // their decimal.
  EXPECT_EQ(line("local"), "local 5.0 20.0 30.0 2.0 3.0 4.0 90");

  // The clear names no object; the built images take no hits.
  EXPECT_EQ(apptest::occurrences(out, "Vello_KAGUImageClearSprite Can't find Image: \n"), 1) << out;
  // The new image sits on an object of the name asked for, directly under the window, whose root
  // is named as a clone of the prefab.
  EXPECT_EQ(line("added"), "added Added Objects(Clone) false");
  EXPECT_EQ(line("attached"), "attached false");
  // Clearing takes the sprite away but leaves the image type, still 1 from the call that made it
  // sliced. This is the second clear on Plain; the first ran before an image was attached and
  // accounts for the single logged message.
  EXPECT_EQ(line("cleared"), "cleared true 1");
  // Both calls were given nil in place of an object. They answer nil, and each logs its own
  // message once, as the next two checks require.
  EXPECT_EQ(line("no parent"), "no parent nil nil");
  EXPECT_EQ(apptest::occurrences(out, "parent is null stack traceback:"), 1) << out;
  EXPECT_EQ(apptest::occurrences(out, "attchGo is null"), 1) << out;

  // Without a localised font the text keeps its size.
  EXPECT_EQ(line("init without font"), "init without font nil 17");
  // The message names the object. The call asked for size 30, but the 17 set just before it is
  // still there.
  EXPECT_EQ(apptest::occurrences(out, "no font comp!!! Labelled"), 1) << out;
  // Measuring is not free of effect: the string measured stays in the component as its text, and
  // the width is the component's own preferred width. The trailing blank in the search is part of
  // the printed line.
  EXPECT_EQ(line("width "), "width true Hello there true");
  EXPECT_EQ(line("width of nothing"), "width of nothing 0.0 0.0");

  // A zero-sized button on the root's centre, its one child filling it.
  EXPECT_EQ(line("button"), "button 0.0 0.0 0.0 0.0 1 ScalePivot");
  // Anchors from (0, 0) to (1, 1) with zero offsets stretch the pivot over its parent. The last
  // value shows that the button's target graphic is not what the image lookup on the button itself
  // gives.
  EXPECT_EQ(line("pivot"), "pivot 0.0 0.0 1.0 1.0 0.0 0.0 true false");

  // "Lit" is centred 200 right and 100 below the root's centre.
  const size_t first = out.find("LUA: lights");
  // The script prints its lights four times, and the searches below go on from each hit in turn,
  // so the first has to exist.
  ASSERT_NE(first, std::string::npos) << out;
  const size_t second = out.find("LUA: lights", first + 1), third = out.find("LUA: lights", second + 1),
               fourth = out.find("LUA: lights", third + 1);
  const auto at = [&](size_t from) { return out.substr(from + 5, out.find('\n', from) - from - 5); };
  // Constructing three lights fills the array with zero vectors and publishes the count beside it.
  EXPECT_EQ(at(first), "lights (0,0,0,0) (0,0,0,0) (0,0,0,0) n=3.0");
  // A light holds x, y and the two numbers after the index, and the last argument is added to y.
  // Index 0 was called with 2, 50 and 10, giving (200, -100 + 10, 2, 50); index 2 had an offset of
  // 0. Light 1 was not named and stays zero.
  EXPECT_EQ(at(second), "lights (200,-90,2,50) (0,0,0,0) (200,-100,3,60) n=3.0");
  // The variant with reset writes light 1 and zeroes the others, including the two set a moment
  // ago.
  EXPECT_EQ(at(third), "lights (0,0,0,0) (200,-100,4,70) (0,0,0,0) n=3.0");
  // Between these two prints came index 3, index -1 and a count of -2. With three lights the valid
  // indices are 0 to 2, so all three calls are refused; the reset variant must not clear anything
  // before it refuses, nor may a negative count replace the array.
  EXPECT_EQ(at(fourth), at(third));
  EXPECT_EQ(apptest::occurrences(out, "Vello_SetLotteryPointlight index 3 is outside the 3 lights"), 1)
      << out;
  EXPECT_EQ(apptest::occurrences(out, "Vello_SetLotteryPointlightWithReset index -1 is outside the 3 lights"),
            1);
  EXPECT_EQ(apptest::occurrences(out, "Vello_ConstructVectors maxNum is negative: -2"), 1) << out;

  // Neither an unknown type nor one without a float raises into the script.
  EXPECT_EQ(line("broadcast"), "broadcast true true");
  // The script wraps both broadcasts in pcall and prints its first result, so the mistake shows up
  // as this log line and not as an error.
  EXPECT_EQ(apptest::occurrences(out, "EventBroadCast unknown event type 999"), 1) << out;
  EXPECT_EQ(apptest::occurrences(out, "EventBroadCast event type 13 carries no float"), 1) << out;
}

}  // namespace

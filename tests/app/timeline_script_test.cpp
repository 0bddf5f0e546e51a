// Timelines loaded from a script through the client binary: tracks and references bind by path, event
// clips tell their start and, run through, their end, a hold timeline ends once at its duration, a
// timeline loaded over another stops it without its end, a load cleared while it loads does nothing,
// a skeletal switch stopped inside its clip leaves, a nested timeline's owner lets go with its clip,
// and a sound clip sounds from its start to its end in the written mix.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "app/client_package.h"
#include "support/media.h"
#include "support/sound_measure.h"

namespace {

using apptest::Package;
namespace fs = std::filesystem;

/// The number printed after `label` in the first line that has it, or -1.
double number_after(const std::string& text, const std::string& label) {
  const size_t at = text.find(label);
  return at == std::string::npos ? -1 : std::stod(text.substr(at + label.size()));
}

void write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  base::write_file_atomic(file, text);
}

TEST(TimelineScript, LoadsBindPlayAndEndAsTheirClipsAndWrapModesSay) {
  Package package;
  const auto tl = package.content / "assets/Res/Timeline/Test";
  const auto other = package.content / "assets/Res/Timeline/Other";
  fs::create_directories(package.content / "assets/Res/Audio");
  base::write_file_atomic(package.content / "assets/Res/Audio/Long.wav",
                          test_support::tone(1, 48000, 440, 3, 0.5f));
  write(package.content / "assets/Res/Fx/Hero/hero.mat", R"({"shader": "Skeleton/Default"})");
  write(package.content / "assets/Res/Fx/Hero/hero.skeleton", R"({
    "material": "Assets/Res/Fx/Hero/hero.mat", "page": {"width": 4, "height": 4},
    "bones": [{"name": "root"}], "regions": [{"name": "sq", "rect": [0, 0, 4, 4]}],
    "slots": [{"name": "sq", "bone": "root", "attachment": "sq"}],
    "animations": [{"name": "enter", "duration": 0.2}, {"name": "leave", "duration": 0.2},
                   {"name": "idle", "duration": 1}]})");
  write(tl / "move.anim", R"({"curves": [{"path": "", "type": "Transform", "property": "localPosition.x",
                                          "keys": [[0, 0, 100, 100], [1, 100, 100, 100]]}]})");
  // A: hold, one second.
  write(tl / "A.playable", R"({"duration": 1, "tracks": [
    {"name": "Move", "type": "Animation", "clips": [{"start": 0, "duration": 1, "clip": "Assets/Res/Timeline/Test/move.anim"}]},
    {"name": "Show", "type": "Activation", "clips": [{"start": 0.2, "duration": 0.4}]},
    {"name": "Unbound", "type": "Activation", "clips": [{"start": 0, "duration": 1}]},
    {"name": "Cues", "clips": [
      {"start": 0.2, "duration": 0.3, "asset": {"type": "EventTriggerAsset", "fields": {"EventName": "mid"}}},
      {"start": 0.6, "duration": 0.4, "asset": {"type": "EventTriggerAsset", "fields": {"EventName": "last"}}},
      {"start": 0.5, "duration": 0.3, "asset": {"type": "SpineActionSwtichAsset", "fields": {
        "m_FromObject": {"exposed": "hero"}, "m_EnterAction": "enter", "m_LeaveAction": "leave", "m_IdleAction": "idle"}}},
      {"start": 0.2, "duration": 0.3, "asset": {"type": "SoundPlayAsset", "fields": {
        "m_Path": "ding", "m_TargetObject": {"exposed": "self"}}}},
      {"start": 0, "duration": 0.5, "asset": {"type": "PlayTimelineAsset", "fields": {
        "m_Target": {"exposed": "sub"}, "m_Path": "Assets/Res/Timeline/Test/C.asset"}}}]}]})");
  write(tl / "A.asset", R"({"type": "TimelineScriptObject", "fields": {
    "m_Playable": {"asset": "Assets/Res/Timeline/Test/A.playable"}, "m_WrapMode": 0,
    "m_ObjLst": [{"Track": "Move", "NodePath": "Card"}, {"Track": "Show", "NodePath": "Flag"},
                 {"Track": "Unbound", "NodePath": "-"}],
    "m_ExpLst": [{"Name": "hero", "NodePath": "Hero"}, {"Name": "self", "NodePath": ""},
                 {"Name": "sub", "NodePath": "Sub"}]}})");
  // B: two seconds, replaced by A inside its clips.
  write(tl / "B.playable", R"({"duration": 2, "tracks": [{"name": "Cues", "clips": [
    {"start": 0, "duration": 2, "asset": {"type": "EventTriggerAsset", "fields": {"EventName": "long"}}},
    {"start": 0, "duration": 2, "asset": {"type": "SpineActionSwtichAsset", "fields": {
      "m_FromObject": {"exposed": "hero"}, "m_EnterAction": "enter", "m_LeaveAction": "leave", "m_IdleAction": "idle"}}}]}]})");
  write(tl / "B.asset", R"({"type": "TimelineScriptObject", "fields": {
    "m_Playable": {"asset": "Assets/Res/Timeline/Test/B.playable"}, "m_WrapMode": 0,
    "m_ExpLst": [{"Name": "hero", "NodePath": "Hero"}]}})");
  // C: what the nested clip plays on Sub.
  write(tl / "C.playable", R"({"duration": 2, "tracks": [{"name": "On", "type": "Activation",
                                "clips": [{"start": 0, "duration": 2}]}]})");
  write(tl / "C.asset", R"({"type": "TimelineScriptObject", "fields": {
    "m_Playable": {"asset": "Assets/Res/Timeline/Test/C.playable"}, "m_ObjLst": [{"Track": "On", "NodePath": ""}]}})");
  // D: cleared before it arrives, from a bundle of its own.
  write(other / "D.playable", R"({"duration": 1, "tracks": [{"name": "Cues", "clips": [
    {"start": 0, "duration": 1, "asset": {"type": "EventTriggerAsset", "fields": {"EventName": "dee"}}}]}]})");
  write(other / "D.asset", R"({"type": "TimelineScriptObject", "fields": {
    "m_Playable": {"asset": "Assets/Res/Timeline/Other/D.playable"}, "m_WrapMode": 2}})");
  write(package.content / "assets/Res/UI/Prefab/TimelineTest/Stage.prefab", R"({
    "name": "Stage", "layer": "UI", "rect": {},
    "children": [{"name": "Card", "layer": "UI", "rect": {}}, {"name": "Flag", "layer": "UI", "rect": {}},
                 {"name": "Sub", "layer": "UI", "rect": {}}, {"name": "Other", "layer": "UI", "rect": {}},
                 {"name": "Hero", "layer": "UI", "rect": {},
                  "components": [{"type": "SkeletonAnimation",
                                  "fields": {"skeletonDataAsset": {"asset": "Assets/Res/Fx/Hero/hero.skeleton"}}},
                                 {"type": "MeshRenderer"}]}]})");
  package.lua(R"(
local stage
function LoadWidgetOkCallback(wnd, id) stage = wnd; wnd:SetActive(true) end

local function nested_refs()
  local n = 0
  for _, list in pairs(Host.RoviraDezeri.Engine.ResourceManager.Instance:GetReferenceDict()) do
    for _, ref in ipairs(list) do
      if tostring(ref.owner):find("PlayTimelineBehaviour_", 1, true) then n = n + 1 end
    end
  end
  return n
end

function StartUp()
  Host.UIDefine.GenerateUIData(1, "Assets/Res/UI/Prefab/TimelineTest/Stage.prefab", "", true, 0, 0, 1)
  Host.UIManager.LoadWidget(1, 1, "", 0, false, false)
  local T, S = Host.TimelineLoadManager, Host.RoviraDezeri.Engine.NewSoundManager
  local clip = "Assets/Res/Audio/Long.wav"
  Host.RoviraDezeri.Engine.SoundCacheManager.Instance:OnPlaySound(clip)
  local n = Host.LumoManager.notifyCallback
  local director, step, shown, finished = nil, 0, nil, 0
  n.TimelinePlayableEvent_OnTriggerEvent = function(name, started, owner)
    print(string.format("event %s %s %.3f on %s flag %s", name, tostring(started), director.time, owner.name,
                        tostring(stage.transform:Find("Flag").gameObject.activeSelf)))
  end
  n.NewSoundManager_PlaySound = function(name)
    print("play sound " .. name)
    S.limitSoundGroup:PlayOneShot2DSound(9, clip, 0, nil, 1)
    return 9
  end
  n.NewSoundManager_StopSound = function(handle)
    print("stop sound " .. handle)
    S.limitSoundGroup:StopSound(handle)
  end
  Host.CTickMgr.RegisterUpdateTick_lua(function()
    if not stage then return end
    step = step + 1
    local hero = stage.transform:Find("Hero").gameObject:GetComponent("SkeletonAnimation")
    if hero.AnimationName ~= shown then
      shown = hero.AnimationName
      print("hero plays " .. tostring(shown))
    end
    if step == 1 then
      T.LoadPlayableDirector("tl", stage, "Assets/Res/Timeline/Test/B.asset", function() print("B arrived") end,
        function() print("B ended") end, function()
          director = T.Vello_GetPlayableDirector(stage, "", true)
          print("B playing")
        end)
    elseif director and step < 1000 and director.time >= 0.4 and director.duration == 2 then
      step = 1000
      T.LoadPlayableDirector("tl", stage, "Assets/Res/Timeline/Test/A.asset", nil, function()
        finished = finished + 1
        print(string.format("A ended at %.3f x %.1f unbound %s nested %d", director.time,
          stage.transform:Find("Card").localPosition.x,
          tostring(director:GetGenericBinding(director:FindTrack("Unbound"))), nested_refs()))
        T.ClearTimeline(stage, false)
        print("after clear nested " .. nested_refs() .. " bound " .. tostring(director.playableAsset))
      end, nil, function() print("A cancelled B") end)
      local o = stage.transform:Find("Other").gameObject
      local inside = true
      T.LoadPlayableDirector("tl2", o, "Assets/Res/Timeline/Other/D.asset",
        function() print("D arrived" .. (inside and " inside" or "")) end, function() print("D ended") end,
        function() print("D playing") end, nil)
      T.ClearTimeline(o, false)
      inside = false
    elseif step == 1100 then
      local o = stage.transform:Find("Other").gameObject
      local d = T.Vello_GetPlayableDirector(o, "", false)
      print("other director " .. tostring(d and d.playableAsset))
      Host.Engine.Application.Quit(0)
    end
  end, 0)
end
)");
  const fs::path file = package.data / "timeline.wav";
  const auto outcome = apptest::run_client(
      "--package " + package.root.string() + " --data " + package.data.string() +
      " --headless --development --fixed-step 33 --frames 3000 --audio-file " + file.string());
  ASSERT_EQ(outcome.status, 0) << outcome.output;
  const std::string& out = outcome.output;
  // B started its clips; A over it stopped it without its end and called A's cancel once.
  EXPECT_EQ(apptest::occurrences(out, "B arrived"), 1) << out;
  EXPECT_EQ(apptest::occurrences(out, "event long true"), 1) << out;
  EXPECT_EQ(apptest::occurrences(out, "event long false"), 0) << out;
  EXPECT_EQ(apptest::occurrences(out, "B ended"), 0) << out;
  EXPECT_EQ(apptest::occurrences(out, "A cancelled B"), 1) << out;
  // Event clips tell start and end with the time, on the director's object, the flag shown by then.
  EXPECT_EQ(apptest::occurrences(out, "event mid true"), 1) << out;
  EXPECT_EQ(apptest::occurrences(out, "event mid false"), 1) << out;
  EXPECT_EQ(apptest::occurrences(out, "event last false"), 1) << out;
  EXPECT_NE(out.find("on Stage(Clone) flag true"), std::string::npos) << out;
  const double mid_on = number_after(out, "event mid true "), mid_off = number_after(out, "event mid false ");
  EXPECT_GE(mid_on, 0.2);
  EXPECT_LT(mid_on, 0.2 + 0.034);
  EXPECT_GE(mid_off, 0.5);
  EXPECT_LT(mid_off, 0.5 + 0.034);
  EXPECT_NEAR(number_after(out, "event last false "), 1.0, 1e-6) << "the last clip ends in the held frame";
  // Hold: the end comes once, in the first frame at the duration, with the card moved through its
  // curve; the unbound track stays unbound; the nested clip's owner held its timeline until cleared.
  EXPECT_EQ(apptest::occurrences(out, "A ended at 1.000 x 100.0 unbound nil nested "), 1) << out;
  EXPECT_GT(number_after(out, "unbound nil nested "), 0) << out;
  EXPECT_EQ(apptest::occurrences(out, "after clear nested 0 bound nil"), 1) << out;
  // Cleared while it loaded: nothing bound, nothing called.
  EXPECT_EQ(apptest::occurrences(out, "D arrived"), 0) << out;
  EXPECT_EQ(apptest::occurrences(out, "D playing"), 0) << out;
  EXPECT_EQ(apptest::occurrences(out, "D ended"), 0) << out;
  EXPECT_EQ(apptest::occurrences(out, "event dee"), 0) << out;
  EXPECT_NE(out.find("other director nil"), std::string::npos) << out;
  // The skeletal switch: B's stopped inside its clip leaves, then idles; A's played through does not.
  const std::regex sequence(
      "hero plays enter[^]*hero plays idle[^]*hero plays leave[^]*hero plays idle[^]*hero plays enter[^]*"
      "hero plays idle");
  EXPECT_TRUE(std::regex_search(out, sequence)) << out;
  EXPECT_EQ(apptest::occurrences(out, "hero plays leave"), 1) << out;
  // The sound clip: asked for at its start, stopped at its end, and heard for that long.
  EXPECT_EQ(apptest::occurrences(out, "play sound ding"), 1) << out;
  EXPECT_EQ(apptest::occurrences(out, "stop sound 9"), 1) << out;
  int rate = 0;
  const auto frames = test_support::read_sound_file(file.string(), &rate);
  ASSERT_EQ(rate, 48000);
  size_t first = 0;
  while (first < frames.size() / 2 && frames[2 * first] == 0) ++first;
  ASSERT_LT(first, frames.size() / 2) << "the sound plays";
  size_t last = frames.size() / 2;
  while (last > first && frames[2 * (last - 1)] == 0) --last;
  const double heard = static_cast<double>(last - first) / rate;
  EXPECT_GT(heard, 0.3 - 0.07) << "from the clip's start";
  EXPECT_LT(heard, 0.3 + 0.07) << "to its end, not the tone's three seconds";
  EXPECT_NEAR(test_support::frequency(frames, first + 1200, first + 9600), 440, 2);
}

}  // namespace

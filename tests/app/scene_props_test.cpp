// The balloon and the community cup's board as the client binary runs them from a script: the
// balloon's animator state follows the fill grade, a flight moves it to the seat and calls back once,
// an explosion hides it and calls back once; the board shows round textures and cycles its
// billboard textures at the display time.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/client_package.h"
#include "engine_render/models_gltf_writer.h"
#include "support/picture.h"

namespace {

using apptest::Package;
namespace fs = std::filesystem;

// Writes the assets that the script's scene needs: clips, a controller, textures, a mesh, a
// material and the two prefabs. The names are a contract with the script and the expected log
// lines, which recognise states and textures by name alone.
void write_table(const fs::path& content) {
  const fs::path dir = content / "assets/Res/Scene/Props";
  fs::create_directories(dir);
  // Assets refer to one another by this path, which starts with a capital "Assets", while the
  // folder on disk is written in lower case.
  const std::string at = "Assets/Res/Scene/Props/";
  base::write_file_atomic(dir / "Quad.gltf", models_test::unit_quad_gltf());
  base::write_file_atomic(dir / "Board.mat", R"({"shader": "Unlit/Texture"})");
  // All five pictures have the same size, so the file name is what tells them apart: a, b and c go
  // on the billboard, r1 and r2 on the round display.
  for (const char* name : {"a", "b", "c", "r1", "r2"})
    base::write_file_atomic(dir / (std::string(name) + ".png"), test_support::png(2, 2));
  base::write_file_atomic(dir / "idle.anim", R"({"wrapMode": "Loop", "length": 1})");
  // The second event lies at 0.5, exactly at the clip's end, so it has to fire even though no time
  // is left after it. The fly-end callback that the script counts depends on the flight being
  // completed.
  base::write_file_atomic(dir / "fly.anim", R"({"length": 0.5, "events": [
    {"time": 0.02, "functionName": "Before_Fly"}, {"time": 0.5, "functionName": "After_Fly"}]})");
  // The last event comes at 0.3, before the clip's end at 0.4. On_Boom and PlayFx_Boom share the
  // time 0.1.
  base::write_file_atomic(dir / "boom.anim", R"({"length": 0.4, "events": [
    {"time": 0.1, "functionName": "On_Boom"}, {"time": 0.1, "functionName": "PlayFx_Boom"},
    {"time": 0.3, "functionName": "After_Boom"}]})");
  base::write_file_atomic(dir / "born.anim",
                          R"({"length": 0.3, "events": [{"time": 0.02, "functionName": "Before_Born"}]})");
  nlohmann::json states = nlohmann::json::array();
  // Five grades with three states each make 15 states, and Boom and Born bring them to 17.
  for (int grade = 1; grade <= 5; ++grade) {
    const std::string g = std::to_string(grade);
    states.push_back({{"name", "StandIdle" + g}, {"clip", at + "idle.anim"}});
    // Both directions use the same clip, so only the state's name tells the script which way the
    // balloon was sent.
    states.push_back({{"name", "FlyLeft" + g}, {"clip", at + "fly.anim"}});
    states.push_back({{"name", "FlyRight" + g}, {"clip", at + "fly.anim"}});
  }
  states.push_back({{"name", "Boom"}, {"clip", at + "boom.anim"}});
  states.push_back({{"name", "Born"}, {"clip", at + "born.anim"}});
  // The controller lists parameters and states but no transitions, so setting a parameter has no
  // transition to trigger here. The script reads iPercent, bCrossPercent and bNextPlayer back to
  // see what the balloon has written into them.
  const nlohmann::json controller = {
      {"parameters",
       {{{"name", "bTargetIsLeft"}, {"type", "Bool"}},
        {{"name", "bNextPlayer"}, {"type", "Bool"}},
        {{"name", "bCrossPercent"}, {"type", "Bool"}},
        {{"name", "iPercent"}, {"type", "Int"}}}},
      {"layers", {{{"name", "Base Layer"}, {"defaultState", "StandIdle1"}, {"states", states}}}}};
  base::write_file_atomic(dir / "Balloon.controller", controller.dump());
  // Two seats, the balloon between them with its badges and effect roots, and the board.
  const char* table = R"({"name": "Table", "children": [
    {"name": "Seat1", "transform": {"position": [-5, 0, 0]}},
    {"name": "Seat2", "transform": {"position": [5, 0, 0]}},
    {"name": "Balloon",
     "components": [
       {"type": "Animator", "fields": {"runtimeAnimatorController": {"asset": "Assets/Res/Scene/Props/Balloon.controller"}}},
       {"type": "BalloonState", "fields": {
         "m_Balloon": {"ref": "Balloon/Visual"}, "m_BoomFxRoot": {"ref": "Balloon/BoomFx"},
         "m_BirthFxRoot": {"ref": "Balloon/BirthFx"},
         "m_RemainCount1": {"ref": "Balloon/Badge1"}, "m_RemainCountTxt1": {"ref": "Balloon/Badge1", "component": "Text"},
         "m_RemainCount2": {"ref": "Balloon/Badge2"}, "m_RemainCountTxt2": {"ref": "Balloon/Badge2", "component": "Text"}}}],
     "children": [{"name": "Visual"}, {"name": "BoomFx"}, {"name": "BirthFx"},
                  {"name": "Badge1", "rect": {}, "components": [{"type": "Text"}]},
                  {"name": "Badge2", "rect": {}, "components": [{"type": "Text"}]}]},
    {"name": "Board", "transform": {"position": [0, 0, 20]},
     "components": [
       {"type": "MeshFilter", "fields": {"sharedMesh": {"asset": "Assets/Res/Scene/Props/Quad.gltf", "kind": "Mesh"}}},
       {"type": "MeshRenderer", "fields": {"sharedMaterials": [{"asset": "Assets/Res/Scene/Props/Board.mat", "kind": "Material"}]}},
       {"type": "CommunityCupRoundInfoChange", "fields": {
         "billboardTextureList": [{"asset": "Assets/Res/Scene/Props/a.png", "kind": "Texture2D"},
                                  {"asset": "Assets/Res/Scene/Props/b.png", "kind": "Texture2D"},
                                  {"asset": "Assets/Res/Scene/Props/c.png", "kind": "Texture2D"}],
         "roundInfoTextureList": [{"asset": "Assets/Res/Scene/Props/r1.png", "kind": "Texture2D"},
                                  {"asset": "Assets/Res/Scene/Props/r2.png", "kind": "Texture2D"}]}}]}]})";
  // The seats stand at x -5 and 5 and the balloon starts at 0 between them, so a flight to seat 2
  // goes right and ends at 5. The balloon's fields refer to its children by path from the prefab's
  // root, and renaming a child means changing its reference too.
  base::write_file_atomic(dir / "Table.prefab", table);
  fs::create_directories(content / "assets/Res/UI/Prefab");
  base::write_file_atomic(content / "assets/Res/UI/Prefab/Empty.prefab", R"({"name": "Empty", "rect": {}})");
}

// Nothing happens until the prefab's callback has set b; from then on k counts the ticks. For k
// from 1 to 10, odd ticks reset the balloon and even ones print it: k = 3 and 4 both give index 2
// and so 0.25. The gaps leave room for the clips. At 16 ms a tick, 13 to 80 is about a second for
// a flight of 0.5 seconds, and 81 to 140 is as much for an explosion of 0.4. The billboard is
// timed by frames times 16, not by the clock, so a slow machine gives the same figures.
const char* kScript = R"(
local UI = Host.VUSK.UI.UIManager
local table_, b, ani, seats, board
local step, shown, started = 0, nil, nil
local fly_ends, booms = 0, 0
local percents = {0.2, 0.25, 0.29, 0.5, 1.0}

local function state()
  local info = ani:GetCurrentAnimatorStateInfo(0)
  for _, name in ipairs({"StandIdle", "FlyLeft", "FlyRight"}) do
    for g = 1, 5 do if info:IsName(name .. g) then return name .. g end end
  end
  for _, name in ipairs({"Boom", "Born"}) do if info:IsName(name) then return name end end
  return "?"
end
local function badges()
  local one, two = table_.transform:Find("Balloon/Badge1").gameObject, table_.transform:Find("Balloon/Badge2").gameObject
  return string.format("badge1 %s '%s' badge2 %s '%s'", tostring(one.activeSelf),
    one:GetComponent("Text").text or "", tostring(two.activeSelf), two:GetComponent("Text").text or "")
end

function StartUp()
  -- The launch hands over once two windows have loaded.
  for id = 1, 2 do
    Host.UIDefine.GenerateUIData(id, "Assets/Res/UI/Prefab/Empty.prefab", "", true, 0, 0, 0)
    Host.UIManager.LoadWidget(id, id, "", 0, false, false)
  end
  Host.CTickMgr.RegisterTick_lua(function()
    if Host.Engine.SceneObject.Find("LaunchCanvas") then return end
    if step == 0 then
      step = 1
      UI.LoadAssetPrefab("Assets/Res/Scene/Props/Table.prefab", "props", function(t)
        table_ = t
        b = t.transform:Find("Balloon").gameObject:GetComponent("BalloonState")
        ani = b.ani
        seats = {t.transform:Find("Seat1").gameObject, t.transform:Find("Seat2").gameObject}
        board = t.transform:Find("Board").gameObject:GetComponent("MeshRenderer")
      end)
      return
    end
    if not b then return end
    step = step + 1
    local k = step - 2
    if k >= 1 and k <= 2 * #percents then
      local p = percents[(k + 1) // 2]
      if k % 2 == 1 then
        b:Vello_ResetBalloon(seats, 1, p, false, 3, 1)
      else
        print(string.format("percent %.2f: %s iPercent %d %s", p, state(), ani:GetInteger("iPercent"), badges()))
      end
    elseif k == 11 then
      b:Vello_ResetBalloon(seats, 1, 0.5, true, 7, 1)
    elseif k == 12 then
      print("left: " .. badges())
      b:Vello_ResetBalloon(seats, 3, 0.5, true, 7, 1)
      -- A reset clears the callbacks: they are registered after it.
      b:Vello_ResetBalloon(seats, 2, 0.5, false, 4, 4)
      b:Vello_RegistFlyEndCb(function()
        fly_ends = fly_ends + 1
        print(string.format("fly end at x %.1f, %s", b.transform.localPosition.x, badges()))
      end)
    elseif k == 13 then
      print(string.format("flying: %s cross %s next %s %s", state(), tostring(ani:GetBool("bCrossPercent")),
        tostring(ani:GetBool("bNextPlayer")), badges()))
    elseif k == 80 then
      print("fly ends " .. fly_ends .. ", next " .. tostring(ani:GetBool("bNextPlayer")))
      b:Vello_ResetBalloon(seats, 1, 1.0, false, 0, 2)
      b:Vello_RegistBoomEndCb(function() booms = booms + 1 end)
    elseif k == 81 then
      print("exploding: " .. state())
    elseif k == 140 then
      print("booms " .. booms .. ", balloon shown " ..
        tostring(table_.transform:Find("Balloon/Visual").gameObject.activeSelf))
      UI.SceneSetRoundInfo(2)
    elseif k == 141 then
      print("round " .. board.material.mainTexture.name)
      UI.StartPlayBillboard(0.5)
      started = Host.Engine.Time.frameCount
    elseif k > 141 then
      local name = board.material.mainTexture.name
      local ms = (Host.Engine.Time.frameCount - started) * 16
      if name ~= shown then
        shown = name
        print("billboard " .. name .. " after " .. ms .. " ms")
      end
      if k == 141 + 70 then UI.StartPlayBillboard(0) end
      if ms >= 2100 then Host.Engine.Application.Quit(0) end
    end
  end, 16)
end
)";

TEST(SceneProps, TheBalloonFollowsItsGradesAndTheBillboardCycles) {
  Package package;
  write_table(package.content);
  package.lua(kScript);
  const auto outcome = package.run(" --frames 3000");
  // The script quits once the billboard has run for 2100 ms, which ends the run with status 0.
  ASSERT_EQ(outcome.status, 0) << outcome.output;
  // The share 0.29 is in the list for its rounding: in doubles 0.29 * 100 is 28.999999999999996
  // and would floor to 28. A share of 0.5 gives 50, which lies in 41 to 60 and so in grade 3. The
  // line with "2,3" comes from the reset that names seat 3 when there are two seats.
  const std::string& out = outcome.output;
  // Grades: up to 20 percent is 1, 21..40 is 2, ...; the share is floored in 32 bits (0.29 is 29).
  for (const char* line :
       {"percent 0.20: StandIdle1 iPercent 20 badge1 true '3' badge2 false ''",
        "percent 0.25: StandIdle2 iPercent 25", "percent 0.29: StandIdle2 iPercent 29",
        "percent 0.50: StandIdle3 iPercent 50", "percent 1.00: StandIdle5 iPercent 100",
        "left: badge1 false '3' badge2 true '7'", "Vello_ResetBalloon error, 2,3",
        // The seat lies right of the balloon; the first grade is crossed from 0.
        "flying: FlyRight3 cross true next true badge1 false", "fly end at x 5.0, badge1 true '4'",
        "fly ends 1, next false", "exploding: Boom", "booms 1, balloon shown false", "round r2"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  // The callback stays registered while the script resets the balloon for the explosion, and it
  // must not be heard a second time.
  EXPECT_EQ(apptest::occurrences(out, "fly end at"), 1) << out;
  // Every half second the next texture, round and round, each step starting in the frame after the
  // last one's wait (the name is read a frame after it shows); a display time of 0 changes nothing.
  std::vector<std::pair<std::string, int>> shown;
  // Collects each change of texture with its time, in the order printed. The search moves on by
  // one character after a hit, so it cannot find the same line twice.
  for (size_t at = out.find("billboard "); at != std::string::npos; at = out.find("billboard ", at + 1)) {
    // Seven characters and the terminator fill the buffer, which is why the format limits the name
    // to 7.
    char name[8] = {};
    int ms = -1;
    // A hit counts only if both the name and the time were read, so other text containing the word
    // is passed over.
    if (std::sscanf(out.c_str() + at, "billboard %7s after %d ms", name, &ms) == 2)
      shown.emplace_back(name, ms);
  }
  // Three textures shown five times over cover the wrap from c back to a. The script asks for a
  // display time of 0 some 70 ticks after the start, between the third and fourth entries, so the
  // last two also show that the cycle kept its pace.
  const std::vector<std::string> names = {"a", "b", "c", "a", "b"};
  // More entries than five are allowed, but fewer would make the indexing below run past the end.
  ASSERT_GE(shown.size(), names.size()) << out;
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(shown[i].first, names[i]) << out;
    // A texture may not come early: entry 4 is due at 4 * 500 = 2000 ms at the soonest.
    EXPECT_GE(shown[i].second, int(i) * 500) << out;
    // Each step may run over by one frame of 16 ms, and two more frames are allowed for the start
    // and the reading. Entry 4 therefore has until 4 * 516 + 32 = 2096 ms, just inside the 2100 ms
    // at which the script quits; a longer display time or another entry needs that limit raised as
    // well.
    EXPECT_LE(shown[i].second, int(i) * (500 + 16) + 32) << out;
  }
}

}  // namespace

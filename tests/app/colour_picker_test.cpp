// The colour picker as the client binary runs it: four coloured models in front of the main camera;
// a tap on the green one reaches the scripts with its name, their click call spreads its colour to
// the others one step at a time after the click clip, and the picker then removes itself. A reset
// during the spread keeps the picker with its first colours. Both end frames are photographed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/client_package.h"
#include "engine/assets/texture.h"
#include "engine_render/models_gltf_writer.h"

namespace {

using apptest::Package;
namespace fs = std::filesystem;

constexpr int kWidth = 320, kHeight = 180;
constexpr const char* kColours[] = {"Red", "Yellow", "Green", "Blue"};
constexpr float kRgb[4][3] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}};

/// The picker template: each colour root at x = -4.5, -1.5, 1.5, 4.5 holds a model with the three
/// clips, its quad "body01" and a tagged collider named after the colour. A collider that ends with
/// "_Blue" but carries no tag sits above the models.
void write_picker(const fs::path& content) {
  const fs::path dir = content / "assets/Res/Scene/Picker";
  fs::create_directories(dir);
  const std::string at = "Assets/Res/Scene/Picker/";
  base::write_file_atomic(dir / "Quad.gltf", models_test::unit_quad_gltf());
  base::write_file_atomic(dir / "born.anim", R"({"legacy": true, "length": 0.2})");
  // The click lasts 0.3 s: the spread begins then.
  base::write_file_atomic(dir / "click01.anim", R"({"legacy": true, "length": 0.3})");
  base::write_file_atomic(dir / "click02.anim", R"({"legacy": true, "length": 0.2})");
  nlohmann::json roots = nlohmann::json::array();
  for (int i = 0; i < 4; ++i) {
    const std::string colour = kColours[i];
    base::write_file_atomic(
        dir / (colour + ".mat"),
        nlohmann::json(
            {{"shader", "Unlit/Texture"},
             {"fields", {{"color", {{"r", kRgb[i][0]}, {"g", kRgb[i][1]}, {"b", kRgb[i][2]}, {"a", 1}}}}}})
            .dump());
    const nlohmann::json clips = {
        {{"asset", at + "born.anim"}}, {{"asset", at + "click01.anim"}}, {{"asset", at + "click02.anim"}}};
    roots.push_back(
        {{"name", colour + "Root"},
         {"transform", {{"position", {-4.5 + 3 * i, 0, 0}}}},
         {"children",
          {{{"name", "Model"},
            {"components", {{{"type", "Animation"}, {"fields", {{"clips", clips}}}}}},
            {"children",
             {{{"name", "body01"},
               {"transform", {{"rotation", {0, 180, 0}}, {"scale", {2, 2, 1}}}},
               {"components",
                {{{"type", "SkinnedMeshRenderer"},
                  {"fields",
                   {{"sharedMesh", {{"asset", at + "Quad.gltf"}, {"kind", "Mesh"}}},
                    {"sharedMaterials", {{{"asset", at + colour + ".mat"}, {"kind", "Material"}}}}}}}}}},
              {{"name", "Model_" + colour},
               {"components",
                {{{"type", "BoxCollider"}, {"fields", {{"size", {2, 2, 0.2}}}}},
                 {{"type", "CRenderObjectTag"}, {"fields", {{"tag", 1}}}}}}}}}}}}});
  }
  roots.push_back({{"name", "Decoy_Blue"},
                   {"transform", {{"position", {0, 3, 0}}}},
                   {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", {2, 2, 0.2}}}}}}}});
  const nlohmann::json picker = {{"name", "Picker"},
                                 {"components", {{{"type", "ChooseColorModelClick"}}}},
                                 {"children", {{{"name", "LocalTransform"}, {"children", roots}}}}};
  base::write_file_atomic(dir / "Picker.prefab", picker.dump());
  fs::create_directories(content / "assets/Res/UI/Prefab");
  base::write_file_atomic(content / "assets/Res/UI/Prefab/Empty.prefab", R"({"name": "Empty", "rect": {}})");
}

// One picker after another. The first is tapped and spreads; the second is tapped and reset at its
// first spread step, unless `kStopAfterSpread` is set: then the run ends while the first one shows
// the spread colour everywhere.
const char* kScript = R"(
local UI = Host.VUSK.UI.UIManager
local colours = {"Red", "Yellow", "Green", "Blue"}
local picker, tick, clicked, queue = nil, 0, nil, {}
local round, seen, removal = 0, {}, nil

local function body(name)
  local t = picker.transform:Find("LocalTransform/" .. name .. "Root/Model/body01")
  return t.gameObject:GetComponent("SkinnedMeshRenderer").sharedMaterial.color
end
local function green(c) return c.g > 0.9 and c.r < 0.1 and c.b < 0.1 end
-- Touch phases, one a frame: Began 0, Moved 1, Ended 3, Canceled 4.
local function touch(path, phases)
  local at = Host.CMainCamera.Main:WorldToScreenPoint(picker.transform:Find(path).position)
  for _, phase in ipairs(phases) do
    local dx = phase == 1 and 20 or 0
    queue[#queue + 1] = function() Host.Engine.Input.InjectTouch(1, phase, at.x + dx, at.y) end
  end
end
local function load()
  round = round + 1
  UI.LoadAssetPrefab("Assets/Res/Scene/Picker/Picker.prefab", "picker", function(p)
    picker = p:GetComponent("ChooseColorModelClick")
    tick = 0
  end)
end

function StartUp()
  -- The launch hands over once two windows have loaded.
  for id = 1, 2 do
    Host.UIDefine.GenerateUIData(id, "Assets/Res/UI/Prefab/Empty.prefab", "", true, 0, 0, 0)
    Host.UIManager.LoadWidget(id, id, "", 0, false, false)
  end
  local slots = Host.LumoManager.notifyCallback
  slots.InputHandler_OnTapOnObject = function(name)
    print("tap " .. name .. " in round " .. round)
    clicked = Host.Engine.Time.frameCount
    UI.PlayChooseColorModelClickAnim(picker.gameObject, 2)
    UI.PlayChooseColorModelClickAnim(picker.gameObject, 0)  -- ignored: a click waits
  end
  Host.CTickMgr.RegisterTick_lua(function()
    if Host.Engine.SceneObject.Find("LaunchCanvas") then return end
    if round == 0 then load() return end
    if not picker then return end
    tick = tick + 1
    if #queue > 0 then table.remove(queue, 1)() return end
    local green_model = "LocalTransform/GreenRoot/Model/Model_Green"
    if tick == 5 then touch("LocalTransform/Decoy_Blue", {0, 3}) return end
    -- A dragged touch that the system cancels leaves nothing behind: the next tap counts.
    if tick == 8 then touch(green_model, {0, 1, 4}) return end
    if tick == 12 then touch(green_model, {0, 3}) return end
    if not clicked then return end
    local ms = (Host.Engine.Time.frameCount - clicked) * 16
    if round == 1 then
      if bridge.isnull(picker) then
        print("removed after " .. ms .. " ms")
        picker, clicked, seen = nil, nil, {}
        load()
        return
      end
      for _, name in ipairs(colours) do
        if not seen[name] and green(body(name)) then
          seen[name] = true
          print("green " .. name .. " after " .. ms .. " ms")
        end
      end
      if kStopAfterSpread and ms >= 700 then Host.Engine.Application.Quit(0) end
    else
      if not seen.reset and green(body("Blue")) then
        seen.reset = true
        print("reset after " .. ms .. " ms")
        picker:ResetChangeColorModelEffect()
      end
      if ms >= 1600 then
        local first = true
        for i, name in ipairs(colours) do
          local c = body(name)
          print(string.format("%s is %.1f %.1f %.1f", name, c.r, c.g, c.b))
        end
        print("picker stays " .. tostring(not bridge.isnull(picker)) .. ", changing " ..
              tostring(picker.ChangingColorModel))
        Host.Engine.Application.Quit(0)
      end
    end
  end, 16)
end
)";

/// The milliseconds printed after `what`, or -1.
int ms_after(const std::string& out, const std::string& what) {
  const size_t at = out.find(what);
  return at == std::string::npos ? -1 : std::atoi(out.c_str() + at + what.size());
}

/// The pixel at a model's centre: the models sit at x = -4.5 .. 4.5 on the camera's axis, 10 ahead.
engine::Color model_pixel(const reflect::Ref<engine::Texture2D>& picture, int i) {
  const float half_width = 10.f * 0.57735f * float(kWidth) / float(kHeight);  // tan 30 deg
  const float x = (-4.5f + 3.f * float(i)) / half_width;
  return picture->GetPixel(int((x + 1) / 2 * kWidth), kHeight / 2);
}

void keep(const Package& package, const std::string& file) {
  if (const char* shots = std::getenv("VUSK_PICKER_SHOTS"))
    fs::copy_file(package.data / file, fs::path(shots) / file, fs::copy_options::overwrite_existing);
}

TEST(ColourPicker, ATapSpreadsTheGreenModelAndTheResetKeepsTheFirstColours) {
  Package package;
  write_picker(package.content);
  package.lua(kScript);
  const auto [outcome, picture] = package.photograph("picker_reset.png", kWidth, kHeight);
  ASSERT_EQ(outcome.status, 0) << outcome.output;
  const std::string& out = outcome.output;
  // Only the tagged model counts; the untagged "_Blue" collider gives nothing.
  EXPECT_EQ(apptest::occurrences(out, "tap Model_Green in round 1"), 1) << out;
  EXPECT_EQ(apptest::occurrences(out, "tap Model_Green in round 2"), 1) << out;
  EXPECT_EQ(apptest::occurrences(out, "tap "), 2) << out;
  // The click clip lasts 300 ms, one spread step 200 ms, the whole loop 1000 ms; a countdown acts in
  // the first frame after its time has run out, a frame (16 ms) or two late.
  const struct {
    const char* line;
    int expected;
  } times[] = {{"green Blue after ", 300},
               {"green Red after ", 500},
               {"green Yellow after ", 700},
               {"removed after ", 1300},
               {"reset after ", 300}};
  for (const auto& [line, expected] : times) {
    const int ms = ms_after(out, line);
    EXPECT_GE(ms, expected) << line << "\n" << out;
    EXPECT_LE(ms, expected + 48) << line << "\n" << out;
  }
  EXPECT_EQ(apptest::occurrences(out, "green Green after "), 1) << out;  // the chosen model is never changed
  for (const char* line : {"Red is 1.0 0.0 0.0", "Yellow is 1.0 1.0 0.0", "Green is 0.0 1.0 0.0",
                           "Blue is 0.0 0.0 1.0", "picker stays true, changing false"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  ASSERT_TRUE(picture) << out;
  keep(package, "picker_reset.png");
  for (int i = 0; i < 4; ++i) {
    const engine::Color c = model_pixel(picture, i);
    EXPECT_NEAR(c.r, kRgb[i][0], 0.05) << kColours[i];
    EXPECT_NEAR(c.g, kRgb[i][1], 0.05) << kColours[i];
    EXPECT_NEAR(c.b, kRgb[i][2], 0.05) << kColours[i];
  }
}

TEST(ColourPicker, TheSpreadColoursEveryModel) {
  Package package;
  write_picker(package.content);
  package.lua(std::string("kStopAfterSpread = true\n") + kScript);
  const auto [outcome, picture] = package.photograph("picker_spread.png", kWidth, kHeight);
  ASSERT_EQ(outcome.status, 0) << outcome.output;
  ASSERT_TRUE(picture) << outcome.output;
  keep(package, "picker_spread.png");
  for (int i = 0; i < 4; ++i) {
    const engine::Color c = model_pixel(picture, i);
    EXPECT_LT(c.r, 0.05) << kColours[i];
    EXPECT_GT(c.g, 0.95) << kColours[i];
    EXPECT_LT(c.b, 0.05) << kColours[i];
  }
}

}  // namespace

// The script resource API in the client binary: every kind of asset loads through the resource
// manager, asynchronously from cold bundles and then synchronously, each as its own class; a font and
// a shader loaded so are put to use, and a text set up by font name gets that font.
#include <gtest/gtest.h>

#include <string>

#include "app/client_package.h"
#include "engine/text/system_fonts.h"
#include "support/media.h"
#include "support/movie_file.h"

namespace {

using apptest::Package;
namespace fs = std::filesystem;

// Kind, path and the class the asset arrives as.
const std::string kKinds = R"(
local kinds = {
  {"AnimationClip", "Assets/Res/Kinds/Wave.anim", "AnimationClip"},
  {"AudioClip", "Assets/Res/Kinds/Tone.wav", "AudioClip"},
  {"AudioMixer", "Assets/Res/Audio/Main.mixer", "AudioMixer"},
  {"Font", "Assets/Res/Kinds/Probe.ttf", "Font"},
  {"Material", "Assets/Res/UI/Texture/Material/ModelMatAlpha.mat", "Material"},
  {"Mesh", "Assets/Res/Character/NPC/VYKCard/Model/CardActionQuad.gltf", "Mesh"},
  {"PhysicMaterial", "Assets/Res/Kinds/Bouncy.physicmaterial", "PhysicMaterial"},
  {"Prefab", "Assets/Res/Kinds/Thing.prefab", "SceneObject"},
  {"Shader", "Assets/Res/Shader/UI/Default.shader", "Shader"},
  {"Sprite", "Assets/Res/Kinds/Dot.png", "Sprite"},
  {"Texture", "Assets/Res/Kinds/Dot.png", "Texture2D"},
  {"VideoClip", "Assets/Res/Kinds/Colours.mp4", "VideoClip"},
  {"RuntimeAnimatorController", "Assets/Res/Kinds/Wave.controller", "RuntimeAnimatorController"},
  {"TextAsset", "Assets/Res/Kinds/Note.txt", "TextAsset"},
}
)";

// The counter step drives the script. Its first tick sets up a text by font name and starts the
// asynchronous loads; later ticks wait until answered reaches the 14 rows of kinds, then release
// the bundles and load the same rows synchronously. Setting step to 1000 ends that phase, so the
// next tick counts 1001, prints the font of the text made on the first tick and quits. The helper
// class keeps the word before the first colon of an asset's string form and returns "nil" for a
// missing asset, so a failed load still prints a line, but one that matches no expectation.
const std::string kScript = std::string(apptest::kShowWindowsLua) + kKinds + R"(
local R = Host.VUSK.UI.UIManager
local function class(asset)
  if asset == nil then return "nil" end
  return (tostring(asset):match("([%w_]+):")) or tostring(asset)
end

function StartUp()
  Host.UIDefine.GenerateUIData(1, "Assets/Res/UI/Prefab/Kinds/Thing.prefab", "", true, 0, 0, 1)
  Host.UIDefine.GenerateUIData(2, "Assets/Res/UI/Prefab/Kinds/Thing.prefab", "", true, 0, 0, 0)
  for id = 1, 2 do UI.LoadWidget(id, id, "", 0, false, false) end
  local step, answered, made = 0, 0
  Host.CTickMgr.RegisterTick_lua(function()
    if not wnd or find("LaunchCanvas") then return end
    step = step + 1
    if step == 1 then
      -- A text set up by font name loads that font through the font routes.
      Host.FontRouteManager.Instance:Initialize("Assets/Res/Font/Probe.ttf", "EN", "Assets/Res/Font/Probe.ttf")
      made = R.Vello_KAGUAddTextComp(wnd, "Made")
      local set = R.Vello_KAGUInitText(made.gameObject, "Probe", 30)
      print("init text " .. tostring(set == made) .. " " .. made.fontSize .. " " .. made.resizeTextMaxSize)
      for _, k in ipairs(kinds) do
        R["Vello_Load" .. k[1]](k[2], "kinds", function(asset)
          answered = answered + 1
          print("async " .. k[1] .. " " .. class(asset))
        end)
      end
    elseif step > 1 and answered == #kinds and step < 1000 then
      -- Every bundle unloads with its last reference; the synchronous loads open them again.
      R.Vello_UnLoadResourceAll("kinds")
      for _, k in ipairs(kinds) do
        print("sync " .. k[1] .. " " .. class(R["Vello_Load" .. k[1] .. "Sync"](k[2], "kinds")))
      end
      -- The font draws a label's glyphs and the shader draws a material.
      local font = R.Vello_LoadFontSync("Assets/Res/Kinds/Probe.ttf", "kinds")
      local label = wnd.transform:Find("Label").gameObject:GetComponent("Text")
      label.font = font
      print("label font " .. font.name .. " width " .. tostring(label.preferredWidth > 0))
      local shader = R.Vello_LoadShaderSync("Assets/Res/Shader/UI/Default.shader", "kinds")
      local material = Host.Engine.Material()
      material.shader = shader
      print("shader " .. shader.name .. " material " .. material.shader.name)
      step = 1000
    elseif step == 1001 then
      print("init font " .. tostring(made.font and made.font.name))
      Host.Engine.Application.Quit(0)
    end
  end, 16)
end
)";

// The mixer, the material, the mesh and the UI shader are not written here: the script asks for
// them at paths that the package's own content has to hold, so moving one of those assets breaks
// this test too.
TEST(ResourceKinds, EveryKindLoadsAsItsOwnClassAsynchronouslyAndSynchronously) {
  Package package;
  const fs::path kinds = package.content / "assets/Res/Kinds";
  fs::create_directories(kinds);
  // The face comes from the machine's installed fonts, and the assertion stops the test before the
  // result is dereferenced where the font is not installed.
  const auto face = engine::system_fonts::find("DejaVu Sans");
  ASSERT_TRUE(face) << "fonts-dejavu-core is a package of the build";
  fs::copy_file(face->path(), kinds / "Probe.ttf");
  fs::create_directories(package.content / "assets/Res/Font");
  // The second copy serves the font routes, which the script initialises with this path before it
  // asks for the font by the bare name "Probe". The copy in Kinds is the one loaded by path.
  fs::copy_file(face->path(), package.content / "assets/Res/Font/Probe.ttf");
  base::write_file_atomic(kinds / "Tone.wav", test_support::tone(1, 48000, 440, 0.2, 0.5f));
  ASSERT_TRUE(test_support::write_movie(kinds / "Colours.mp4"));
  base::write_file_atomic(
      kinds / "Wave.anim",
      R"({"curves": [{"type": "Transform", "property": "localScale.x", "keys": [[0, 1], [1, 2]]}]})");
  // The controller names its clip by asset path, so Wave.anim must be written under exactly that
  // name for the Idle state to have a clip.
  base::write_file_atomic(kinds / "Wave.controller",
                          R"({"layers": [{"name": "Base Layer", "states": [{"name": "Idle",
                              "clip": "Assets/Res/Kinds/Wave.anim"}]}]})");
  base::write_file_atomic(kinds / "Bouncy.physicmaterial", R"({"fields": {"bounciness": 0.8}})");
  base::write_file_atomic(kinds / "Note.txt", "a note");
  // One picture serves two rows of the table: Dot.png is loaded once as a Sprite and once as a
  // Texture, and the class that arrives must follow the load function rather than the file.
  fs::copy_file(fs::path(VUSK_SOURCE_DIR) / "content/base/assets/Res/UI/Texture/Head/Textures/HeadVip.png",
                kinds / "Dot.png");
  // The window's template lies in a bundle of its own, so that releasing the kinds unloads theirs.
  const std::string thing = R"({"name": "Thing", "layer": "UI", "rect": {},
    "children": [{"name": "Label", "layer": "UI", "rect": {},
                  "components": [{"type": "Text", "fields": {"m_Text": "WMW", "m_FontSize": 40}}]}]})";
  // This copy is the asset behind the Prefab row and should arrive as a SceneObject. The script's
  // window comes from the other copy, whose Label child receives the loaded font.
  base::write_file_atomic(kinds / "Thing.prefab", thing);
  fs::create_directories(package.content / "assets/Res/UI/Prefab/Kinds");
  base::write_file_atomic(package.content / "assets/Res/UI/Prefab/Kinds/Thing.prefab", thing);
  package.lua(kScript);
  const auto run = package.run(" --frames 3000");
  // The script quits with 0 on its last step. The assertion comes first because the log checks
  // below mean little after a run that failed, and the output is attached to show why.
  ASSERT_EQ(run.status, 0) << run.output;

  // These pairs repeat the first and third columns of the Lua table. A kind added there needs a
  // row here as well, otherwise it is loaded but its class is never compared.
  const std::pair<const char*, const char*> expected[] = {
      {"AnimationClip", "AnimationClip"},
      {"AudioClip", "AudioClip"},
      {"AudioMixer", "AudioMixer"},
      {"Font", "Font"},
      {"Material", "Material"},
      {"Mesh", "Mesh"},
      {"PhysicMaterial", "PhysicMaterial"},
      {"Prefab", "SceneObject"},
      {"Shader", "Shader"},
      {"Sprite", "Sprite"},
      {"Texture", "Texture2D"},
      {"VideoClip", "VideoClip"},
      {"RuntimeAnimatorController", "RuntimeAnimatorController"},
      {"TextAsset", "TextAsset"},
  };
  for (const auto& [kind, type] : expected) {
    for (const char* way : {"async ", "sync "}) {
      // For the prefab this builds "LUA: async Prefab SceneObject" and a line end. The line end
      // matters: without it a longer class name that merely begins with the expected one would
      // pass.
      const std::string line = std::string("LUA: ") + way + kind + " " + type + "\n";
      // Exactly one occurrence is required, so a load that never answers (0) fails, and so does a
      // callback that runs twice (2).
      EXPECT_EQ(apptest::occurrences(run.output, line), 1) << line << run.output;
    }
  }
  // The font answers to the name of its file, probe, and not to that of the face inside it. A
  // preferred width above zero shows that the glyphs of "WMW" were measured with it.
  EXPECT_NE(run.output.find("LUA: label font probe width true"), std::string::npos) << run.output;
  // The call returns the very text component it was given the object of, and the size 30 passed in
  // appears both as the font size and as the largest size for automatic fitting.
  EXPECT_NE(run.output.find("LUA: init text true 30 30"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("LUA: init font probe"), std::string::npos) << run.output;
  // Bundles keep paths in lower case, and a shader loaded by path is named by its path below the folder.
  EXPECT_NE(run.output.find("LUA: shader ui/default material ui/default"), std::string::npos) << run.output;
}

}  // namespace

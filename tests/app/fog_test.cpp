// The scene's fog as the client draws it: quads near, halfway and far, in the stock lit and unlit
// shaders, photographed by the client binary under each fog mode and with the fog off.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "app/client_package.h"
#include "engine/assets/texture.h"
#include "engine_render/models_gltf_writer.h"

namespace {

using apptest::Package;
namespace fs = std::filesystem;

constexpr int kWidth = 192, kHeight = 96;
constexpr float kDepths[] = {3, 20, 80};
// Rows from the bottom: Standard (lit), Unlit/Texture, Unlit/Transparent at half alpha.
constexpr const char* kMaterials[] = {"FogLit", "FogUnlit", "FogClear"};
constexpr float kAlpha[] = {1, 1, 0.5f};
const engine::Color kFog(0, 0, 1, 1);

// The camera at the origin looks down +z with a 60 degree view; each quad fills a fifth of the
// view's height in the middle of its cell: a column a depth, a row a material.
std::string scene() {
  const float t = std::tan(30.f * 3.14159265f / 180);
  const float aspect = float(kWidth) / kHeight;
  base::Json roots = base::Json::array();
  roots.push_back({{"name", "FogCamera"},
                   {"components",
                    {{{"type", "Camera"},
                      {"fields",
                       {{"fieldOfView", 60},
                        {"nearClipPlane", 0.3},
                        {"farClipPlane", 1000},
                        {"depth", 100},
                        {"cullingMask", 1 << 30},
                        {"clearFlags", 2},
                        {"backgroundColor", {{"r", 0}, {"g", 0}, {"b", 0}, {"a", 1}}}}}}}}});
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) {
      const float d = kDepths[column];
      const float u = (2 * column + 1) / 6.f, v = (2 * row + 1) / 6.f;
      const float size = 0.4f * t * d;
      const std::string material = std::string("Assets/Res/Levels/") + kMaterials[row] + ".mat";
      roots.push_back(
          {{"name", std::string(kMaterials[row]) + std::to_string(column)},
           {"layer", 30},
           {"transform",
            {{"position", {(2 * u - 1) * aspect * t * d, (2 * v - 1) * t * d, d}},
             {"rotation", {0, 180, 0}},
             {"scale", {size, size, size}}}},
           {"components",
            {{{"type", "MeshFilter"},
              {"fields", {{"sharedMesh", {{"asset", "Assets/Res/Levels/FogQuad.gltf"}, {"kind", "Mesh"}}}}}},
             {{"type", "MeshRenderer"},
              {"fields", {{"sharedMaterials", {{{"asset", material}, {"kind", "Material"}}}}}}}}}});
    }
  return base::Json{{"roots", roots}}.dump(1);
}

struct Fog {
  const char* name;
  const char* file;
  const char* lua;               ///< the settings, as the scripts write them
  float (*factor)(float depth);  ///< the share of a fragment's own colour that shows
};

const Fog kModes[] = {
    {"linear", "linear",
     "RS.fogMode = Host.Engine.FogMode.Linear RS.fogStartDistance = 5 RS.fogEndDistance = 45",
     [](float d) { return std::clamp((45 - d) / (45 - 5), 0.f, 1.f); }},
    {"exponential", "exponential", "RS.fogMode = Host.Engine.FogMode.Exponential RS.fogDensity = 0.04",
     [](float d) { return std::exp(-0.04f * d); }},
    {"squared exponential", "squared",
     "RS.fogMode = Host.Engine.FogMode.ExponentialSquared RS.fogDensity = 0.04",
     [](float d) { return std::exp(-(0.04f * d) * (0.04f * d)); }},
};

struct Shot {
  reflect::Ref<engine::Texture2D> picture;
  std::string output;
  /// The cell's middle pixel, 0..255 a channel.
  std::array<float, 3> at(int row, int column) const {
    const engine::Color c = picture->GetPixel((2 * column + 1) * kWidth / 6, (2 * row + 1) * kHeight / 6);
    return {c.r * 255, c.g * 255, c.b * 255};
  }
};

// Runs the scene with these settings (and the fog switched on or off, then `then`, a script line)
// and keeps the last frame.
Shot photograph(const std::string& settings, bool on, const std::string& file, const std::string& then = "") {
  Package package;
  fs::create_directories(package.content / "assets/Res/Levels");
  const auto write = [&](const std::string& name, const std::string& text) {
    base::write_file_atomic(package.content / "assets/Res/Levels" / name, text);
  };
  fs::create_directories(package.content / "assets/Res/UI/Prefab/FogTest");
  base::write_file_atomic(package.content / "assets/Res/UI/Prefab/FogTest/Empty.prefab",
                          R"({"name": "Empty", "rect": {}})");
  write("FogQuad.gltf", models_test::unit_quad_gltf());
  write("Fog.vello", scene());
  write("FogLit.mat", R"({"shader": "Standard", "fields": {"color": {"r": 1, "g": 0.5, "b": 0, "a": 1}}})");
  write("FogUnlit.mat",
        R"({"shader": "Unlit/Texture", "fields": {"color": {"r": 0, "g": 1, "b": 0, "a": 1}}})");
  write("FogClear.mat",
        R"({"shader": "Unlit/Transparent", "fields": {"color": {"r": 1, "g": 0, "b": 0, "a": 0.5}}})");
  package.lua("function StartUp()\n  local RS = Host.Engine.RenderSettings\n  " + settings +
              "\n  RS.fogColor = Host.Engine.Color(0, 0, 1, 1)\n  RS.fog = " + (on ? "true" : "false") +
              "\n  " + then + R"(
  -- The launch screen stays until the two login windows have loaded: empty ones here.
  for id = 1, 2 do
    Host.UIDefine.GenerateUIData(id, "Assets/Res/UI/Prefab/FogTest/Empty.prefab", "", true, 0, 0, 0)
    Host.UIManager.LoadWidget(id, id, "", 0, false, false)
  end
  Host.CLoadingMgr.LoadLevel(1, "Fog", 0, false, false)
  local drawn = 0
  Host.CTickMgr.RegisterTick_lua(function()
    local find = Host.Engine.SceneObject.Find
    if Host.CLoadingMgr.IsLoading() or not find("FogCamera") or find("LaunchCanvas") then return end
    drawn = drawn + 1
    if drawn == 3 then Host.Engine.Application.Quit(0) end
  end, 16)
end
)");
  const auto [outcome, picture] = package.photograph(file, kWidth, kHeight);
  EXPECT_EQ(outcome.status, 0) << outcome.output;
  return Shot{picture, outcome.output};
}

TEST(Fog, FarQuadsTakeTheFogColourByEachModeAndNearOnesKeepTheirOwn) {
  // With the fog off every quad shows its own colour, whatever its depth and the other settings.
  const Shot clear = photograph(kModes[0].lua, false, "clear.png");
  ASSERT_TRUE(clear.picture) << clear.output;
  const std::array<float, 3> unlit[] = {{0, 255, 0}, {127.5f, 0, 0}};  // green; red at half over black
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
      for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(clear.at(row, column)[c], clear.at(row, 0)[c], 1) << row << " " << column;
        if (row > 0) {
          EXPECT_NEAR(clear.at(row, column)[c], unlit[row - 1][c], 2) << row << " " << column;
        }
      }
  EXPECT_GT(clear.at(0, 0)[0], 100);  // the lit quad is lit, not black

  for (const Fog& mode : kModes) {
    const Shot fogged = photograph(mode.lua, true, std::string(mode.file) + ".png");
    ASSERT_TRUE(fogged.picture) << fogged.output;
    for (int row = 0; row < 3; ++row)
      for (int column = 0; column < 3; ++column) {
        const float f = mode.factor(kDepths[column]);
        const std::array<float, 3> own = clear.at(row, column), got = fogged.at(row, column);
        // A blended quad mixes toward the fog at its own alpha over the black behind it.
        const float fog[] = {kFog.r * 255 * kAlpha[row], kFog.g * 255 * kAlpha[row],
                             kFog.b * 255 * kAlpha[row]};
        for (int c = 0; c < 3; ++c)
          EXPECT_NEAR(got[c], fog[c] + (own[c] - fog[c]) * f, 3)
              << mode.name << ", " << kMaterials[row] << " at depth " << kDepths[column] << ", channel " << c;
      }
    // So the far green quad is all but the fog's blue, and the near one still green.
    EXPECT_LT(fogged.at(1, 2)[1], 15) << mode.name;
    EXPECT_GT(fogged.at(1, 2)[2], 240) << mode.name;
    EXPECT_GT(fogged.at(1, 0)[1], 200) << mode.name;
    EXPECT_LT(fogged.at(1, 0)[2], 40) << mode.name;
  }
}

TEST(Fog, TheFacadesSwitchReachesWhatIsDrawn) {
  // Switched off after the settings turned it on, the far green quad keeps its colour; switched on
  // after they left it off, it takes the fog's blue.
  const Shot off =
      photograph(kModes[0].lua, true, "switched_off.png", "Host.UIManager.Vello_SetFogStatus(false)");
  ASSERT_TRUE(off.picture) << off.output;
  EXPECT_GT(off.at(1, 2)[1], 240);
  EXPECT_LT(off.at(1, 2)[2], 15);
  const Shot on =
      photograph(kModes[0].lua, false, "switched_on.png", "Host.VUSK.UI.UIManager.Vello_SetFogStatus(true)");
  ASSERT_TRUE(on.picture) << on.output;
  EXPECT_LT(on.at(1, 2)[1], 15);
  EXPECT_GT(on.at(1, 2)[2], 240);
  EXPECT_GT(on.at(1, 0)[1], 200);  // the near one is still green
}

}  // namespace

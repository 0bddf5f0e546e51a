// A custom model view as the client binary draws it: the scripts put an orange block in the view's
// model and a window's image shows the view's texture, so the block's colour is at its centre.
#include <gtest/gtest.h>

#include <string>

#include "app/client_package.h"
#include "engine/assets/texture.h"
#include "engine_render/models_gltf_writer.h"

namespace {

using apptest::Package;
namespace fs = std::filesystem;

// Packs an orange block, a blue backdrop material and a black window, has a script show a custom
// model view in that window, and reads colours from the resulting picture. The script waits until
// the launch canvas is gone and window 1 is loaded, asks for the view's texture once, and parents
// the block under the model it is handed. It quits on the tenth counted tick, which leaves the
// block time to load and draw. The three colours tell apart the block, the rest of the view's
// image and the window around it.
constexpr int kWidth = 320, kHeight = 180;

TEST(ModelViewShot, TheCustomModelsColourIsAtTheCentreOfItsImage) {
  Package package;
  const fs::path dir = package.content / "assets/Res/UI/Prefab/ViewShot";
  fs::create_directories(dir);
  base::write_file_atomic(dir / "Quad.gltf", models_test::unit_quad_gltf());
  base::write_file_atomic(
      dir / "Block.mat",
      R"({"shader": "Unlit/Texture", "fields": {"color": {"r": 1, "g": 0.5, "b": 0, "a": 1}}})");
  // The prefab names its mesh and material under Assets/, while the files are written under the
  // package's assets/ folder. A change of folder has to be made in both, and in the script's
  // paths.
  base::write_file_atomic(dir / "Block.prefab", R"({"name": "Block", "layer": "Default",
    "components": [
      {"type": "MeshFilter", "fields": {"sharedMesh": {"asset": "Assets/Res/UI/Prefab/ViewShot/Quad.gltf", "kind": "Mesh"}}},
      {"type": "MeshRenderer", "fields": {"sharedMaterials": [{"asset": "Assets/Res/UI/Prefab/ViewShot/Block.mat", "kind": "Material"}]}}]})");
  // Pure blue shares no channel with the block's orange, so a pixel of one cannot pass for the
  // other.
  base::write_file_atomic(
      dir / "Backdrop.mat",
      R"({"shader": "Unlit/Texture", "fields": {"color": {"r": 0, "g": 0, "b": 1, "a": 1}}})");
  base::write_file_atomic(dir / "Empty.prefab", R"({"name": "Empty", "rect": {}})");
  // A window with the view's image over the middle half of the screen, and the backdrop's image.
  base::write_file_atomic(dir / "Shot.prefab", R"({"name": "Shot", "layer": "UI",
    "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    "components": [{"type": "Canvas", "fields": {"m_OverrideSorting": true, "m_SortingOrder": 20000}},
                   {"type": "Image", "fields": {"m_Color": {"r": 0, "g": 0, "b": 0, "a": 1}}}],
    "children": [
      {"name": "Backdrop", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [1, 1]},
       "components": [{"type": "Image", "fields": {
         "m_Material": {"asset": "Assets/Res/UI/Prefab/ViewShot/Backdrop.mat", "kind": "Material"}}}]},
      {"name": "Target", "rect": {"anchorMin": [0.25, 0.25], "anchorMax": [0.75, 0.75], "sizeDelta": [0, 0]},
       "components": [{"type": "Image"}]}]})");
  package.lua(R"(
function StartUp()
  local UI = Host.VUSK.UI.UIManager
  Host.UIDefine.GenerateUIData(1, "Assets/Res/UI/Prefab/ViewShot/Shot.prefab", "", true, 0, 0, 0)
  Host.UIDefine.GenerateUIData(2, "Assets/Res/UI/Prefab/ViewShot/Empty.prefab", "", true, 0, 0, 0)
  for id = 1, 2 do UI.LoadWidget(id, id, "", 0, false, false) end
  local started, drawn = false, 0
  Host.CTickMgr.RegisterTick_lua(function()
    if Host.Engine.SceneObject.Find("LaunchCanvas") or not UI.IsLoaded(1) then return end
    if not started then
      started = true
      local _, wnd = UI.instance:IsLoaded(1)
      UI.SetVisible_s(1, true)
      local target = wnd.transform:Find("Target").gameObject:GetComponent("Image")
      local backdrop = wnd.transform:Find("Backdrop").gameObject:GetComponent("Image")
      UI.Vello_KAGUCreateCustomModelTexture(0, "shot", backdrop, target, function(_, model, _)
        UI.LoadAssetPrefab("Assets/Res/UI/Prefab/ViewShot/Block.prefab", "shot", function(block)
          block.transform:SetParent(model.transform, false)
          block.transform.localPosition = Host.Engine.Vector3(0, 0, 100)
          block.transform.localEulerAngles = Host.Engine.Vector3(0, 180, 0)
          block.transform.localScale = Host.Engine.Vector3(20, 20, 20)
        end)
      end, {}, {})
    end
    drawn = drawn + 1
    if drawn == 10 then Host.Engine.Application.Quit(0) end
  end, 16)
end
)");
  const auto [outcome, picture] = package.photograph("view.png", kWidth, kHeight);
  ASSERT_EQ(outcome.status, 0) << outcome.output;
  // The picture is dereferenced from here on, so a missing one has to end the test.
  ASSERT_TRUE(picture) << outcome.output;
  // Target's anchors run from 0.25 to 0.75, so its image covers x 80 to 240 and y 45 to 135 of the
  // picture; the centre is pixel (160, 90).
  const engine::Color centre = picture->GetPixel(kWidth / 2, kHeight / 2);
  EXPECT_NEAR(centre.r, 1, 0.02) << outcome.output;
  // A gamma curve leaves 0 and 1 in place, so this middle value is the one that shows a colour
  // converted on its way.
  EXPECT_NEAR(centre.g, 0.5, 0.02);
  EXPECT_NEAR(centre.b, 0, 0.02);
  // Inside the image beside the block: the blue backdrop; outside it: the window's black.
  const engine::Color beside = picture->GetPixel(kWidth / 2 + kWidth / 5, kHeight / 2);
  // The pixel is at x 160 + 64 = 224, still 16 short of the image's right edge at 240.
  EXPECT_GT(beside.b, 0.9);
  // A corner pixel is outside the image whichever end the rows are counted from.
  const engine::Color outside = picture->GetPixel(5, 5);
  EXPECT_LT(outside.r + outside.g + outside.b, 0.05);
}

}  // namespace

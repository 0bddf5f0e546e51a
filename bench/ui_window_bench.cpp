// Opening and closing a window whose template is already loaded: 300 objects created under the UI
// root, stretched, hidden and handed to a script callback, then destroyed and released.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/canvas/canvas.h"
#include "engine/scene/world.h"
#include "engine/storage/folders.h"
#include "launch/patch_mgr.h"
#include "package_builder.h"
#include "resource/resource_manager.h"
#include "ui/facade/ui_manager.h"

namespace {

using RoviraDezeri::Engine::ResourceManager;
using VUSK::UI::UIManager;

/// A canvas root with 299 descendants: 99 rows of an image with an icon and a label, three deep.
std::string window_of_300() {
  std::string rows;
  for (int i = 0; i < 99; ++i) {
    if (i > 0) rows += ",";
    rows += R"({"name": "Row)" + std::to_string(i) + R"(", "rect": {"sizeDelta": [200, 40]},
      "components": [{"type": "Image"}],
      "children": [{"name": "Icon", "rect": {}, "components": [{"type": "Image"}]},
                   {"name": "Label", "rect": {}, "components": [{"type": "Text", "fields": {"m_Text": "row"}}]}]})";
  }
  return R"({"name": "Bench", "rect": {}, "components": [{"type": "Canvas", "fields": {"m_OverrideSorting": true}}],
    "children": [{"name": "List", "rect": {}, "children": [)" +
         rows + R"(]}, {"name": "Footer", "rect": {}}]})";
}

void OpenAndCloseLoadedWindow(benchmark::State& state) {
  const auto root = std::filesystem::temp_directory_path() / "vusk-ui-window-bench";
  std::filesystem::remove_all(root);
  const auto file = root / "content" / "assets/Res/UI/Prefab/Bench.prefab";
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << window_of_300();  // scratch input: no need to be durable
  pack::build_package({root / "content"}, root / "package", std::nullopt);
  engine::Folders::current().set_packaged(root / "package");
  VUSK::Engine::PatchMgr::Inst().InitializeResourceManager();

  engine::World world;
  auto object = world.create_object("UIManager");
  object->transform().upgrade();
  object->AddComponent<engine::Canvas>();
  auto common = engine::SceneObject::Create("CommonUIRoot");
  common->transform().SetParent(&object->transform(), false);
  auto ui = object->AddComponent<UIManager>();
  ui->CommonUIRoot = reflect::Ref<engine::RectTransform>(&common->transform().upgrade());
  VUSK::UI::UIDefine::GenerateUIData(1, "Assets/Res/UI/Prefab/Bench.prefab", "", true, 0, 0, 1);

  // The first open loads the template; a second owner keeps it loaded between rounds.
  auto& resources = ResourceManager::Instance();
  bool loaded = false;
  resources.GetAsset<engine::SceneObject>("Assets/Res/UI/Prefab/Bench.prefab", "keep")
      ->Then([&loaded](const reflect::Ref<engine::SceneObject>&) { loaded = true; });
  while (!loaded) world.frame(0.016);

  for (auto _ : state) {
    UIManager::LoadWidget(1, 1, "bench", 0, false, false);
    if (!UIManager::IsLoaded(1)) state.SkipWithError("the window did not open at once");
    UIManager::UnloadWidget(1, "bench owner");
    world.frame(0.016);  // destruction happens at the end of the frame
  }
  resources.DestroyOrCancelAllAsset("keep");
}

}  // namespace

BENCHMARK(OpenAndCloseLoadedWindow)->Unit(benchmark::kMillisecond);

// A get and release of a loaded asset through the resource manager, with few and with many assets
// loaded: the cost must not grow with the number loaded.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/text_asset.h"
#include "engine/scene/world.h"
#include "engine/storage/folders.h"
#include "launch/patch_mgr.h"
#include "package_builder.h"
#include "resource/resource_manager.h"

namespace {

using RoviraDezeri::Engine::ResourceManager;

constexpr int kPerBundle = 100;

/// Packs `count` small assets, a hundred to a bundle, and loads them all for one owner.
std::vector<std::string> load_assets(int count) {
  const auto root = std::filesystem::temp_directory_path() / ("vusk-resource-bench-" + std::to_string(count));
  std::filesystem::remove_all(root);
  std::vector<std::string> paths;
  for (int i = 0; i < count; ++i) {
    const std::string path =
        "assets/Res/B" + std::to_string(i / kPerBundle) + "/a" + std::to_string(i) + ".bytes";
    const auto file = root / "content" / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << 'x';  // scratch input: no need to be durable
    paths.push_back(path);
  }
  pack::build_package({root / "content"}, root / "package", std::nullopt);
  engine::Folders::current().set_packaged(root / "package");
  VUSK::Engine::PatchMgr::Inst().InitializeResourceManager();

  auto& resources = ResourceManager::Instance();
  int loaded = 0;
  for (const auto& path : paths)
    resources.GetAsset<engine::TextAsset>(path, "bench")
        ->Then([&loaded](const reflect::Ref<engine::TextAsset>&) { ++loaded; });
  engine::World world;
  while (loaded < count) world.frame(0.016);
  return paths;
}

/// Gets and releases `hot` of the loaded assets, spread evenly over all of them: with the same
/// number touched, only the amount loaded differs.
void GetLoadedAsset(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const auto hot = static_cast<size_t>(state.range(1));
  const auto paths = load_assets(count);
  std::vector<std::string> touched;
  for (size_t i = 0; i < hot; ++i) touched.push_back(paths[i * paths.size() / hot]);
  auto& resources = ResourceManager::Instance();
  size_t next = 0;
  for (auto _ : state) {
    const std::string& path = touched[next];
    auto promise = resources.GetAsset<engine::TextAsset>(path, "hot");
    benchmark::DoNotOptimize(promise);
    resources.DestroyOrCancelAsset(path, "hot");
    next = (next + 1) % touched.size();
  }
  resources.DestroyOrCancelAllAsset("bench");
}

}  // namespace

// 64 assets touched of 100 and of 10,000; then every one of the 10,000, where memory, not the
// cache's structure, sets the cost.
BENCHMARK(GetLoadedAsset)->Args({100, 64})->Args({10000, 64})->Args({10000, 10000});

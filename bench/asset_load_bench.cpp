// Loading while frames run: 200 bundles of one 1024x1024 PNG picture each, packed by the real packer,
// are opened and their pictures loaded as textures, asynchronously on the default background
// workers, while the engine runs frames at 60 a second. Reported: the longest and the mean time a
// frame spent on the main thread (the target: no frame over 8 ms), the longest in the thread's own
// CPU time, and the frames and seconds the loading took.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <thread>

#include "base/file.h"
#include "base/text.h"
#include "engine/assets/asset_bundle.h"
#include "engine/assets/texture.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "package_builder.h"
#include "png_picture.h"

namespace {

namespace fs = std::filesystem;
using reflect::Ref;

constexpr int kBundles = 200;
constexpr int32_t kPictureSize = 1024;
constexpr double kFrameSeconds = 1.0 / 60;

struct Picture {
  std::string bundle_file;
  std::string asset;
};

struct Loads {
  std::vector<Ref<engine::Texture2D>> textures;
  int failed = 0;
};

// The load loop under test: it starts every load, and the frames that follow finish them. The
// client's resource manager will drive the same loads; its loop takes this function's place.
using LoadLoop = void (*)(const std::vector<Picture>& pictures, engine::StepRunner& runner, Loads& loads);

engine::Step open_and_load(Picture picture, engine::StepRunner* runner, Loads& loads) {
  auto open = engine::AssetBundle::LoadFromFileAsync(picture.bundle_file, runner);
  const engine::WaitUntil opened = open->wait();
  co_await opened;
  if (!open->assetBundle) {
    ++loads.failed;
    co_return;
  }
  auto request =
      open->assetBundle->LoadAssetAsync(picture.asset, reflect::type_of<engine::Texture2D>(), runner);
  const engine::WaitUntil loaded = request->wait();
  co_await loaded;
  if (auto texture = request->asset.as<engine::Texture2D>()) {
    loads.textures.push_back(texture);
  } else {
    ++loads.failed;
  }
}

void load_each_directly(const std::vector<Picture>& pictures, engine::StepRunner& runner, Loads& loads) {
  for (const Picture& picture : pictures) runner.start(open_and_load(picture, &runner, loads));
}

// The package, packed once per process into a temporary folder.
class Package {
 public:
  Package() {
    std::string pattern = (fs::temp_directory_path() / "vusk-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    root_ = pattern;
    const fs::path source = root_ / "source";
    std::vector<fs::path> files;
    for (int i = 0; i < kBundles; ++i) {
      const std::string folder = "Res/Bench/Pictures" + std::to_string(i);
      files.push_back(source / "assets" / folder / "Picture.png");
      base::create_folders(files.back().parent_path());
      pictures_.push_back(
          {(root_ / "package/assetbundles" / base::ascii_lower("assets/" + folder)).string() + ".assetbundle",
           "Assets/" + folder + "/Picture.png"});
    }
    // Encoding the pictures is the slow part of setting up: a thread per core.
    std::atomic<size_t> next{0};
    std::vector<std::thread> encoders;
    for (unsigned t = 0; t < std::max(1u, std::thread::hardware_concurrency()); ++t)
      encoders.emplace_back([&] {
        for (size_t i; (i = next++) < files.size();) {
          const base::Bytes png = bench::png_picture(kPictureSize, static_cast<uint32_t>(i));
          base::write_file_atomic(files[i], base::ByteView(png));
        }
      });
    for (auto& encoder : encoders) encoder.join();
    pack::build_package({source}, root_ / "package", "1.0.0");
  }
  ~Package() { base::remove_tree(root_); }
  const std::vector<Picture>& pictures() const { return pictures_; }

 private:
  fs::path root_;
  std::vector<Picture> pictures_;
};

double thread_seconds() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void run(benchmark::State& state, LoadLoop loop) {
  static const Package package;
  engine::ManualClock clock;
  engine::Time time{clock};
  engine::Current<engine::Time>::Scope scope{time};
  engine::World world;
  engine::StepRunner runner{{}, &time};
  double longest = 0, longest_cpu = 0, total = 0, seconds = 0;
  int frames = 0, loaded = 0;
  for (auto _ : state) {
    Loads loads;
    const auto start = std::chrono::steady_clock::now();
    auto next = start;
    // One frame, timed on the main thread both by the clock on the wall and by the thread's own CPU
    // time, which leaves out the time other threads held the core.
    const auto frame = [&](bool start_loads) {
      const auto begin = std::chrono::steady_clock::now();
      const double cpu_begin = thread_seconds();
      clock.advance(kFrameSeconds);
      world.frame(kFrameSeconds);
      if (start_loads) loop(package.pictures(), runner, loads);
      runner.advance(engine::FrameMoment::Update);
      runner.advance(engine::FrameMoment::EndOfFrame);
      const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
      longest = std::max(longest, spent);
      longest_cpu = std::max(longest_cpu, thread_seconds() - cpu_begin);
      total += spent;
      ++frames;
      next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
          std::chrono::duration<double>(kFrameSeconds));
      std::this_thread::sleep_until(next);
    };
    frame(true);
    while (loads.textures.size() + static_cast<size_t>(loads.failed) < package.pictures().size())
      frame(false);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    loaded += static_cast<int>(loads.textures.size());
    state.PauseTiming();
    for (auto& bundle : engine::AssetBundle::GetAllLoadedAssetBundles()) bundle->Unload(true);
    state.ResumeTiming();
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["longest_frame_ms"] = longest * 1000;
  state.counters["longest_frame_cpu_ms"] = longest_cpu * 1000;
  state.counters["mean_frame_ms"] = frames ? total / frames * 1000 : 0;
  state.counters["frames"] = frames / runs;
  state.counters["load_seconds"] = seconds / runs;
  state.counters["pictures"] = loaded / runs;
}

void BM_LoadPicturesWhileFramesRun(benchmark::State& state) { run(state, &load_each_directly); }

}  // namespace

BENCHMARK(BM_LoadPicturesWhileFramesRun)->Iterations(3)->Unit(benchmark::kMillisecond);

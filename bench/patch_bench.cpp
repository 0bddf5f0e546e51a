// A 256 MB content patch over loopback, beside a bare fetch, hash and write of the same packages:
// the run may cost at most twice the bare work, and its memory must stay within two packages.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "base/digest.h"
#include "base/file.h"
#include "device/desktop/desktop.h"
#include "engine/app/application.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/storage/folders.h"
#include "engine/web/web_request.h"
#include "host/settings/settings.h"
#include "launch/patch_mgr.h"
#include "package_builder.h"
#include "site_publisher.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using VUSK::Engine::EnumPatchResult;
using VUSK::Engine::EnumPatchStatus;
using VUSK::Engine::PatchMgr;

constexpr int kFiles = 64;
constexpr size_t kFileBytes = 4u << 20;      // 64 x 4 MB = 256 MB of changed content
constexpr int32_t kPackageBytes = 32 << 20;  // packages close at 32 MB

// Kilobytes of the process's resident set: now, or its peak since the last reset.
int64_t resident_kb(const char* field) {
  // The field is matched as a line's start, colon included: from "VmRSS:   51200 kB" the number
  // read is 51200, as stoll skips the blanks and stops at the unit. -1 means no such line, or no
  // such file.
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::stoll(line.substr(std::strlen(field)));
  return -1;
}
// Writing 5 here makes Linux set the peak, VmHWM, back to the present resident size. The stream is
// a temporary, so it is flushed and closed by the end of the statement.
void reset_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// A fixed seed gives the same content in every run, and random words hardly compress, so the
// packages keep their size. bytes must be a multiple of 4, as 16 and kFileBytes are, because the
// buffer holds bytes / 4 whole words.
void write_random(const fs::path& file, size_t bytes, uint32_t seed) {
  fs::create_directories(file.parent_path());
  std::mt19937 random(seed);
  std::vector<uint32_t> words(bytes / 4);
  for (auto& word : words) word = random();
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(words.data()), std::streamsize(bytes));
}

// The shipped package, its site, and a patch that changes every one of its files; served on loopback.
struct Site {
  fs::path root = fs::temp_directory_path() / "vusk-patch-bench";
  httplib::Server server;
  int port = 0;
  std::thread thread;
  std::vector<fs::path> packages;

  Site() {
    // Clears what an interrupted run may have left, so that old packages are not picked up below.
    fs::remove_all(root);
    engine::Folders::current().use_data_root(root / "data");
    engine::Folders::current().create();
    device::install_desktop_plugins();  // the run's events reach the device layer
    engine::Application::current().version = "1.0.1";
    // The shipped files are only 16 bytes each. The patch has files of the same names but with
    // seeds from 1000 up and 4 MB of content, so each one differs.
    for (int i = 0; i < kFiles; ++i)
      write_random(root / "src1/package/assetbundles/data" / ("f" + std::to_string(i) + ".bin"), 16, i);
    pack::build_package({root / "src1"}, root / "v1", "1.0.1");
    engine::Folders::current().set_packaged(root / "v1");
    pack::PublishOptions options;
    options.limits = {1, 1 << 20, kPackageBytes, 1 << 20, kPackageBytes};
    pack::publish_release(root / "v1", root / "site", 1, options);
    for (int i = 0; i < kFiles; ++i)
      write_random(root / "src2/package/assetbundles/data" / ("f" + std::to_string(i) + ".bin"), kFileBytes,
                   1000 + i);
    pack::build_package({root / "src2"}, root / "v2", "1.0.1");
    pack::publish_patch(root / "v2", root / "site", options);
    // From here on only the published site is read, so the large sources and the built package
    // need not stay on disk.
    fs::remove_all(root / "src2");
    fs::remove_all(root / "v2");
    for (const auto& item : fs::directory_iterator(root / "site/1p1/android"))
      if (item.path().filename().string().find(".package") != std::string::npos)
        packages.push_back(item.path());
    // Directory order is unspecified; sorting makes the bare benchmark fetch in the same order
    // each time.
    std::sort(packages.begin(), packages.end());
    server.set_mount_point("/", (root / "site").string());
    // Bound on this thread before the server thread starts, because the port is needed for the
    // addresses put into the settings below.
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    const std::string base = "http://127.0.0.1:" + std::to_string(port) + "/";
    Settings::current().load_text(R"({"patch": {"version_url": ")" + base + R"(version.txt", "base_url": ")" +
                                  base + R"("}})");
  }
  ~Site() {
    // stop makes listen_after_bind return; without it the join would wait for ever. The files go
    // last, once nothing serves them.
    server.stop();
    thread.join();
    fs::remove_all(root);
  }
  // The costly setup runs once, at the first call, and is shared by both benchmarks until the
  // process ends.
  static Site& get() {
    static Site site;
    return site;
  }
  std::string url(const fs::path& file) const {
    return "http://127.0.0.1:" + std::to_string(port) + "/" +
           fs::relative(file, root / "site").generic_string();
  }
};

void BM_PatchRun256MB(benchmark::State& state) {
  Site& site = Site::get();
  PatchMgr& patches = PatchMgr::Inst();
  engine::World world;
  auto host = world.create_object("Launch")->AddComponent<engine::Component>();
  int64_t over_baseline_kb = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The patch of the iteration before is deleted first, so that the resource manager starts
    // again from the shipped content and everything is downloaded anew.
    fs::remove_all(patches.get_PatchPath());
    patches.InitializeResourceManager();
    const int64_t baseline = resident_kb("VmRSS:");
    // Without the reset the peak would still include building the site. The server runs in this
    // same process, so its memory is part of the measured growth too.
    reset_peak();
    state.ResumeTiming();
    auto step = host->StartCoroutine(patches.StartUp(host.get()));
    // The coroutine moves on only as the world's frames run. At the confirm status the run waits
    // for an answer, which this loop gives in the player's place.
    while (!step->done()) {
      if (patches.get_Status() == EnumPatchStatus::ConfirmDownloadPatch) patches.ConfirmDownloadPatch();
      world.frame(0.016f);
    }
    state.PauseTiming();
    // Overwritten each time, so the counter reports the last iteration. It is read while the timer
    // is paused.
    over_baseline_kb = resident_kb("VmHWM:") - baseline;
    if (patches.get_Result() != EnumPatchResult::Succeeded) state.SkipWithError("the patch run failed");
    state.ResumeTiming();
  }
  state.counters["peak_rss_over_start_MB"] = static_cast<double>(over_baseline_kb) / 1024.0;
  state.counters["package_MB"] = kPackageBytes / double(1 << 20);
  state.SetBytesProcessed(state.iterations() * int64_t{kFiles} * int64_t(kFileBytes));
  (void)site;
}

// The same packages fetched through the same requests, each hashed whole and written to one file.
void BM_FetchHashWriteSameBytes(benchmark::State& state) {
  Site& site = Site::get();
  engine::World world;
  const fs::path out = site.root / "bare";
  int64_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (const fs::path& package : site.packages) {
      auto request = engine::WebRequest::Get(site.url(package));
      request->SendWebRequest();
      while (!request->isDone()) world.frame(0.016f);
      // The body is taken into its own variable before Dispose, since it is still hashed and
      // written afterwards.
      const base::Bytes body = request->data();
      request->Dispose();
      // Nothing else uses the digest, so without this the compiler could drop the hashing.
      benchmark::DoNotOptimize(base::digest(base::DigestKind::Md5, base::ByteView(body)));
      base::write_file_atomic(out, base::ByteView(body));
      bytes += static_cast<int64_t>(body.size());
    }
  }
  // bytes starts from zero in each iteration and so holds one pass over the packages, hence the
  // multiplication.
  state.SetBytesProcessed(state.iterations() * bytes);
  fs::remove(out);
}

}  // namespace

// Registered first, so it runs first and builds the shared site, before its timed loop begins.
BENCHMARK(BM_FetchHashWriteSameBytes)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PatchRun256MB)->Unit(benchmark::kMillisecond)->Iterations(2);

// The content patch run against a real site on loopback, published by vusk-pack's own code: the
// fetch, the checks, the writes, the re-pointed bundle cache, and what the device holds after a run
// that was stopped or fed bad packages.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>

#include "base/file.h"
#include "base/text.h"
#include "base/zip.h"
#include "engine/app/application.h"
#include "engine/assets/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/storage/folders.h"
#include "host/lua/lumo_manager.h"
#include "host/settings/settings.h"
#include "launch/patch/package_layout.h"
#include "launch/patch_mgr.h"
#include "package_builder.h"
#include "platform/sdk/hub_sdk_manager.h"
#include "resource/resource_manager.h"
#include "script/state.h"
#include "site_publisher.h"
#include "support/http_server.h"
#include "support/picture.h"

namespace {

namespace fs = std::filesystem;
using namespace VUSK::Engine;

// Not a std::exception, so nothing in the run can catch it: the process stops where it is thrown.
struct Killed {};

constexpr const char* kScript = "assets/res/syncload/vusklua.assetbundle";
constexpr const char* kCode = "package/assetbundles/assets/res/code.bytes.assetbundle";
constexpr const char* kAdded = "package/assetbundles/extra/added.bin";  // in no shipped package

std::vector<std::string> events() {
  std::vector<std::string> names;
  for (const std::string& report : HubSdkManager::CacheQMTRList) {
    const size_t at = report.find("client_app_");
    if (at != std::string::npos) names.push_back(report.substr(at, report.find('"', at) - at));
  }
  return names;
}

size_t count(const std::vector<std::string>& names, const std::string& name) {
  return static_cast<size_t>(std::count(names.begin(), names.end(), name));
}

// The files below a folder by their lower-case relative names.
std::map<std::string, std::string> files_below(const fs::path& root) {
  std::map<std::string, std::string> files;
  if (!fs::is_directory(root)) return files;
  for (const auto& item : fs::recursive_directory_iterator(root))
    if (item.is_regular_file())
      files[base::ascii_lower(fs::relative(item.path(), root).generic_string())] =
          base::read_file_text(item.path());
  return files;
}

struct PatchRun : ::testing::Test {
  PatchMgr& patches = PatchMgr::Inst();
  const fs::path root = fs::path(engine::Folders::current().persistent()) / "patchrun";
  const fs::path site = root / "site";
  const fs::path patch_folder = patches.get_PatchPath();
  const std::string previous_packaged = engine::Folders::current().packaged();
  const std::string previous_version = engine::Application::current().version;
  test_support::HttpServer server;
  engine::World world;
  reflect::Ref<engine::Component> host = world.create_object("Launch")->AddComponent<engine::Component>();
  pack::PublishOptions options;
  bool asked = false;              // the run waited for the confirmation
  std::function<void()> on_asked;  // runs while the run waits for it

  PatchRun() {
    engine::Application::current().version = "1.2.3";  // engine version 20003
    options.limits = {1, 2, 3000, 100, 1 << 20};
    base::remove_tree(root);
    base::remove_tree(patch_folder);
    base::remove_tree(patches.get_PatchStagingPath());
    Settings::current().load_text(R"({"patch": {"version_url": ")" + server.url("/version.txt") +
                                  R"(", "backup_version_url": ")" + server.url("/backup/version.txt") +
                                  R"(", "base_url": ")" + server.url("/") + R"(", "backup_base_url": ")" +
                                  server.url("/backup/") +
                                  R"("}, "web": {"timestamp_exempt_prefixes": []}})");
    // The shipped package, published as the site's release.
    write_v1(root / "src1");
    pack::build_package({root / "src1"}, root / "v1", "1.2.3");
    engine::Folders::current().set_packaged(root / "v1");
    patches.InitializeResourceManager();
    pack::publish_release(root / "v1", site, 20003, options);
    server.routes().set_mount_point("/", site.string());
    HubSdkManager::CacheQMTRList.clear();
  }
  ~PatchRun() override {
    PatchMgr::FileChangeSeam = {};
    // Nothing of this client stays open for the next test: its assets, bundles and route.
    auto& resources = RoviraDezeri::Engine::ResourceManager::Instance();
    for (const char* owner : {"patchrun", "patchrun2", "route"}) resources.DestroyOrCancelAllAsset(owner);
    for (auto* held : {&patches.manifestBundle, &patches.routeAssetBundle}) {
      if (*held) (*held)->Unload(true);
      *held = {};
    }
    patches.m_PatchedDict.clear();
    Common::LumoManager::set_LuaZipArchive(std::nullopt);
    base::remove_tree(patch_folder);
    base::remove_tree(patches.get_PatchStagingPath());
    engine::Folders::current().set_packaged(previous_packaged);
    engine::Application::current().version = previous_version;
    Settings::current().load_text("{}");
    base::remove_tree(root);
  }

  static void put(const fs::path& file, const std::string& text) {
    base::create_folders(file.parent_path());
    base::write_file_atomic(file, std::string_view(text));
  }
  static void write_v1(const fs::path& src) {
    put(src / "lua/main.lua", "made_by = 'package'");
    put(src / "assets/Res/UI/Pic.png", test_support::png(3, 1));
    put(src / "assets/Res/UI/Kept.txt", "kept");
    put(src / "assets/Res/UI/Gone.txt", "gone");
    put(src / kCode, "code one");
  }
  // The next content: a new script, picture and code bundle, a new file, one file gone.
  void publish_v2() {
    const fs::path src = root / "src2";
    write_v1(src);
    put(src / "lua/main.lua", "made_by = 'patch'");
    put(src / "assets/Res/UI/Pic.png", test_support::png(7, 1));
    put(src / "assets/Res/UI/New.txt", std::string(2500, 'n'));
    put(src / kCode, "code two");
    put(src / kAdded, "added");
    fs::remove(src / "assets/Res/UI/Gone.txt");
    pack::build_package({src}, root / "v2", "1.2.3");
    pack::publish_patch(root / "v2", site, options);
  }

  reflect::Ref<engine::StepHandle> run(bool confirm = true) {
    asked = false;
    auto step = host->StartCoroutine(patches.StartUp(host.get()));
    for (int i = 0; i < 400000 && !step->done(); ++i) {
      if (patches.get_Status() == EnumPatchStatus::ConfirmDownloadPatch && !asked) {
        asked = true;
        if (on_asked) on_asked();
        if (confirm) patches.ConfirmDownloadPatch();
      }
      world.frame(0.02f);
      EXPECT_LE(patches.get_DownloadedSize(), patches.get_NeedDownloadSize());
    }
    EXPECT_TRUE(step->done());
    EXPECT_EQ(patches.get_Status(), EnumPatchStatus::Done);
    return step;
  }
  // A run, the download confirmed, that the file-change seam stops with Killed; false if it ended.
  bool run_until_killed() {
    auto step = host->StartCoroutine(patches.StartUp(host.get()));
    try {
      for (int i = 0; i < 400000 && !step->done(); ++i) {
        if (patches.get_Status() == EnumPatchStatus::ConfirmDownloadPatch) patches.ConfirmDownloadPatch();
        world.frame(0.02f);
      }
    } catch (const Killed&) {
      return true;
    }
    return false;
  }
  // A restart: the bundle cache back on the package, as start-up does.
  void restart() {
    patches.m_PatchedDict.clear();
    patches.InitializeResourceManager();
    HubSdkManager::CacheQMTRList.clear();
  }
  std::string version_file() const {
    const fs::path file = patch_folder / VERSION_FILENAME;
    return base::file_exists(file) ? base::read_file_text(file) : "";
  }

  // What the device runs: each published file from the patch folder when the map says so, else from
  // the package; and the patch folder holds nothing besides those and its two records.
  void expect_runs_exactly(const fs::path& package) {
    const auto wanted = files_below(package / "assetbundles");
    const auto shipped = files_below(root / "v1" / "assetbundles");
    const auto patched = files_below(patch_folder);
    std::map<std::string, std::string> device;
    for (const auto& [name, text] : shipped)
      if (patches.GetFilePatchStatus(name) != EnumFilePatchStatus::Deleted) device[name] = text;
    std::set<std::string> expected_folder{CHECKSUM_FILENAME, VERSION_FILENAME};
    for (const auto& [name, status] : patches.m_PatchedDict) {
      if (status != EnumFilePatchStatus::Patched) continue;
      ASSERT_TRUE(patched.count(name)) << name;
      device[name] = patched.at(name);
      expected_folder.insert(name);
    }
    EXPECT_EQ(device, wanted);
    std::set<std::string> folder;
    for (const auto& [name, text] : patched) folder.insert(name);
    EXPECT_EQ(folder, expected_folder);
  }
};

TEST_F(PatchRun, APatchIsFetchedVerifiedWrittenAndIsWhatLoads) {
  publish_v2();
  auto step = run();
  EXPECT_TRUE(asked);
  EXPECT_EQ(patches.get_Result(), EnumPatchResult::Succeeded);
  EXPECT_EQ(version_file(), "20003p1");
  expect_runs_exactly(root / "v2");
  // Everything published was fetched: the patch level's packages and the code bundle.
  int64_t published = 0;
  for (const auto& item : fs::directory_iterator(site / "20003p1/android"))
    if (item.path().filename() != CHECKSUM_BUNDLE_NAME) published += static_cast<int64_t>(item.file_size());
  EXPECT_EQ(patches.get_NeedDownloadSize(), published);
  EXPECT_EQ(patches.get_DownloadedSize(), published);

  // The bundle cache was re-pointed: the patched picture is what loads.
  auto picture = RoviraDezeri::Engine::ResourceManager::Instance().GetAssetSync<engine::Texture2D>(
      "assets/Res/UI/Pic.png", "patchrun");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width(), 7);
  // The script archive comes from the patch folder, as the game's loader takes it.
  ASSERT_EQ(patches.GetFilePatchStatus(kScript), EnumFilePatchStatus::Patched);
  auto archive = std::make_shared<const base::Bytes>(base::read_file_bytes(patch_folder / kScript));
  Common::LumoManager::set_LuaZipArchive(base::ZipReader::open_memory(archive));
  const auto chunk = Common::LumoManager::LoadScript("main");
  ASSERT_TRUE(chunk);
  script::ScriptState lua;
  lua.run(*chunk);
  EXPECT_EQ(lua.run("return made_by")[0].as_text(), "patch");
  const auto seen = lua.run(R"(
    local p = Host.PatchMgr.Inst
    return p.GameVersion, p.Result, p.Status, p:GetFilePatchStatus("assets/res/ui/gone.txt.assetbundle"),
           p:NeedDownLoadResource()
  )");
  EXPECT_EQ(seen[0].as_text(), "20003p1");
  EXPECT_EQ(seen[1].as_int(), 0);
  EXPECT_EQ(seen[2].as_int(), 4);
  EXPECT_FALSE(seen[4].as_bool());

  const auto names = events();
  const std::vector<std::string> order = {"client_app_downloadversion_start",
                                          "client_app_downloadversion_downloadfinal_ok",
                                          "client_app_checkpatch_step_2",
                                          "client_app_checkpatch_load_remotechecksum_base",
                                          "client_app_checkpatch_load_remotechecksum_base_success",
                                          "client_app_checkpatch_load_remotechecksum_patch",
                                          "client_app_checkpatch_load_remotechecksum_patch_success",
                                          "client_app_checkpatch_step_3",
                                          "client_app_checkpatch_download_file_success",
                                          "client_app_checkpatch_finish"};
  auto at = names.begin();
  for (const std::string& name : order) {
    at = std::find(at, names.end(), name);
    EXPECT_NE(at, names.end()) << name;
  }
  EXPECT_EQ(count(names, "client_app_checkpatch_download_file_failed"), 0u);

  // A second start fetches the version only.
  restart();
  const size_t requests = server.seen().size();
  run();
  EXPECT_FALSE(asked);
  EXPECT_EQ(patches.get_Result(), EnumPatchResult::Succeeded);
  EXPECT_EQ(server.seen().size(), requests + 1);
  EXPECT_EQ(RoviraDezeri::Engine::ResourceManager::Instance()
                .GetAssetSync<engine::Texture2D>("assets/Res/UI/Pic.png", "patchrun2")
                ->width(),
            7);

  // The next patch drops a file that only the patch folder held: the patch in place keeps it while
  // the next one is fetched, and it goes when that one lands.
  const fs::path added = patch_folder / "extra/added.bin";
  ASSERT_EQ(base::read_file_text(added), "added");
  fs::remove(root / "src2" / kAdded);
  put(root / "src2/assets/Res/UI/Kept.txt", "kept, changed");
  pack::build_package({root / "src2"}, root / "v2", "1.2.3");
  pack::publish_patch(root / "v2", site, options);
  restart();
  on_asked = [&] { EXPECT_TRUE(base::file_exists(added)); };
  run();
  EXPECT_TRUE(asked);
  EXPECT_EQ(patches.get_Result(), EnumPatchResult::Succeeded);
  EXPECT_EQ(version_file(), "20003p2");
  EXPECT_FALSE(base::file_exists(added));
  expect_runs_exactly(root / "v2");
}

// The layout's worked example published as a release whose list names its files newest group
// first. Only e.ab, c.ab and the code bundle differ from the device's, so release-102.package0 (e.ab,
// with d.ab beside it) is met first and release-101.package0 (c.ab) second; while the second is half
// fetched the run has the first one whole behind it.
TEST_F(PatchRun, PackagesAreFetchedInTheOrderThePublishedListMeetsThem) {
  struct File {
    const char* name;
    int32_t size;
    int32_t version;
    char shipped, published;
  };
  const File example[] = {{"d.ab", 4000, 102, 'd', 'd'}, {"e.ab", 5000, 102, 'E', 'e'},
                          {"f.ab", 2000, 102, 'f', 'f'}, {"g.ab", 100, 102, 'g', 'g'},
                          {"c.ab", 700, 101, 'C', 'c'},  {"a.ab", 300, 100, 'a', 'a'},
                          {"b.ab", 200, 100, 'b', 'b'},  {"h.ab", 50, 99, 'h', 'h'}};
  const fs::path src = root / "example";
  std::vector<CheckSumData> records;
  for (const File& f : example) {
    put(src / "package/assetbundles" / f.name, std::string(f.size, f.shipped));
    const std::string published(f.size, f.published);
    records.push_back(patch_format::record_of(f.name, base::as_bytes(published), f.version, 0));
  }
  put(src / kCode, "code one");
  pack::build_package({src}, root / "example-package", "1.2.3");
  engine::Folders::current().set_packaged(root / "example-package");
  restart();
  const std::string code = "code two";
  records.push_back(patch_format::record_of(CODE_BUNDLE_PATH, base::as_bytes(code), 20004, 0));

  const PackageMetaInfo limits{2, 3, 10000, 100, 1000000};
  ChecksumMap list;
  for (const CheckSumData& r : records) list.emplace(r.filename, r);
  PackageSizes sizes;
  FilePlaces places;
  ASSERT_FALSE(patch_format::BuildPackageInfo(list, limits, false, 20004, sizes, places));
  std::map<std::string, base::Bytes> packages;
  for (const auto& [name, size] : sizes) packages[name].resize(static_cast<size_t>(size));
  for (const File& f : example) {
    const FilePackageInfo& place = places.at(f.name);
    std::fill_n(packages[place.package].begin() + place.offset, f.size, static_cast<uint8_t>(f.published));
  }
  ASSERT_EQ(packages.at("release-102.package0").size(), 10024u);
  ASSERT_EQ(packages.at("release-101.package0").size(), 1724u);
  const fs::path level = site / "20004/android";
  base::remove_tree(site);
  put(site / VERSION_FILENAME, patch_format::remote_version_text(20003, 20004, 0));
  base::create_folders(level);
  base::write_file_atomic(level / CHECKSUM_BUNDLE_NAME,
                          base::ByteView(patch_format::checksum_bundle(records, limits)));
  base::write_file_atomic(level / CODE_BUNDLE_NAME, std::string_view(code));
  for (const auto& [name, bytes] : packages)
    if (name != "release-101.package0") base::write_file_atomic(level / name, base::ByteView(bytes));

  // The second package's first half, then nothing until the test has looked.
  const base::Bytes& held = packages.at("release-101.package0");
  std::mutex lock;
  std::condition_variable changed;
  bool half_sent = false, released = false;
  server.routes().Get(
      "/20004/android/release-101.package0", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(
            held.size(), "application/octet-stream", [&](size_t offset, size_t, httplib::DataSink& sink) {
              const size_t half = held.size() / 2;
              if (offset < half)
                return sink.write(reinterpret_cast<const char*>(held.data()) + offset, half - offset);
              std::unique_lock guard(lock);
              half_sent = true;
              changed.notify_all();
              changed.wait_for(guard, std::chrono::seconds(60), [&] { return released; });
              return sink.write(reinterpret_cast<const char*>(held.data()) + offset, held.size() - offset);
            });
      });

  const int64_t need = 10024 + 1724 + static_cast<int64_t>(code.size());
  const int64_t half_way = 10024 + 862;
  auto step = host->StartCoroutine(patches.StartUp(host.get()));
  int32_t seen_half_way = -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!step->done() && std::chrono::steady_clock::now() < deadline) {
    if (patches.get_Status() == EnumPatchStatus::ConfirmDownloadPatch) patches.ConfirmDownloadPatch();
    world.frame(0.02f);
    std::lock_guard guard(lock);
    if (!released && half_sent && patches.get_DownloadedSize() >= 862) {
      // The held half is still arriving until the run shows it; then the rest may come.
      seen_half_way = patches.get_DownloadedSize();
      if (seen_half_way == half_way || seen_half_way == 862) {
        released = true;
        changed.notify_all();
      }
    }
  }
  {
    std::lock_guard guard(lock);
    released = true;
    changed.notify_all();
  }
  ASSERT_TRUE(step->done());
  EXPECT_EQ(patches.get_Result(), EnumPatchResult::Succeeded);
  EXPECT_EQ(patches.get_NeedDownloadSize(), need);
  EXPECT_EQ(seen_half_way, half_way);
  std::vector<std::string> fetched;
  for (const auto& seen : server.seen())
    if (seen.path.find("/release-") != std::string::npos || seen.path.ends_with(CODE_BUNDLE_NAME))
      fetched.push_back(fs::path(seen.path).filename().string());
  EXPECT_EQ(fetched,
            (std::vector<std::string>{"release-102.package0", "release-101.package0", CODE_BUNDLE_NAME}));
  EXPECT_EQ(base::read_file_text(patch_folder / "e.ab"), std::string(5000, 'e'));
  EXPECT_EQ(base::read_file_text(patch_folder / "c.ab"), std::string(700, 'c'));
  EXPECT_FALSE(base::file_exists(patch_folder / "d.ab"));  // fetched with e.ab, but the device holds it
}

TEST_F(PatchRun, StoppedBetweenAnyTwoFileChangesItNeverRecordsTheVersionAndTheNextRunMends) {
  publish_v2();
  int changes = 0, stop_at = -1;
  PatchMgr::FileChangeSeam = [&](const std::string&) {
    if (changes++ == stop_at) throw Killed{};
  };
  run();
  const int total = changes;
  ASSERT_GT(total, 6);  // the packages' files, the code bundle, the list and the version
  for (int row = 0; row < total; ++row) {
    SCOPED_TRACE(row);
    base::remove_tree(patch_folder);
    restart();
    changes = 0;
    stop_at = row;
    ASSERT_TRUE(run_until_killed());
    EXPECT_NE(patches.get_Status(), EnumPatchStatus::Done);
    EXPECT_NE(version_file(), "20003p1");

    stop_at = -1;
    restart();
    run();
    EXPECT_EQ(patches.get_Result(), EnumPatchResult::Succeeded);
    EXPECT_EQ(version_file(), "20003p1");
    expect_runs_exactly(root / "v2");
  }
}

TEST_F(PatchRun, ASecondPatchStoppedBetweenAnyTwoFileChangesLeavesTheFirstWhole) {
  publish_v2();
  run();
  ASSERT_EQ(version_file(), "20003p1");
  const fs::path first = root / "first-patch";
  fs::copy(patch_folder, first, fs::copy_options::recursive);
  // The second patch changes the picture again, adds a file and drops one the first one added.
  put(root / "src2/assets/Res/UI/Pic.png", test_support::png(9, 1));
  put(root / "src2/assets/Res/UI/Newer.txt", "newer");
  fs::remove(root / "src2" / kAdded);
  pack::build_package({root / "src2"}, root / "v3", "1.2.3");
  pack::publish_patch(root / "v3", site, options);

  int changes = 0, stop_at = -1;
  PatchMgr::FileChangeSeam = [&](const std::string&) {
    if (changes++ == stop_at) throw Killed{};
  };
  restart();
  run();
  const int total = changes;
  ASSERT_GT(total, 4);  // the changed and added files, the list and the version at least
  for (int row = 0; row < total; ++row) {
    SCOPED_TRACE(row);
    base::remove_tree(patch_folder);
    base::remove_tree(patches.get_PatchStagingPath());
    fs::copy(first, patch_folder, fs::copy_options::recursive);
    restart();
    changes = 0;
    stop_at = row;
    ASSERT_TRUE(run_until_killed());
    // What carrying on with the device's files runs: the first patch, every file of it.
    EXPECT_EQ(version_file(), "20003p1");
    patches.GenPatchedDict();
    expect_runs_exactly(root / "v2");
  }
  stop_at = -1;
  restart();
  run();
  EXPECT_EQ(version_file(), "20003p2");
  expect_runs_exactly(root / "v3");
}

TEST_F(PatchRun, CutCorruptOrMissingPackagesFailAndASoundSiteMendsThem) {
  publish_v2();
  const fs::path level = site / "20003p1/android";
  const std::string package = "patch-20003p1.package0";
  const base::Bytes sound = base::read_file_bytes(level / package);
  const base::Bytes code = base::read_file_bytes(level / CODE_BUNDLE_NAME);
  struct Case {
    const char* name;
    std::function<void()> spoil;
    const char* file;
  };
  const Case cases[] = {
      {"cut",
       [&] { base::write_file_atomic(level / package, base::ByteView(sound).first(sound.size() - 10)); },
       package.c_str()},
      {"corrupt",
       [&] {
         base::Bytes bad = sound;
         bad[PACKAGE_HEADER_SIZE + 3] ^= 0x55;
         base::write_file_atomic(level / package, base::ByteView(bad));
       },
       package.c_str()},
      {"missing", [&] { fs::remove(level / package); }, package.c_str()},
      {"corrupt code",
       [&] { base::write_file_atomic(level / CODE_BUNDLE_NAME, std::string_view("code twX")); },
       CODE_BUNDLE_NAME},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    base::remove_tree(patch_folder);
    restart();
    c.spoil();
    const int hits = server.hits("/20003p1/android/" + std::string(c.file));
    run();
    EXPECT_EQ(patches.get_Result(), EnumPatchResult::FailedDownloadPatch);
    EXPECT_EQ(version_file(), "");
    EXPECT_FALSE(base::file_exists(patch_folder / CHECKSUM_FILENAME));
    const auto names = events();
    EXPECT_EQ(count(names, "client_app_downloadpatch_fail"), 1u);
    EXPECT_EQ(count(names, "client_app_checkpatch_finish"), 0u);
    if (std::string(c.name) == "missing") {
      // Three tries of the address, then one of the backup.
      EXPECT_EQ(server.hits("/20003p1/android/" + package) - hits, 3);
      EXPECT_EQ(server.hits("/backup/20003p1/android/" + package), 1);
      EXPECT_EQ(count(names, "client_app_checkpatch_download_file_failed"), 4u);
    }
    base::write_file_atomic(level / package, base::ByteView(sound));
    base::write_file_atomic(level / CODE_BUNDLE_NAME, base::ByteView(code));
    restart();
    run();
    EXPECT_EQ(patches.get_Result(), EnumPatchResult::Succeeded);
    expect_runs_exactly(root / "v2");
  }
}

TEST_F(PatchRun, VersionAndListFailuresEndWithTheirResultAndEvents) {
  publish_v2();
  const fs::path patched_list = site / "20003p1/android" / CHECKSUM_BUNDLE_NAME;
  const base::Bytes sound_list = base::read_file_bytes(patched_list);
  const std::string sound_version = base::read_file_text(site / VERSION_FILENAME);
  const auto unsafe_list = [&](const std::string& name) {
    auto list = patch_format::read_checksum_bundle(base::ByteView(sound_list));
    std::vector<CheckSumData> records = list->GlobalData;
    records.front().filename = name;
    base::write_file_atomic(patched_list,
                            base::ByteView(patch_format::checksum_bundle(records, options.limits)));
  };
  struct Case {
    const char* name;
    std::function<void()> spoil;
    EnumPatchResult result;
    std::vector<const char*> expected;  // in this order among the events
  };
  const Case cases[] = {
      {"no version file",
       [&] { fs::remove(site / VERSION_FILENAME); },
       EnumPatchResult::FailedDownloadRemoteVersion,
       {"client_app_downloadversion_start", "client_app_downloadversion_fail",
        "client_app_downloadversion_downloadfinal_fail", "client_app_checkpatch_step_2",
        "client_app_checkpatch_error_1"}},
      {"not a version",
       [&] { put(site / VERSION_FILENAME, "<html>"); },
       EnumPatchResult::FailedDownloadRemoteVersion,
       {"client_app_downloadversion_downloadfinal_ok", "client_app_checkpatch_error_1"}},
      {"plain http elsewhere",
       [&] {
         Settings::current().load_text(
             R"({"patch": {"version_url": "http://example.com/v.txt", "backup_version_url": "ftp://127.0.0.1/v"}})");
       },
       EnumPatchResult::FailedDownloadRemoteVersion,
       {"client_app_downloadversion_downloadfinal_fail"}},
      {"lists over plain http elsewhere",
       [&] {
         Settings::current().load_text(R"({"patch": {"version_url": ")" + server.url("/version.txt") +
                                       R"(", "base_url": "http://127.0.0.1.example/"}})");
       },
       EnumPatchResult::FailedDownloadPatchList,
       {"client_app_checkpatch_load_remotechecksum_base",
        "client_app_checkpatch_load_remotechecksum_base_error", "client_app_checkpatch_step_3"}},
      {"newer engine needed",
       [&] { put(site / VERSION_FILENAME, patch_format::remote_version_text(20004, 20003, 1)); },
       EnumPatchResult::FailedNeedReinstall,
       {"client_app_checkpatch_step_2", "client_app_checkpatch_error_2"}},
      {"no patched list",
       [&] { fs::remove(patched_list); },
       EnumPatchResult::FailedDownloadPatchList,
       {"client_app_checkpatch_load_remotechecksum_base_success",
        "client_app_checkpatch_load_remotechecksum_patch",
        "client_app_checkpatch_load_remotechecksum_patch_error", "client_app_checkpatch_step_3"}},
      {"a name leaving the folder",
       [&] { unsafe_list("assets/../../escape.txt"); },
       EnumPatchResult::FailedDownloadPatchList,
       {"client_app_checkpatch_load_remotechecksum_patch_error"}},
      {"an absolute name",
       [&] { unsafe_list("/tmp/escape.txt"); },
       EnumPatchResult::FailedDownloadPatchList,
       {"client_app_checkpatch_load_remotechecksum_patch_error"}},
      {"an empty name",
       [&] { unsafe_list(""); },
       EnumPatchResult::FailedDownloadPatchList,
       {"client_app_checkpatch_load_remotechecksum_patch_error"}},
  };
  const std::string settings = R"({"patch": {"version_url": ")" + server.url("/version.txt") +
                               R"(", "backup_version_url": ")" + server.url("/backup/version.txt") +
                               R"(", "base_url": ")" + server.url("/") + R"(", "backup_base_url": ")" +
                               server.url("/backup/") + R"("}})";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    c.spoil();
    const size_t requests = server.seen().size();
    run();
    EXPECT_EQ(patches.get_Result(), c.result);
    EXPECT_EQ(version_file(), "");
    EXPECT_FALSE(fs::exists(patch_folder));
    const auto names = events();
    auto at = names.begin();
    for (const char* name : c.expected) {
      at = std::find(at, names.end(), name);
      EXPECT_NE(at, names.end()) << name;
    }
    const std::string name = c.name;
    if (name == "no version file") {
      EXPECT_EQ(server.seen().size() - requests, 6u);  // three tries of each address, nothing else
      EXPECT_EQ(count(names, "client_app_downloadversion_fail"), 6u);
    }
    if (name == "plain http elsewhere") {
      EXPECT_EQ(server.seen().size(), requests);  // never asked
    }
    if (name == "lists over plain http elsewhere") {
      EXPECT_EQ(server.seen().size() - requests, 1u);  // the version only
    }
    if (name == "newer engine needed") {
      EXPECT_EQ(server.seen().size() - requests, 1u);
    }
    EXPECT_FALSE(fs::exists(root / "escape.txt"));
    put(site / VERSION_FILENAME, sound_version);
    base::write_file_atomic(patched_list, base::ByteView(sound_list));
    Settings::current().load_text(settings);
  }
}

TEST_F(PatchRun, AVersionNamingAPatchWithoutItsListCountsAsUnpatched) {
  // The site publishes the shipped content only; the device says 20003p1 but its list is torn.
  for (const std::string& torn : {std::string(), std::string("\x05\x00\x00\x00\x02", 5)}) {
    SCOPED_TRACE(torn.size());
    restart();
    put(patch_folder / VERSION_FILENAME, "20003p1");
    put(patch_folder / "assets/res/ui/kept.txt.assetbundle", "stale");
    if (!torn.empty()) put(patch_folder / CHECKSUM_FILENAME, torn);
    run();
    EXPECT_EQ(patches.get_Result(), EnumPatchResult::Succeeded);
    EXPECT_EQ(patches.get_GameVersion(), "20003p0");
    EXPECT_FALSE(fs::exists(patch_folder));  // nothing of the torn patch is left to route to
    EXPECT_TRUE(patches.m_PatchedDict.empty());
  }
}

TEST_F(PatchRun, ANewVersionWithTheSameFilesIsRecordedWithoutAsking) {
  options.engineVersion = 20003;
  pack::publish_release(root / "v1", site, 20004, options);
  run();
  EXPECT_FALSE(asked);
  EXPECT_EQ(patches.get_Result(), EnumPatchResult::Succeeded);
  EXPECT_EQ(version_file(), "20004p0");
  EXPECT_EQ(patches.get_GameVersion(), "20004p0");
  EXPECT_EQ(patches.get_NeedDownloadSize(), 0);
  EXPECT_TRUE(patches.m_PatchedDict.empty());
  const auto names = events();
  EXPECT_EQ(count(names, "client_app_checkpatch_finish"), 1u);
  EXPECT_EQ(count(names, "client_app_checkpatch_download_file_success"), 0u);
}

TEST(ContentAddresses, HttpsOnlyExceptOnThisMachine) {
  const std::pair<const char*, bool> cases[] = {
      {"https://cdn.example.com/a", true},
      {"HTTPS://cdn.example.com/a", true},
      {"http://127.0.0.1:8080/a", true},
      {"http://localhost/a", true},
      {"http://[::1]:9/a", true},
      {"http://example.com/a", false},
      {"http://127.0.0.1@evil.com/a", false},
      {"http://localhost.evil.com/a", false},
      {"http://127.0.0.1.evil.com/a", false},
      {"http://127.1.2.3/a", true},
      {"file:///etc/passwd", false},
      {"ftp://127.0.0.1/a", false},
      {"", false},
      {"https://", false},
  };
  for (const auto& [url, allowed] : cases) EXPECT_EQ(PatchMgr::IsContentAddressAllowed(url), allowed) << url;
}

TEST_F(PatchRun, TheRouteStaysWithoutPatchedBundlesAndTheGameCacheFollowsTheVersion) {
  patches.m_PatchedDict = {{"assets/res/ui/pic.png.assetbundle", EnumFilePatchStatus::Patched}};
  patches.GenerateNewRouteMap();  // the patch folder lacks the manifest
  EXPECT_EQ(RoviraDezeri::Engine::ResourceManager::Instance()
                .GetAssetSync<engine::Texture2D>("assets/Res/UI/Pic.png", "route")
                ->width(),
            3);

  const fs::path cache = patches.get_GameCachePath();
  put(cache / "note.bin", "cached");
  patches.m_LocalGameVersion = 20003;
  patches.m_LocalPatchVersion = 2;
  put(cache / VERSION_FILENAME, "20003p2");
  patches.RemoveGameCacheIfNeeded();
  EXPECT_TRUE(base::file_exists(cache / "note.bin"));
  for (const char* marker : {"20003p1", "Development Build"}) {
    put(cache / "note.bin", "cached");
    put(cache / VERSION_FILENAME, marker);
    patches.RemoveGameCacheIfNeeded();
    EXPECT_FALSE(base::file_exists(cache / "note.bin")) << marker;
    EXPECT_EQ(base::read_file_text(cache / VERSION_FILENAME), "20003p2");
  }
  base::remove_tree(cache);
}

}  // namespace

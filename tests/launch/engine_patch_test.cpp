// The engine patch over a loopback site: the published build number, the archive's size, the free
// space and the consent, three tries of the archive, its signature, and the unpacking worker that
// ends by choosing the new build for the next start.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <set>

#include "base/base64.h"
#include "base/file.h"
#include "base/signature.h"
#include "base/zip.h"
#include "device/desktop/bootstrap_loader.h"
#include "device/desktop/tools_utility.h"
#include "device/gateway.h"
#include "engine/app/application.h"
#include "engine/scene/world.h"
#include "engine/storage/folders.h"
#include "engine_archive_writer.h"
#include "host/lua/lumo_manager.h"
#include "host/settings/settings.h"
#include "host/timing/client_version.h"
#include "launch/ctrl/version_check_manager.h"
#include "launch/patch_mgr.h"
#include "platform/sdk/hub_sdk_manager.h"
#include "support/frame_driver.h"
#include "support/http_server.h"

namespace {

namespace fs = std::filesystem;
using VUSK::Engine::PatchMgr;
using Result = VUSK::Engine::EnumEnginePatchResult;
using Status = VUSK::Engine::EnumEnginePatchStatus;

// The "client_app_" events posted since the list was cleared, in order.
std::vector<std::string> events() {
  std::vector<std::string> names;
  for (const std::string& report : HubSdkManager::CacheQMTRList) {
    const size_t at = report.find("client_app_");
    if (at != std::string::npos) names.push_back(report.substr(at, report.find('"', at) - at));
  }
  return names;
}

// A device class with some of its methods answered by the test and the rest by the plug-in it replaced.
class Overriding : public device::Plugin {
 public:
  Overriding(std::string name,
             std::map<std::string, std::function<reflect::Value(const device::Arguments&)>> own)
      : name_(std::move(name)), own_(std::move(own)) {
    base_ = device::Gateway::current().install(name_, nullptr);
  }
  ~Overriding() override = default;
  void install(std::shared_ptr<Overriding> self) {
    device::Gateway::current().install(name_, std::move(self));
  }
  void restore() { device::Gateway::current().install(name_, base_); }
  reflect::Value call(std::string_view method, const device::Arguments& args, bool on_instance) override {
    const auto found = own_.find(std::string(method));
    if (found != own_.end()) return found->second(args);
    return base_->call(method, args, on_instance);
  }

 private:
  std::string name_;
  std::map<std::string, std::function<reflect::Value(const device::Arguments&)>> own_;
  std::shared_ptr<device::Plugin> base_;
};

struct EnginePatch : ::testing::Test {
  test_support::HttpServer server;
  engine::World world;
  reflect::Ref<engine::Component> host =
      world.create_object("LaunchPatchWnd")->AddComponent<engine::Component>();
  PatchMgr& patches = PatchMgr::Inst();
  fs::path folder = patches.get_EnginePatchPath();
  fs::path key_file = fs::path(engine::Folders::current().packaged()) / PatchMgr::ENGINE_PATCH_KEY_FILE;
  fs::path record = fs::path(engine::Folders::current().persistent()) / "bootstrap.json";
  base::SigningKeyPair key = base::make_signing_key_pair();
  const std::string abi = device::bootstrap::arch_abi();
  const std::string archive_path = "/engine/" + abi + "/103542/engine.zip";

  // What the site serves.
  std::string published = "103542\n";
  int version_status = 200;
  base::Bytes archive;
  std::string signature;
  bool send_length = true;
  bool signed_ = true;                   // a signature is published beside the archive
  int failing_gets = 0;                  // archive GETs answered 503 before the first good one
  std::shared_future<void> second_half;  // when set, the archive's second half waits for it
  // What the device says.
  int32_t free_mib = -1;
  int32_t network = 1;
  std::shared_ptr<Overriding> utility;

  EnginePatch() {
    configure(server.url("/engine/{0}/{1}/engine.zip"));
    base::create_folders(key_file.parent_path());
    base::write_file_atomic(key_file, std::string_view(key.public_pem));
    publish(build_archive("#!/bin/sh\necho staged\n", "103542", abi));

    server.routes().Get("/engine_version.txt", [this](const httplib::Request&, httplib::Response& res) {
      res.status = version_status;
      res.set_content(published, "text/plain");
    });
    server.routes().Get(archive_path, [this](const httplib::Request& req, httplib::Response& res) {
      if (req.method == "GET" && failing_gets > 0) {
        --failing_gets;
        res.status = 503;
        return;
      }
      if (req.method == "HEAD" && !send_length) return;
      if (req.method == "GET" && second_half.valid()) {
        // Half the body, then the rest once the test lets it go.
        auto body = std::make_shared<std::string>(archive.begin(), archive.end());
        res.set_content_provider(body->size(), "application/zip",
                                 [body, rest = second_half](size_t offset, size_t, httplib::DataSink& sink) {
                                   const size_t half = body->size() / 2;
                                   if (offset >= half) rest.wait();
                                   const size_t end = offset < half ? half : body->size();
                                   sink.write(body->data() + offset, end - offset);
                                   return true;
                                 });
        return;
      }
      res.set_content(std::string(archive.begin(), archive.end()), "application/zip");
    });
    server.routes().Get(archive_path + ".sig", [this](const httplib::Request&, httplib::Response& res) {
      if (!signed_) {
        res.status = 404;
        return;
      }
      res.set_content(signature, "text/plain");
    });
    utility = std::make_shared<Overriding>(
        device::kToolsUtilityClass,
        std::map<std::string, std::function<reflect::Value(const device::Arguments&)>>{
            {"GetFreeDiskSpace",
             [this](const device::Arguments&) { return reflect::Value(int64_t{free_mib}); }},
            {"GetNetworkInfo", [this](const device::Arguments&) { return reflect::Value(network); }}});
    utility->install(utility);

    fresh_device();
  }
  ~EnginePatch() override {
    utility->restore();
    patches.m_BuildConfig.reset();
    Settings::current().load_text("{}");
    fs::remove(key_file);
    fs::remove_all(folder);
    fs::remove(record);
  }

  void configure(const std::string& archive_url) {
    patches.m_BuildConfig = base::TextMap{{"engine_patch_version_url", server.url("/engine_version.txt")},
                                          {"engine_patch_url", archive_url}};
    nlohmann::json settings;
    settings["web"]["timestamp_exempt_prefixes"] = nlohmann::json::array();
    Settings::current().load_text(settings.dump());
  }
  // A device without an engine patch, before any run.
  void fresh_device() {
    fs::remove_all(folder);
    fs::remove(record);
    patches.set_EngineStatus(Status::None);
    patches.set_EngineResult(Result::None);
    patches.m_EnginPatchVersion.reset();
    HubSdkManager::CacheQMTRList.clear();
  }

  static base::Bytes build_archive(const std::string& executable, const std::string& code,
                                   const std::string& abi) {
    const fs::path file = fs::path(engine::Folders::current().persistent()) / "built-vusk";
    base::write_file_atomic(file, std::string_view(executable));
    return pack::write_engine_archive({file, code, abi});
  }
  void publish(base::Bytes bytes) {
    archive = std::move(bytes);
    signature = base::base64_encode(base::sign_ed25519(key.private_pem, archive));
  }

  void run(const reflect::Ref<engine::StepHandle>& unstarted) {
    auto step = host->StartCoroutine(unstarted);
    test_support::frames_until_settled([&] { world.frame(0.02f); }, [&] { return step->done(); });
    ASSERT_TRUE(step->done());
    EXPECT_EQ(patches.get_EngineStatus(), Status::Done);
  }
  void run() { run(patches.StartProccessEnginePatch(host.get())); }

  std::set<std::string> staged_files() const {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
      names.insert(entry.path().filename().string());
    return names;
  }
  int archive_gets() const {
    int gets = 0;
    for (const auto& seen : server.seen()) gets += seen.method == "GET" && seen.path == archive_path;
    return gets;
  }
};

const std::set<std::string> kStaged = {device::bootstrap::kStagedLibraryFile,
                                       device::bootstrap::kMetadataFile};

TEST_F(EnginePatch, ANewerBuildOnWifiIsDownloadedVerifiedUnpackedAndChosenForTheNextStart) {
  run();
  EXPECT_EQ(patches.get_EngineResult(), Result::SuccUnzipEngine);
  EXPECT_EQ(patches.m_EnginPatchVersion, "103542\n");
  EXPECT_EQ(patches.get_EngineTotalSize(), archive.size());
  EXPECT_EQ(patches.get_CurEngineDownloadSize(), archive.size());
  EXPECT_EQ(patches.get_EngineDownloadProgress(), 1.0f);
  EXPECT_EQ(patches.get_EngineUnZipProcess(), 1.0f);
  EXPECT_EQ(patches.get_EnginePatchErrorMsg(), "");
  // Only the staged build stays: the archives are gone.
  EXPECT_EQ(staged_files(), kStaged);
  EXPECT_EQ(base::read_file_text(folder / device::bootstrap::kStagedLibraryFile), "#!/bin/sh\necho staged\n");
  EXPECT_TRUE(fs::status(folder / device::bootstrap::kStagedLibraryFile).permissions() ==
              (fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
               fs::perms::others_exec));
  const auto chosen = nlohmann::json::parse(base::read_file_text(record));
  EXPECT_EQ(fs::path(chosen["library"].get<std::string>()),
            fs::absolute(folder / device::bootstrap::kStagedLibraryFile).lexically_normal());
  EXPECT_EQ(events(), (std::vector<std::string>{
                          "client_app_download_engineversion_start", "client_app_download_engineversion_ok",
                          "client_app_enginepatch_wifi_download", "client_app_enginepatch_download_begin",
                          "client_app_checkpatch_download_enginefile_success",
                          "client_app_enginepatch_download_succ", "client_app_enginepatch_unzip_succ"}));
  // The version address is stamped; the archive's is not.
  const auto seen = server.seen();
  ASSERT_GE(seen.size(), 4u);
  EXPECT_EQ(seen[0].path, "/engine_version.txt");
  EXPECT_EQ(seen[1].method, "HEAD");
  EXPECT_EQ(archive_gets(), 1);
}

TEST_F(EnginePatch, EachOutcomeOfTheRunIsReportedWithItsEvents) {
  struct Case {
    const char* name;
    std::function<void(EnginePatch&)> arrange;
    Result result;
    std::vector<std::string> events;
    int archive_gets;
  };
  const std::vector<std::string> checked = {"client_app_download_engineversion_start",
                                            "client_app_download_engineversion_ok"};
  const auto then = [&](std::vector<std::string> more) {
    auto all = checked;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  const auto wifi_download = [&](std::vector<std::string> middle, std::vector<std::string> end) {
    auto all = then({"client_app_enginepatch_wifi_download", "client_app_enginepatch_download_begin"});
    all.insert(all.end(), middle.begin(), middle.end());
    all.insert(all.end(), end.begin(), end.end());
    return all;
  };
  const std::vector<std::string> ok_end = {"client_app_checkpatch_download_enginefile_success",
                                           "client_app_enginepatch_download_succ"};
  const std::string error = "client_app_enginepatch_download_error";
  // The archive is far below a megabyte: it needs 200 MB and a fraction.
  const Case cases[] = {
      {"the same build", [](EnginePatch& t) { t.published = "103541"; }, Result::Succeeded,
       then({"client_app_download_engineversion_no_need_update2"}), 0},
      {"an older build", [](EnginePatch& t) { t.published = "99"; }, Result::Succeeded,
       then({"client_app_download_engineversion_no_need_update2"}), 0},
      {"an empty version", [](EnginePatch& t) { t.published = ""; }, Result::Succeeded,
       then({"client_app_download_engineversion_no_need_update1"}), 0},
      {"a failed version",
       [](EnginePatch& t) { t.version_status = 500; },
       Result::FailedDownloadEngineVersion,
       {"client_app_download_engineversion_start", "client_app_download_engineversion_fail"},
       0},
      {"a version that is no number", [](EnginePatch& t) { t.published = "soon"; },
       Result::FailedDownloadEngineVersion, checked, 0},
      {"off Wi-Fi without consent", [](EnginePatch& t) { t.network = 0; }, Result::ConfirmDownload, checked,
       0},
      {"no archive address", [](EnginePatch& t) { t.configure(""); }, Result::FailedDownloadEngine,
       then({"client_app_enginepatch_url_getfail"}), 0},
      {"no length", [](EnginePatch& t) { t.send_length = false; }, Result::FailedDownloadEngine,
       then({"client_app_enginepatch_precheckfail"}), 0},
      {"no archive at all", [](EnginePatch& t) { t.configure(t.server.url("/nothing/{0}/{1}.zip")); },
       Result::FailedDownloadEngine, then({"client_app_enginepatch_precheckfail"}), 0},
      {"200 MB free", [](EnginePatch& t) { t.free_mib = 200; }, Result::NoMoreDiskSpace, checked, 0},
      {"201 MB free", [](EnginePatch& t) { t.free_mib = 201; }, Result::SuccUnzipEngine,
       wifi_download({}, {ok_end[0], ok_end[1], "client_app_enginepatch_unzip_succ"}), 1},
      {"the archive fails twice", [](EnginePatch& t) { t.failing_gets = 2; }, Result::SuccUnzipEngine,
       wifi_download({error, error}, {ok_end[0], ok_end[1], "client_app_enginepatch_unzip_succ"}), 3},
      {"the archive fails three times", [](EnginePatch& t) { t.failing_gets = 3; },
       Result::FailedDownloadEngine, wifi_download({error, error, error}, {}), 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_device();
    published = "103542\n";
    version_status = 200;
    send_length = true;
    failing_gets = 0;
    free_mib = -1;
    network = 1;
    configure(server.url("/engine/{0}/{1}/engine.zip"));
    const int gets_before = archive_gets();
    c.arrange(*this);
    run();
    EXPECT_EQ(patches.get_EngineResult(), c.result);
    EXPECT_EQ(events(), c.events);
    EXPECT_EQ(archive_gets() - gets_before, c.archive_gets);
    EXPECT_EQ(base::path_exists(record), c.result == Result::SuccUnzipEngine);
  }
}

base::Bytes zip_of(std::vector<std::pair<std::string, base::Bytes>> entries) {
  auto writer = base::ZipWriter::to_memory();
  for (const auto& [name, bytes] : entries) writer.add(name, bytes);
  return writer.finish();
}

base::Bytes bytes_of(std::string_view text) { return base::Bytes(text.begin(), text.end()); }

// An earlier engine patch on the device, and the loader's choice of it.
void stage_earlier_patch(const fs::path& folder, const fs::path& record) {
  base::create_folders(folder);
  base::write_file_atomic(folder / "vusk.new", std::string_view("earlier build"));
  base::write_file_atomic(record, std::string_view(R"({"earlier": true})"));
}

TEST_F(EnginePatch, AnArchiveThatFailsItsSignatureIsNeverUnpackedAndTheEarlierPatchStays) {
  const base::Bytes good = archive;
  const std::string good_signature = signature;
  struct Case {
    const char* name;
    std::function<void(EnginePatch&)> arrange;
  };
  const Case cases[] = {
      {"a signature of other bytes",
       [](EnginePatch& t) {
         t.signature = base::base64_encode(base::sign_ed25519(t.key.private_pem, bytes_of("x")));
       }},
      {"one byte changed", [](EnginePatch& t) { t.archive[t.archive.size() / 2] ^= 1; }},
      {"another publisher's key",
       [](EnginePatch& t) {
         t.signature =
             base::base64_encode(base::sign_ed25519(base::make_signing_key_pair().private_pem, t.archive));
       }},
      {"no signature published", [](EnginePatch& t) { t.signed_ = false; }},
      {"a signature that is no Base64", [](EnginePatch& t) { t.signature = "not base64!"; }},
      {"no key in the package", [](EnginePatch& t) { fs::remove(t.key_file); }},
      {"a key that is no key",
       [](EnginePatch& t) {
         base::write_file_atomic(
             t.key_file, std::string_view("-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_device();
    archive = good;
    signature = good_signature;
    signed_ = true;
    base::write_file_atomic(key_file, std::string_view(key.public_pem));
    c.arrange(*this);
    stage_earlier_patch(folder, record);
    run();
    EXPECT_EQ(patches.get_EngineResult(), Result::FailedDownloadEngine);
    EXPECT_EQ(staged_files(), std::set<std::string>{"vusk.new"});
    EXPECT_EQ(base::read_file_text(folder / "vusk.new"), "earlier build");
    EXPECT_EQ(base::read_file_text(record), R"({"earlier": true})");
    EXPECT_EQ(events().back(), "client_app_enginepatch_download_succ");
  }
}

TEST_F(EnginePatch, AnArchiveThatCannotBeUnpackedOrChosenFailsWithTheWorkersReason) {
  const std::string library = "lib_" + abi + "_vusk.zip";
  const base::Bytes executable_zip = zip_of({{"vusk", bytes_of("#!/bin/sh\n")}});
  const auto metadata_zip = [](const std::string& for_abi) {
    return zip_of(
        {{"vusk-metadata.dat", bytes_of(R"({"code_version": "103542", "abi": ")" + for_abi + R"("})")}});
  };
  const struct {
    const char* name;
    base::Bytes archive;
    std::string error;
  } cases[] = {
      {"signed bytes that are no zip", bytes_of("no zip at all"), ""},
      {"a build for another processor only", build_archive("#!/bin/sh\n", "103542", "mips"), "no " + library},
      {"no metadata", zip_of({{library, executable_zip}}), "no vusk-metadata.zip"},
      {"metadata of another processor",
       zip_of({{library, executable_zip}, {"vusk-metadata.zip", metadata_zip("mips")}}),
       "use data error the build is for mips, this one runs " + abi},
      {"no executable in its archive",
       zip_of({{library, zip_of({{"readme", bytes_of("?")}})}, {"vusk-metadata.zip", metadata_zip(abi)}}),
       "use data error no "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_device();
    publish(c.archive);
    stage_earlier_patch(folder, record);
    run();
    EXPECT_EQ(patches.get_EngineResult(), Result::FailedUnzipEngine);
    EXPECT_FALSE(patches.get_EnginePatchErrorMsg().empty());
    EXPECT_EQ(patches.get_EnginePatchErrorMsg().rfind(c.error, 0), 0u) << patches.get_EnginePatchErrorMsg();
    // The earlier patch went once the new archive was verified: the next start runs the shipped build.
    EXPECT_FALSE(base::path_exists(folder / "vusk.new"));
    EXPECT_FALSE(base::path_exists(record));
    EXPECT_EQ(events().back(), "client_app_enginepatch_unzip_fail");
  }
}

TEST_F(EnginePatch, OffWifiTheDownloadWaitsForThePlayersConsent) {
  network = 0;
  run();
  ASSERT_EQ(patches.get_EngineResult(), Result::ConfirmDownload);
  EXPECT_EQ(archive_gets(), 0);
  EXPECT_EQ(patches.get_EngineTotalSize(), archive.size());
  // The launch window, once the player agreed.
  run(patches.ConfirmEngineDownLoad());
  EXPECT_EQ(patches.get_EngineResult(), Result::SuccUnzipEngine);
  EXPECT_EQ(staged_files(), kStaged);
  EXPECT_EQ(archive_gets(), 1);
}

// The bootstrap loader, held inside use_data_dir until the test lets it go.
struct HeldLoader : device::Plugin {
  std::promise<void> entered;
  std::shared_future<void> release;
  reflect::Value call(std::string_view method, const device::Arguments& args, bool) override {
    if (method == "get_arch_abi") return reflect::Value(device::bootstrap::arch_abi());
    const auto library = device::unbox<std::string>(args.at(0), "library");
    if (!library.empty()) {
      entered.set_value();
      release.wait();
    }
    return reflect::Value(
        device::bootstrap::use_data_dir(library, device::unbox<std::string>(args.at(1), "metadata")));
  }
};

TEST_F(EnginePatch, TheWorkerReportsItsProgressAndTheRunWaitsForItFrameByFrame) {
  std::promise<void> go;
  auto loader = std::make_shared<HeldLoader>();
  loader->release = go.get_future().share();
  std::future<void> entered = loader->entered.get_future();
  struct Restore {
    std::shared_ptr<device::Plugin> shipped;
    ~Restore() { device::Gateway::current().install(device::bootstrap::kClass, shipped); }
  } restore{device::Gateway::current().install(device::bootstrap::kClass, loader)};

  std::promise<void> rest;
  second_half = rest.get_future().share();
  publish(build_archive(std::string(300000, 'x'), "103542", abi));
  auto step = host->StartCoroutine(patches.StartProccessEnginePatch(host.get()));
  // Half way through the download: the progress is what arrived, of the size asked for.
  float progress = 0;
  test_support::frames_until_settled(
      [&] {
        world.frame(0.02f);
        progress = patches.get_EngineDownloadProgress();
      },
      [&] { return patches.m_EngineDownloadRequest && progress != 0; });
  EXPECT_EQ(patches.get_EngineStatus(), Status::DownloadEngine);
  EXPECT_GE(patches.get_CurEngineDownloadSize(), archive.size() / 2);
  EXPECT_LT(progress, 1.0f);
  rest.set_value();
  while (entered.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    world.frame(0.02f);
    EXPECT_LE(patches.get_CurEngineDownloadSize(), patches.get_EngineTotalSize());
    EXPECT_GE(patches.get_EngineDownloadProgress(), progress);
    progress = patches.get_EngineDownloadProgress();
    ASSERT_FALSE(step->done());
  }
  EXPECT_EQ(progress, 1.0f);
  // Both inner archives are out; the loader has not answered, and the run waits for it.
  for (int i = 0; i < 5; ++i) {
    world.frame(0.02f);
    EXPECT_EQ(patches.get_EngineStatus(), Status::UnzipEngine);
    EXPECT_EQ(patches.get_EngineUnZipProcess(), 0.8f);
  }
  go.set_value();
  test_support::frames_until_settled([&] { world.frame(0.02f); }, [&] { return step->done(); });
  ASSERT_TRUE(step->done());
  EXPECT_EQ(patches.get_EngineUnZipProcess(), 1.0f);
  EXPECT_EQ(patches.get_EngineResult(), Result::SuccUnzipEngine);
  EXPECT_EQ(base::file_size(folder / "vusk.new"), 300000u);
}

// The in-game re-check: the version file again, against the versions of the last content patch run.
struct MinEngineVersion : ::testing::Test {
  PatchMgr& patches = PatchMgr::Inst();
  test_support::HttpServer server;
  engine::World world;
  reflect::Ref<VUSK::Engine::VersionCheckManager> host =
      world.create_object("VersionCheckManager")->AddComponent<VUSK::Engine::VersionCheckManager>();
  const std::string previous_version = engine::Application::current().version;
  std::string version = R"({"EngineVersion": "20003", "GameVersion": "20003", "PatchVersion": "0"})";
  int status = 200;

  MinEngineVersion() {
    engine::Application::current().version = "1.2.3";  // engine version 20003
    const auto serve = [this](const httplib::Request&, httplib::Response& res) {
      res.status = status;
      res.set_content(version, "text/plain");
    };
    server.routes().Get("/version.txt", serve);
    server.routes().Get("/backup/version.txt", serve);
    nlohmann::json settings;
    settings["patch"] = {{"version_url", server.url("/version.txt")},
                         {"backup_version_url", server.url("/backup/version.txt")}};
    settings["web"]["timestamp_exempt_prefixes"] = nlohmann::json::array();
    Settings::current().load_text(settings.dump());
    base::remove_tree(patches.get_PatchPath());
    // A content patch run that found nothing newer: the local versions are 20003, 20003p0.
    auto run = host->StartCoroutine(patches.StartUp(host.get()));
    test_support::frames_until_settled([&] { world.frame(0.02f); }, [&] { return run->done(); });
    HubSdkManager::CacheQMTRList.clear();
  }
  ~MinEngineVersion() override {
    VUSK::Engine::CClientVersion::set_development(false);
    engine::Application::current().version = previous_version;
    Settings::current().load_text("{}");
  }

  // What the scripts' callback hears from the manager.
  std::optional<VUSK::Engine::EnumPatchResult> check() {
    auto& notify = VUSK::Engine::Common::LumoManager::m_notifyCallback;
    if (!notify) notify = reflect::make<VUSK::Engine::Common::LuaNotifyHandler>();
    std::optional<VUSK::Engine::EnumPatchResult> answer;
    notify->VersionCheckManager_OnVersionCheckCallback = reflect::Delegate<void(int32_t)>::from(
        [&answer](int32_t result) { answer = static_cast<VUSK::Engine::EnumPatchResult>(result); });
    auto step = host->StartCoroutine(patches.CheckMinEngineVersion(host));
    test_support::frames_until_settled([&] { world.frame(0.02f); }, [&] { return step->done(); });
    EXPECT_TRUE(step->done());
    EXPECT_EQ(patches.get_Status(), VUSK::Engine::EnumPatchStatus::Done);
    notify->VersionCheckManager_OnVersionCheckCallback = {};
    return answer;
  }
};

TEST_F(MinEngineVersion, TheResultReachesTheManagerWithItsEvents) {
  using P = VUSK::Engine::EnumPatchResult;
  const struct {
    const char* name;
    std::string version;
    int status;
    P result;
    std::vector<std::string> events;
  } cases[] = {
      {"nothing newer", version, 200, P::Succeeded, {"client_app_checkminengineversion_step_1"}},
      {"a newer patch",
       R"({"EngineVersion": "20003", "GameVersion": "20003", "PatchVersion": "1"})",
       200,
       P::FailedNewPatch,
       {"client_app_checkminengineversion_step_1"}},
      {"a newer game",
       R"({"EngineVersion": "20003", "GameVersion": "20004", "PatchVersion": "0"})",
       200,
       P::FailedNewPatch,
       {"client_app_checkminengineversion_step_1"}},
      {"a newer engine needed",
       R"({"EngineVersion": "20004", "GameVersion": "20004", "PatchVersion": "0"})",
       200,
       P::FailedNeedReinstall,
       {"client_app_checkminengineversion_step_1", "client_app_checkminengineversion_error_2"}},
      {"no version file",
       version,
       404,
       P::FailedDownloadRemoteVersion,
       {"client_app_checkminengineversion_step_1", "client_app_checkminengineversion_error_1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    version = c.version;
    status = c.status;
    HubSdkManager::CacheQMTRList.clear();
    EXPECT_EQ(check(), c.result);
    std::vector<std::string> own;
    for (const auto& name : events())
      if (name.rfind("client_app_checkminengineversion", 0) == 0) own.push_back(name);
    EXPECT_EQ(own, c.events);
  }
  // A development build asks nothing.
  VUSK::Engine::CClientVersion::set_development(true);
  const int asked = server.hits("/version.txt");
  EXPECT_EQ(check(), P::Succeeded);
  EXPECT_EQ(server.hits("/version.txt"), asked);
}

}  // namespace

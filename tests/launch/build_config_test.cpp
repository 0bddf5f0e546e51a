// The packaged build configuration and what reads it (notices, the IP configuration), the records
// of the content download's times, and the jump to the store over a loopback reinstall server.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "base/file.h"
#include "base/json.h"
#include "device/desktop/url_opener.h"
#include "engine/app/application.h"
#include "engine/log/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/storage/folders.h"
#include "engine/time/clock.h"
#include "host/settings/settings.h"
#include "launch/patch_mgr.h"
#include "launch/patch_wnd/launch_patch_wnd.h"
#include "platform/sdk/hub_sdk_manager.h"
#include "script/state.h"
#include "support/http_server.h"
#include "support/sdk_plugins.h"

namespace {

using VUSK::Engine::PatchMgr;
namespace fs = std::filesystem;

// The "client_app_" events posted since the list was cleared, each with its body.
std::vector<base::Json> events() {
  std::vector<base::Json> posted;
  for (const std::string& report : HubSdkManager::CacheQMTRList) {
    // The list holds other reports too. They are skipped before parsing, and the kept ones stay in
    // the order they were posted.
    if (report.find("client_app_") == std::string::npos) continue;
    posted.push_back(base::parse_json(report));
  }
  return posted;
}

// Stands in for the launcher around PatchMgr: it writes the packaged configuration file, runs the
// coroutines frame by frame and collects the error lines. PatchMgr and Settings are shared by the
// whole process, so the destructor clears what a test loaded into them. StoreJump below builds on
// the same set-up.
struct BuildConfig : ::testing::Test {
  engine::World world;
  // Coroutines are started on a component, so an object has to exist in the world. Members are
  // built in the order they are declared, which is why the world comes first.
  reflect::Ref<engine::Component> host = world.create_object("Launch")->AddComponent<engine::Component>();
  fs::path file = fs::path(engine::Folders::current().packaged()) / PatchMgr::BuildConfigPath;
  std::vector<std::string> errors;
  engine::Log::Handler previous = engine::Log::handler();
  PatchMgr& patches = PatchMgr::Inst();

  BuildConfig() {
    engine::Log::set_handler([this](const engine::LogEntry& e) {
      // Without the logger's date-time stamp.
      static const std::regex stamp(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d )");
      // Other log levels are ignored. With the stamp cut off, a test can compare whole lines.
      if (e.type == engine::LogType::Error) errors.push_back(std::regex_replace(e.text, stamp, ""));
    });
    base::create_folders(file.parent_path());
    HubSdkManager::CacheQMTRList.clear();
  }
  ~BuildConfig() override {
    engine::Log::set_handler(previous);
    fs::remove(file);
    // Without this, the next test would still read the keys loaded by this one, since a failed
    // parse keeps the old values.
    patches.m_BuildConfig.reset();
    Settings::current().load_text("{}");
  }

  // Starts the step and advances the world until it is done. The bound on frames turns a step that
  // never ends into a failure instead of a hang. ASSERT_TRUE leaves this helper only, so the
  // calling test still goes on to its own checks.
  void run(const reflect::Ref<engine::StepHandle>& unstarted) {
    auto step = host->StartCoroutine(unstarted);
    for (int i = 0; i < 100000 && !step->done(); ++i) world.frame(0.02);
    ASSERT_TRUE(step->done());
  }
  // Loads `text` as the packaged file (none: no file) and gives what the callback was told.
  std::optional<bool> load(const std::optional<std::string>& text) {
    if (text)
      base::write_file_atomic(file, std::string_view(*text));
    else
      fs::remove(file);
    // Stays empty if the callback is never called, which keeps that case apart from being told
    // false. The lambda holds it by reference, which works because `run` steps the coroutine
    // before this function returns.
    std::optional<bool> told;
    run(patches.LoadBuildConfig(reflect::Delegate<void(bool)>::from([&](bool ok) { told = ok; })));
    return told;
  }
};

TEST_F(BuildConfig, LoadsThePackagedFileAndTellsWhenItIsMissing) {
  EXPECT_EQ(load(R"({"version_url": "https://a/v.txt", "ipconfig_url": "", "retries": 3})"), true);
  EXPECT_EQ(patches.GetBuildConfig("version_url"), "https://a/v.txt");
  EXPECT_EQ(patches.GetBuildConfig("retries"), "3");  // numbers read as their text
  EXPECT_TRUE(errors.empty());

  // Bad JSON and a JSON value that is no object keep what was read, yet count as read.
  for (const char* bad : {"{\"version_url\": ", "[1, 2]"}) {
    // The first text breaks off in the middle and the second is a valid array. Both tell the
    // callback true, and the address from the earlier load is still there.
    EXPECT_EQ(load(std::string(bad)), true) << bad;
    EXPECT_EQ(patches.GetBuildConfig("version_url"), "https://a/v.txt") << bad;
  }

  errors.clear();
  // A missing file and an empty one are treated alike: the callback is told false and one error is
  // logged, which makes the two lines expected below.
  for (const std::optional<std::string>& missing :
       {std::optional<std::string>(), std::optional<std::string>("")})
    EXPECT_EQ(load(missing), false);
  EXPECT_EQ(errors, (std::vector<std::string>{"~~~~LoadBuildConfig Fail!", "~~~~LoadBuildConfig Fail!"}));
}

TEST_F(BuildConfig, AMissingKeyIsLoggedAtEveryReadAndEmptyValuesTakeTheDefault) {
  // The keys cover the three ways to have no value: empty text, null, and not being there at all.
  // They read the same, but the absent key alone is logged.
  load(R"({"game_url": "", "patch_url": "https://p/", "nothing": null})");
  const struct {
    const char* key;
    std::string value, defaulted;
    bool logged;
  } cases[] = {
      {"patch_url", "https://p/", "https://p/", false},
      {"game_url", "", "fallback", false},
      {"nothing", "", "fallback", false},
      {"absent", "", "fallback", true},
  };
  for (const auto& c : cases) {
    errors.clear();
    EXPECT_EQ(patches.GetBuildConfig(c.key), c.value) << c.key;
    EXPECT_EQ(patches.GetBuildConfigWithDefaultValue(c.key, "fallback"), c.defaulted) << c.key;
    // Each case reads its key twice, once with and once without a default, so an absent key must
    // log two lines. Remembering that it was already reported would give one and fail.
    const std::vector<std::string> expected(c.logged ? 2 : 0,
                                            std::string("buildConfig has no this key:") + c.key);
    EXPECT_EQ(errors, expected) << c.key;
  }

  // Scripts read it the same way.
  script::ScriptState state;
  const auto read = state.run(R"(return Host.PatchMgr.Inst:GetBuildConfig("patch_url"),
    Host.PatchMgr.Inst:GetBuildConfigWithDefaultValue("game_url", "g"))");
  EXPECT_EQ(read[0].as_text(), "https://p/");
  EXPECT_EQ(read[1].as_text(), "g");
}

TEST_F(BuildConfig, NoticeAndIPConfigAddressesComeFromItBeforeTheSettings) {
  // The settings hold other addresses than the configuration, so each result shows which of the
  // two it came from.
  Settings::current().load_text(
      R"({"notice": {"url_template": "https://n/serverlist_{0}.txt", "backup_url_template": "https://b/serverlist_{0}.txt"},
    "launch": {"ipconfig_url": "https://settings/ip.txt", "ipconfig_url_backup": "https://settings/ip2.txt"}})");
  load(R"({"publicnotice_url": "https://cfg/notice.txt", "backup_publicnotice_url": "",
    "ipconfig_url": "https://cfg/ip.txt"})");
  // The flag picks between the two key names: false reads the last argument, true the one before
  // it.
  EXPECT_EQ(patches.GetPublicNoticeURL(false, "backup_publicnotice_url", "publicnotice_url"),
            "https://cfg/notice.txt");
  // The backup key is there but empty, so the settings' backup template is used, with nothing put
  // in place of {0}. A key that is absent, as in the next check, falls back the same way.
  EXPECT_EQ(patches.GetPublicNoticeURL(true, "backup_publicnotice_url", "publicnotice_url"),
            "https://b/serverlist_.txt");
  EXPECT_EQ(patches.GetPublicNoticeURL(false, "backup_x", "x"), "https://n/serverlist_.txt");
  EXPECT_EQ(VUSK::Engine::CLaunchPatchWnd::GetIPConfigURL(false), "https://cfg/ip.txt");
  // The loaded configuration has no "ipconfig_url_backup", so the backup address comes from the
  // settings while the main one above comes from the file.
  EXPECT_EQ(VUSK::Engine::CLaunchPatchWnd::GetIPConfigURL(true), "https://settings/ip2.txt");
}

TEST_F(BuildConfig, ThePackagedFileNamesEveryKeyTheClientReads) {
  const fs::path shipped = fs::path(VUSK_SOURCE_DIR) / "content/base/package/build_config.json";
  // The file from the source tree is copied to where the client looks for it, so it goes through
  // the same loading code as in a real start.
  base::write_file_atomic(file, std::string_view(base::read_file_text(shipped)));
  run(patches.LoadBuildConfig({}));
  for (const char* key :
       {"version_url", "game_url", "patch_url", "patch_content_url", "android_reinstall_url",
        "publicnotice_url", "server_close_notice_url", "server_stop_notice_url", "server_stop_time_url"}) {
    EXPECT_FALSE(patches.GetBuildConfig(key).empty()) << key;
    // The keys of this list come in pairs, with the spare one named by a "backup_" prefix. The
    // spare of "ipconfig_url" has a suffix instead, so the second list names both.
    EXPECT_FALSE(patches.GetBuildConfig(std::string("backup_") + key).empty()) << key;
  }
  for (const char* key :
       {"ipconfig_url", "ipconfig_url_backup", "engine_patch_version_url", "engine_patch_url"})
    EXPECT_FALSE(patches.GetBuildConfig(key).empty()) << key;
  // An absent key logs an error when it is read, so an empty list also shows that each key asked
  // for above was found.
  EXPECT_TRUE(errors.empty());
}

// ---- the update times ---------------------------------------------------------------------------

struct UpdateTimes : ::testing::Test {
  PatchMgr& patches = PatchMgr::Inst();
  // A fixed zone makes the expected timestamps the same on every machine. The offset is eight
  // hours, so local 09:00 is 01:00 UTC.
  UpdateTimes() { engine::Current<engine::TimeZone>::get().set_fixed({std::chrono::hours(8), false, "CST"}); }
  ~UpdateTimes() override {
    // The order matters: setting an end marks the download as succeeded, and setting a start
    // clears that mark again. The end time is emptied in between, and the last call removes the
    // success it brings.
    patches.set_StartUpdateTime({});
    patches.set_EndUpdateTime({});
    patches.set_StartUpdateTime({});  // back to "never finished"
    engine::Current<engine::TimeZone>::get().use_system();
  }
  static base::DateTime local(int hour, int minute, int second) {
    // The kind has to be Local: the conversion then takes the zone's eight hours off.
    return base::DateTime::from_parts(2026, 12, 29, hour, minute, second, 0, base::DateKind::Local);
  }
};

TEST_F(UpdateTimes, TimestampsCountFromTheEpochInLocalTimeAndOnlyAFinishedDownloadHasADuration) {
  // 1970-01-01 08:00 local is the epoch in a zone eight hours ahead.
  EXPECT_EQ(PatchMgr::ConvertToTimestamp(
                base::DateTime::from_parts(1970, 1, 1, 8, 0, 1, 999, base::DateKind::Local)),
            1u);
  // A default date lies long before 1970. The result is unsigned, so it is held at 0 and does not
  // wrap round to a huge number.
  EXPECT_EQ(PatchMgr::ConvertToTimestamp(base::DateTime()), 0u);  // before the epoch
  const uint32_t start = PatchMgr::ConvertToTimestamp(local(9, 0, 0));
  EXPECT_EQ(start, 1798506000u);  // 2026-12-29 01:00 UTC
  // The clock is read twice, once on each side, and a second may turn over in between, hence the
  // tolerance.
  EXPECT_NEAR(PatchMgr::GetCurrentTimestamp(),
              static_cast<double>(engine::utc_now().to_unix_milliseconds() / 1000), 2.0);

  // Never set: nothing to tell.
  patches.set_StartUpdateTime({});
  // The state is -1 both when nothing was ever started and when a download has started but not
  // finished, so it cannot tell the two apart.
  EXPECT_EQ(patches.GetUpdateState(), -1);
  EXPECT_EQ(patches.GetStartUpdateTime(), 0u);
  EXPECT_EQ(patches.GetUpdateUseTime(), 0u);

  patches.set_StartUpdateTime(local(9, 0, 0));
  EXPECT_EQ(patches.GetStartUpdateTime(), start);
  EXPECT_EQ(patches.GetUpdateUseTime(), 0u);  // started, not finished
  EXPECT_EQ(patches.GetUpdateState(), -1);

  patches.set_EndUpdateTime(local(9, 2, 5));
  EXPECT_TRUE(patches.IsUpdateSucceeded());
  EXPECT_EQ(patches.GetUpdateState(), 1);
  EXPECT_EQ(patches.GetEndUpdateTime(), start + 125);
  // From 09:00:00 to 09:02:05 is 2 * 60 + 5 = 125 seconds.
  EXPECT_EQ(patches.GetUpdateUseTime(), 125u);

  // A new start clears the success; the scripts read the same through the application object.
  patches.set_StartUpdateTime(local(10, 0, 0));
  EXPECT_FALSE(patches.IsUpdateSucceeded());
  script::ScriptState state;
  const auto read = state.run(
      "return Host.CAppClient.LoadUpdateState(), Host.CAppClient.LoadUpdateUseTime(), "
      "Host.CAppClient.LoadStartUpdateTime()");
  EXPECT_EQ(read[0].as_int(), -1);
  // An end time was set earlier, but it belongs to the download before, so the new start leaves no
  // duration.
  EXPECT_EQ(read[1].as_int(), 0);
  // 10:00 is one hour after the first start, which adds 3600 seconds.
  EXPECT_EQ(read[2].as_int(), start + 3600);
}

// ---- the store jump -----------------------------------------------------------------------------

struct StoreJump : BuildConfig {
  test_support::HttpServer server;
  test_support::SdkPlugins sdk;
  std::vector<std::string> opened;
  // The route handlers read these at each request through `this`, so a test can change the answer
  // after the routes are set up.
  int primary_status = 200, backup_status = 200;
  std::vector<bool> stamped;  // whether each request carried a "timestamp" value
  std::string primary = R"({"store_a": "https://store.example/a", "store_b": "market://details?id=b"})";
  std::string backup = R"({"store_a": "https://backup.example/a"})";

  StoreJump() {
    // With no exempt prefixes, requests to the loopback server are stamped as well, which the
    // `stamped` list depends on.
    Settings::current().load_text(R"({"web": {"timestamp_exempt_prefixes": []}})");  // loopback too
    sdk.channel = "store_a";
    server.routes().Get("/reinstall.json", [this](const httplib::Request& req, httplib::Response& res) {
      stamped.push_back(req.has_param("timestamp"));
      res.status = primary_status;
      res.set_content(primary, "application/json");
    });
    server.routes().Get("/backup/reinstall.json",
                        [this](const httplib::Request& req, httplib::Response& res) {
                          stamped.push_back(req.has_param("timestamp"));
                          res.status = backup_status;
                          res.set_content(backup, "application/json");
                        });
    // Takes the place of starting a program: the address is noted down, and returning true makes
    // the opening count as done.
    device::UrlOpener::set_spawner([this](const std::string&, const std::vector<std::string>& args) {
      opened.push_back(args.at(0));
      return true;
    });
    // The server's address is known only at run time, so the configuration is put together here,
    // after the routes are in place.
    load(R"({"android_reinstall_url": ")" + server.url("/reinstall.json") + R"(",
      "backup_android_reinstall_url": ")" +
         server.url("/backup/reinstall.json") + R"("})");
    // The store information lives in the shared PatchMgr. What an earlier test left there would
    // let a jump succeed without a fetch.
    patches.set_JumpToAppstoreInfo(std::nullopt);
  }
  ~StoreJump() override {
    // The spawner captures this fixture, so it must be gone before the fixture is.
    device::UrlOpener::set_spawner({});
    patches.set_JumpToAppstoreInfo(std::nullopt);
  }
  // The events' names with the one value that tells them apart.
  std::vector<std::string> told() {
    std::vector<std::string> out;
    for (const base::Json& event : events()) {
      std::string line = event.value("eventName", std::string());
      for (const char* key : {"url", "urlBackup", "backup_url", "status"}) {
        if (const auto found = event.find(key); found != event.end() && found->is_string()) {
          std::string value = found->get<std::string>();
          if (value.find("127.0.0.1") != std::string::npos) value = value.substr(value.find('/', 8));
          // Drops the query with its changing timestamp. Without a "?" the whole value is kept.
          line += std::string(" ") + key + "=" + value.substr(0, value.find('?'));
        }
      }
      out.push_back(line);
    }
    return out;
  }
};

TEST_F(StoreJump, TheChannelsStoreAddressIsOpenedFromTheFirstAddressThatAnswers) {
  const struct {
    const char* name;
    int primary, backup;
    std::string channel;
    std::vector<std::string> opened;
    // The backup is asked only after the first address fails. A channel missing from a good answer
    // does not count as such a failure, so "store_c" causes no second request.
    size_t backup_hits;
  } cases[] = {
      {"primary", 200, 200, "store_a", {"https://store.example/a"}, 0},
      {"backup", 500, 200, "store_a", {"https://backup.example/a"}, 1},
      {"both fail", 404, 500, "store_a", {}, 1},
      {"channel not listed", 200, 200, "store_c", {}, 0},
      // The listed address has a scheme the device does not open: never handed on, and a failure.
      {"refused scheme", 200, 200, "store_b", {}, 0},
  };
  for (const auto& c : cases) {
    primary_status = c.primary;
    backup_status = c.backup;
    sdk.channel = c.channel;
    opened.clear();
    // The server counts hits over its whole life, so each case compares against the count before
    // it.
    const int backup_before = server.hits("/backup/reinstall.json");
    run(patches.DownloadJump2AppstoreInfoIfNeeded());
    // This tells whether a fetch worked, not whether the channel is listed: "store_c" has
    // information and still cannot jump. "both fail" follows a case that fetched successfully, so
    // that older information must not be left over.
    EXPECT_EQ(patches.get_JumpToAppstoreInfo().has_value(), c.primary == 200 || c.backup == 200) << c.name;
    EXPECT_EQ(static_cast<size_t>(server.hits("/backup/reinstall.json") - backup_before), c.backup_hits)
        << c.name;
    // The jump has to come before the check on `opened`, because the address is recorded while it
    // runs.
    EXPECT_EQ(patches.TryJump2AppStore(), !c.opened.empty()) << c.name;
    EXPECT_EQ(opened, c.opened) << c.name;
  }
}

TEST_F(StoreJump, EventsTellEachFetchAndEveryJumpFromScripts) {
  // The first address fails and the backup keeps its 200, so the events show the change from one
  // to the other: start, fail, then a start with the backup's own key. The backup's success posts
  // no event.
  primary_status = 503;
  run(patches.DownloadJump2AppstoreInfoIfNeeded());
  EXPECT_EQ(told(), (std::vector<std::string>{
                        "client_app_download_androidreinstall_start url=/reinstall.json",
                        "client_app_androidreinstall_fail url=/reinstall.json",
                        "client_app_download_androidreinstall_start urlBackup=/backup/reinstall.json",
                    }));
  // Both addresses are stamped, so that no cache answers for the server.
  EXPECT_EQ(stamped, (std::vector<bool>{true, true}));

  // Removes the fetch events, so that the next check sees those of the jump alone.
  HubSdkManager::CacheQMTRList.clear();
  engine::Application::current().identifier = "com.example.game";
  script::ScriptState state;
  // The first address failed, so this jump rests on the backup's answer, which lists "store_a"
  // too.
  EXPECT_TRUE(state.run("return Host.PatchMgr.Inst:TryJump2AppStore()")[0].as_bool());
  EXPECT_EQ(told(), std::vector<std::string>{"client_app_reinstall_cn status=success"});
  const base::Json body = events().at(0);
  EXPECT_EQ(body.value("channel", ""), "store_a");
  EXPECT_EQ(body.value("system", ""), "android");
  EXPECT_EQ(body.value("bundleId", ""), "com.example.game");

  HubSdkManager::CacheQMTRList.clear();
  // With no stored information there is no address to look up. The jump then returns false and
  // does not start a fetch of its own, as no download event follows.
  patches.set_JumpToAppstoreInfo(std::nullopt);
  EXPECT_FALSE(state.run("return Host.PatchMgr.Inst:TryJump2AppStore()")[0].as_bool());
  EXPECT_EQ(told(), (std::vector<std::string>{"client_app_reinstall_cn status=success",
                                              "client_app_reinstall_cn status=failed"}));
}

}  // namespace

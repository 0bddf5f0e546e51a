// The client's whole start against a site on loopback, as a player meets it: the splash, the
// first-run copy, the patch check and download, the engine check, the login addresses and the
// hand-over to the scripts, which then run the patched main file. The second start downloads no
// package.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/client_package.h"
#include "base/file.h"
#include "site_publisher.h"
#include "support/http_server.h"

namespace {

using apptest::Package;
namespace fs = std::filesystem;

// Builds a main file that prints its word and the game version, then quits with status 5 from a
// tick. That status therefore means the scripts were reached, and the word tells which main file
// ran.
std::string main_file(const std::string& says) {
  return "function StartUp()\n  print('" + says +
         " ' .. Host.PatchMgr.Inst.GameVersion)\n"
         "  Host.CTickMgr.RegisterTick_lua(function() Host.Engine.Application.Quit(5) end, 50)\nend\n";
}

// Counts requests for release and patch files since the site started. Version files match neither
// fragment, so a start that merely checks versions leaves the number as it was.
int package_hits(const test_support::HttpServer& site) {
  int n = 0;
  for (const auto& seen : site.seen())
    if (seen.path.find("/release-") != std::string::npos || seen.path.find("/patch-") != std::string::npos)
      ++n;
  return n;
}

TEST(LaunchRoad, APatchedStartRunsThePatchedScriptsAndTheSecondStartDownloadsNoPackage) {
  test_support::HttpServer site;
  const fs::path folder = fs::path(engine::Folders::current().persistent()) / "road-site";
  // The folder has a fixed name, so files of an earlier run are cleared first. It must exist again
  // before the mount below, as httplib refuses to mount a missing directory.
  fs::remove_all(folder);
  fs::create_directories(folder);
  site.routes().set_mount_point("/", folder.string());
  base::write_file_atomic(folder / "engine_version.txt", std::string("1"));

  Package package;
  package.config({{"version_url", site.url("/version.txt")},
                  {"game_url", site.url("/")},
                  {"patch_url", site.url("/")},
                  {"engine_patch_version_url", site.url("/engine_version.txt")},
                  {"engine_patch_url", site.url("/engine/{0}/{1}/vusk.zip")}});
  package.lua(main_file("shipped"));
  // The order matters: the release is published while the main file says "shipped", the patch
  // while it says "patched". The package then gets the shipped file back, so "patched" can reach
  // the log only through the download.
  pack::publish_release(package.root, folder, 1, {});
  package.lua(main_file("patched"));
  pack::publish_patch(package.root, folder, {});
  package.lua(main_file("shipped"));  // the device keeps the shipped package

  const auto first = package.run_online(" --frames 2000");
  ASSERT_EQ(first.status, 5) << first.output;
  EXPECT_NE(first.output.find("LUA: patched 1p1"), std::string::npos) << first.output;
  // Kept as the mark for the second start. It must be above 0, or the equality at the end would
  // hold without anything having been downloaded.
  const int downloaded = package_hits(site);
  EXPECT_GT(downloaded, 0);

  // The same package starts again and must still say "patched" although its own main file says
  // "shipped", so the patch has to come from what the first start stored.
  const auto second = package.run_online(" --frames 2000");
  ASSERT_EQ(second.status, 5) << second.output;
  EXPECT_NE(second.output.find("LUA: patched 1p1"), std::string::npos) << second.output;
  EXPECT_EQ(package_hits(site), downloaded);
}

TEST(LaunchRoad, AVersionFileOfListsObjectsOrTruthValuesFailsTheCheckWithItsRetryBox) {
  test_support::HttpServer site;
  // Valid JSON with the expected keys but a list, an object and a truth value behind them, so the
  // answer parses and fails on its types.
  site.routes().Get("/version.txt", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"EngineVersion": [], "GameVersion": {"a": 1}, "PatchVersion": true})", "text/plain");
  });
  site.routes().Get("/engine_version.txt", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("1", "text/plain");
  });
  Package package;
  package.config({{"version_url", site.url("/version.txt")},
                  {"backup_version_url", site.url("/version.txt")},
                  {"engine_patch_version_url", site.url("/engine_version.txt")},
                  {"engine_patch_url", site.url("/engine/{0}/{1}/vusk.zip")}});
  package.lua(main_file("shipped"));
  const fs::path tour = package.data.parent_path() / "retry-box.json";
  // The tour stage waits for the box's OK button and logs "retry box reached" once it is there,
  // which is how the test sees the box.
  base::write_file_atomic(tour, std::string(R"({"frames": 3000, "stages": [{"name": "retry box",
    "wait": "LaunchCanvas/LaunchWnd/LaunchMessageBox/Buttons/OkButton"}]})"));
  const auto run = package.run_online(" --frames 3000 --tour " + tour.string());
  EXPECT_NE(run.output.find("tour: retry box reached"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("LUA: shipped"), std::string::npos) << run.output;
  // The backup address is the same file, so one hit also shows that the backup was not asked after
  // the bad answer.
  EXPECT_EQ(site.hits("/version.txt"), 1);
  EXPECT_EQ(site.hits("/engine_version.txt"), 0);  // the box is the version check's: nothing ran after it
}

}  // namespace

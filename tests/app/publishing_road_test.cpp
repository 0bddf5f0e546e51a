// The README's publishing commands with the programs themselves, for a version above 1.0.0:
// vusk-pack builds the package and publishes a release and a patch of it, vusk-devserver serves the
// site on loopback, and the client, which reckons its own version from its package, patches and
// runs the scripts.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/client_package.h"
#include "base/file.h"
#include "base/json.h"

namespace {

using apptest::Package;
namespace fs = std::filesystem;

std::string main_file(const std::string& says) {
  return "function StartUp()\n"
         "  print('scripts " +
         says +
         " ' .. Host.PatchMgr.Inst.GameVersion .. ' build ' .. Host.CClientVersion.GetBuildVersion()\n"
         "        .. ' info ' .. Host.CClientVersion.VersionInfo .. ' name ' .. "
         "Host.Extensions.GetVersionName())\n"
         "  Host.HubSdkManager.QMTR_WAIT_TIME = 0  -- reports go out the next frame, before the quit\n"
         "  Host.EventPostManager.Inst:RequestWriteClientPlayerEventForLua('road_check', {})\n"
         "  Host.CTickMgr.RegisterTick_lua(function() Host.Engine.Application.Quit(5) end, 50)\n"
         "end\n";
}

void pack(const std::string& arguments) {
  const auto outcome = apptest::run_command(apptest::program_command("vusk-pack", arguments));
  ASSERT_EQ(outcome.status, 0) << arguments << "\n" << outcome.output;
}

TEST(PublishingRoad, APackageAbove1_0_0PublishedAsItsOwnGameVersionPatchesAndRunsTheScripts) {
  Package package;  // its content folder: the test's design data, build configuration and scripts
  const fs::path root = package.data.parent_path() / "publishing-road";
  fs::remove_all(root);
  fs::create_directories(root / "site");
  const fs::path site = root / "site", shipped = root / "package", patched = root / "package2";
  base::write_file_atomic(site / "engine_version.txt", std::string("1"));

  const auto server =
      apptest::ClientProcess::program("vusk-devserver", "--root " + site.string() + " --port 0");
  ASSERT_TRUE(server->wait_for("\n")) << server->output();
  const std::string said = server->output();
  const size_t at = said.find("http://127.0.0.1:");
  ASSERT_NE(at, std::string::npos) << said;
  const std::string url = said.substr(at, said.find('\n', at) - at) + "/";

  base::Json config = base::parse_json(
      base::read_file_text(fs::path(VUSK_SOURCE_DIR) / "content/base/package/build_config.json"));
  for (const char* key : {"game_url", "patch_url"}) config[key] = url;
  config["version_url"] = url + "version.txt";
  config["engine_patch_version_url"] = url + "engine_version.txt";
  fs::create_directories(package.content / "package");
  base::write_file_atomic(package.content / "package/build_config.json", config.dump(2));
  fs::create_directories(package.content / "lua/mainframe");
  const std::string sources =
      fs::path(VUSK_SOURCE_DIR).string() + "/content/base " + package.content.string();

  base::write_file_atomic(package.content / "lua/mainframe/dazmain.lua", main_file("shipped"));
  pack("build " + sources + " -o " + shipped.string() + " --version 1.0.120");
  pack("release " + shipped.string() + " -o " + site.string() + " --game-version 120");
  base::write_file_atomic(package.content / "lua/mainframe/dazmain.lua", main_file("patched"));
  pack("build " + sources + " -o " + patched.string() + " --version 1.0.120");
  pack("patch " + patched.string() + " -o " + site.string());
  EXPECT_NE(base::read_file_text(site / "version.txt").find("\"EngineVersion\": \"120\""), std::string::npos)
      << base::read_file_text(site / "version.txt");

  const auto run = apptest::run_client("--package " + shipped.string() + " --data " + package.data.string() +
                                       " --headless --fixed-step 16 --frames 3000");
  ASSERT_EQ(run.status, 5) << run.output;
  EXPECT_NE(run.output.find("LUA: scripts patched 120p1 build 120 info 120 name 1.0.120"), std::string::npos)
      << run.output;
  EXPECT_EQ(base::read_file_text(package.persistent() / "GameData/Version.txt"), "120");

  // Every data report, the launch's own and the scripts', names the package's version.
  std::istringstream reports(base::read_file_text(package.persistent() / "reports/sdk-reports.jsonl"));
  int events = 0;
  bool scripts = false;
  for (std::string line; std::getline(reports, line);) {
    const base::Json report = base::parse_json(line);
    if (report.value("type", "") != "PlayFab") continue;
    ++events;
    scripts |= report.value("eventName", "") == "road_check";
    EXPECT_EQ(report.value("VersionName", ""), "1.0.120") << line;
  }
  EXPECT_GT(events, 1);
  EXPECT_TRUE(scripts);
}

}  // namespace

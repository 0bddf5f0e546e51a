// The sample game played through the client binary on the real road: a site on loopback with a
// release and a patch, the game server of the sample's reply file, and the tour, which taps the
// login button and a card and keeps a picture of each stage. The tour fails on any logged error.
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "app/client_package.h"
#include "base/file.h"
#include "engine/assets/texture.h"
#include "game_server.h"
#include "site_publisher.h"
#include "support/http_server.h"

namespace {

using apptest::Package;
namespace fs = std::filesystem;

const fs::path kSource = VUSK_SOURCE_DIR;

struct Heard {
  std::mutex lock;
  std::vector<std::string> lines;
  bool any(const std::regex& pattern) {
    std::lock_guard hold(lock);
    for (const auto& line : lines)
      if (std::regex_search(line, pattern)) return true;
    return false;
  }
};

engine::Color pixel(const fs::path& picture, int x, int y_from_top) {
  const auto texture = engine::Texture2D::decode(base::read_file_bytes(picture));
  return texture->GetPixel(x, texture->height() - 1 - y_from_top);
}

TEST(SampleTour, TheSampleSignsInIsDealtAHandAndPlaysACardWithoutAnError) {
  Heard heard;
  devserver::GameServer game{
      devserver::GameScript(base::read_file_text(kSource / "content/sample/server/game.json")), 0,
      [&](const std::string& line) {
        std::lock_guard hold(heard.lock);
        heard.lines.push_back(line);
      }};

  test_support::HttpServer site;
  const fs::path root = fs::path(engine::Folders::current().persistent());
  const fs::path folder = root / "sample-site";
  fs::remove_all(folder);
  fs::create_directories(folder / "servers");
  site.routes().set_mount_point("/", folder.string());
  base::write_file_atomic(folder / "engine_version.txt", std::string("1"));
  base::write_file_atomic(folder / "servers/1.txt", "127.0.0.1:" + std::to_string(game.port()));
  base::write_file_atomic(folder / "geoip.json",
                          std::string(R"({"status": 200, "data": ["US", "CA", "Toronto"]})"));
  // A newer copy of the packaged IPConfig.txt names the game server's real port.
  const base::Json ip_config = {{"version", 2},
                                {"server_port", game.port()},
                                {"server_group_id", "1"},
                                {"server_ip_test", "127.0.0.1"},
                                {"server_ip_official", "127.0.0.1"},
                                {"audit_status", 0}};
  base::write_file_atomic(folder / "IPConfig.txt", ip_config.dump());

  // The device holds the release; the site adds the sample's patch.
  Package package;
  package.config({{"version_url", site.url("/version.txt")},
                  {"game_url", site.url("/")},
                  {"patch_url", site.url("/")},
                  {"engine_patch_version_url", site.url("/engine_version.txt")},
                  {"engine_patch_url", site.url("/engine/{0}/{1}/vusk.zip")},
                  {"ipconfig_url", site.url("/IPConfig.txt")},
                  {"ipconfig_url_backup", site.url("/IPConfig.txt")}});
  const auto build = [&](bool patched) {
    fs::remove_all(package.root);
    std::vector<fs::path> sources = {kSource / "content/base", kSource / "content/sample"};
    if (patched) sources.push_back(kSource / "content/sample/patch");
    sources.push_back(package.content);
    pack::build_package(sources, package.root, std::nullopt);
  };
  build(false);
  pack::publish_release(package.root, folder, 1, {});
  build(true);
  pack::publish_patch(package.root, folder, {});
  build(false);

  const std::string servers = site.url("/servers/{0}.txt");
  const base::Json settings_json = {
      {"crash", {{"app_key", "0123456789abcdef0123456789abcdef"}}},
      {"geoip", {{"detail_url_format", site.url("/geoip.json?t={0}&token={1}")}, {"token_salt", "sample"}}},
      {"launch", {{"server_list_url_cn", servers}, {"server_list_url_oversea", servers}}},
      {"device", {{"secret_service", false}, {"version_code", 1}, {"sdk", {{"login", "ok"}}}}}};
  const fs::path settings = root / "sample-settings.json";
  base::write_file_atomic(settings, settings_json.dump(2));
  const fs::path pictures = root / "sample-pictures";
  fs::remove_all(pictures);

  const auto run = package.run_online(" --size 1280x720 --settings " + settings.string() + " --tour " +
                                      (kSource / "content/sample/tour.json").string() + " --tour-pictures " +
                                      pictures.string());
  ASSERT_EQ(run.status, 0) << run.output;
  for (const char* name : {"01-splash.png", "02-patch.png", "03-login.png", "04-table.png", "05-played.png"})
    EXPECT_TRUE(fs::exists(pictures / name)) << name;

  // The server saw the account and the SDK account id, never a ticket; the rest went enciphered.
  EXPECT_TRUE(heard.any(std::regex(R"(Login\("guest", "[0-9]+"\) -> Seed\(91, "guest"\) \[cipher 91\])")));
  EXPECT_TRUE(heard.any(std::regex(R"(Ready\(\) -> Deal\(3, 6, 9, 12, 15\))")));
  EXPECT_TRUE(heard.any(std::regex(R"(Play\((3|6|9|12|15)\) -> Played)")));
  EXPECT_NE(run.output.find("LUA: sample: starting 1p1"), std::string::npos) << run.output;

  // The login button is amber; the dealt hand shows white card faces over green felt.
  const engine::Color button = pixel(pictures / "03-login.png", 640, 480);
  EXPECT_GT(button.r, 0.8f);
  EXPECT_LT(button.b, 0.35f);
  const engine::Color felt = pixel(pictures / "04-table.png", 300, 380);
  EXPECT_GT(felt.g, felt.r + 0.1f);
  const engine::Color face = pixel(pictures / "04-table.png", 640, 470);
  EXPECT_GT(face.r + face.g + face.b, 2.4f);
}

}  // namespace

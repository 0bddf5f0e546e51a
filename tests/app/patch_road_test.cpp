// A second patch stopped at any moment of its download leaves the first one whole. The client is
// killed while a package of the second patch is half sent; the next start finds a site that answers
// its version file but no content, and the player carries on with the files on the device: the
// first patch's scripts run with the first patch's assets. Once the site answers again, the second
// patch lands, fetching only what the stopped run had not kept.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "app/client_package.h"
#include "base/file.h"
#include "launch/patch/patch_format.h"
#include "site_publisher.h"
#include "support/http_server.h"

namespace {

using apptest::Package;
namespace fs = std::filesystem;

// The published game: the version files always answer; content can be down, or held half sent.
class Site {
 public:
  explicit Site(fs::path folder) : folder_(std::move(folder)) {
    server_.routes().Get(R"(/(.+))", [this](const httplib::Request& request, httplib::Response& response) {
      answer(request.path, response);
    });
  }
  ~Site() { release(); }

  std::string url(const std::string& path) const { return server_.url(path); }
  /// The `n`th content file asked from now on (from 0) gets half its bytes, then waits for release().
  void hold(int n) {
    std::lock_guard guard(lock_);
    hold_ = n;
    asked_ = 0;
    held_ = released_ = false;
  }
  bool held() const {
    std::lock_guard guard(lock_);
    return held_;
  }
  void release() {
    std::lock_guard guard(lock_);
    released_ = true;
    hold_ = -1;
    changed_.notify_all();
  }
  void down(bool down) {
    std::lock_guard guard(lock_);
    down_ = down;
  }
  /// The content files asked for, packages and code bundles, by name in order.
  std::vector<std::string> fetched() const {
    std::lock_guard guard(lock_);
    return fetched_;
  }
  void forget() {
    std::lock_guard guard(lock_);
    fetched_.clear();
  }

 private:
  void answer(const std::string& path, httplib::Response& response) {
    const fs::path file = folder_ / path.substr(1);
    const bool version = path == "/version.txt" || path == "/engine_version.txt";
    std::unique_lock guard(lock_);
    if ((down_ && !version) || path.find("..") != std::string::npos || !base::file_exists(file)) {
      response.status = down_ ? 503 : 404;
      return;
    }
    auto bytes = std::make_shared<std::string>(base::read_file_text(file));
    const bool content = !version && file.filename() != VUSK::Engine::CHECKSUM_BUNDLE_NAME;
    if (content) fetched_.push_back(file.filename().string());
    if (!content || asked_++ != hold_) {
      response.set_content(*bytes, "application/octet-stream");
      return;
    }
    response.set_content_provider(bytes->size(), "application/octet-stream",
                                  [this, bytes](size_t offset, size_t, httplib::DataSink& sink) {
                                    const size_t half = bytes->size() / 2;
                                    if (offset < half)
                                      return sink.write(bytes->data() + offset, half - offset);
                                    std::unique_lock wait(lock_);
                                    held_ = true;
                                    changed_.notify_all();
                                    changed_.wait(wait, [this] { return released_; });
                                    return false;  // the client is gone by now
                                  });
  }

  fs::path folder_;
  mutable std::mutex lock_;
  std::condition_variable changed_;
  int hold_ = -1, asked_ = 0;
  bool held_ = false, released_ = false, down_ = false;
  std::vector<std::string> fetched_;
  test_support::HttpServer server_;  // last: it stops, with its handlers, before the rest goes
};

// The scripts say which patch they are and which marker asset they read.
void content(Package& package, const std::string& says) {
  fs::create_directories(package.content / "assets/Res");
  base::write_file_atomic(package.content / "assets/Res/Marker.txt", "marker " + says);
  package.lua(
      "function StartUp()\n"
      "  local marker = Host.UIManager.Vello_LoadTextAssetSync('Assets/Res/Marker.txt', 'road')\n"
      "  print('runs " +
      says +
      " with ' .. (marker and marker.text or 'no marker') .. ' at ' .. Host.PatchMgr.Inst.GameVersion)\n"
      "  Host.CTickMgr.RegisterTick_lua(function() Host.Engine.Application.Quit(5) end, 50)\nend\n");
}

void copy_folder(const fs::path& from, const fs::path& to) {
  fs::remove_all(to);
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
}

TEST(PatchRoad, ASecondPatchStoppedAnywhereLeavesTheFirstWholeAndLandsLater) {
  const fs::path folder = fs::path(engine::Folders::current().persistent()) / "patch-road-site";
  fs::remove_all(folder);
  fs::create_directories(folder);
  base::write_file_atomic(folder / "engine_version.txt", std::string("1"));
  Site site(folder);
  Package package;
  package.config({{"version_url", site.url("/version.txt")},
                  {"game_url", site.url("/")},
                  {"patch_url", site.url("/")},
                  {"engine_patch_version_url", site.url("/engine_version.txt")},
                  {"engine_patch_url", site.url("/engine/{0}/{1}/vusk.zip")}});
  pack::PublishOptions options;
  options.limits = {2, 1, 1 << 20, 1, 1 << 20};  // a package a file: a stop between any two
  content(package, "shipped");
  pack::publish_release(package.root, folder, 1, options);
  content(package, "one");
  pack::publish_patch(package.root, folder, options);
  content(package, "shipped");  // the device keeps the shipped package

  const auto first = package.run_online(" --frames 2000");
  ASSERT_EQ(first.status, 5) << first.output;
  ASSERT_NE(first.output.find("LUA: runs one with marker one at 1p1"), std::string::npos) << first.output;
  const fs::path patched = package.data.parent_path() / "patch-road-first";
  copy_folder(package.data, patched);

  content(package, "two");
  pack::publish_patch(package.root, folder, options);
  content(package, "shipped");
  int files = 0;
  for (const auto& item : fs::directory_iterator(folder / "1p2/android"))
    files += item.path().filename() != VUSK::Engine::CHECKSUM_BUNDLE_NAME;
  ASSERT_GE(files, 2);

  const fs::path tour = package.data.parent_path() / "carry-on.json";
  base::write_file_atomic(tour, std::string(R"({"frames": 3000, "stages": [{"name": "carry on",
    "wait": "LaunchCanvas/LaunchWnd/LaunchMessageBox/Buttons/OkButton", "settle": 2, "tap": true, "repeat": 0}]})"));
  for (int stop = 0; stop < files; ++stop) {
    SCOPED_TRACE(stop);
    copy_folder(patched, package.data);
    site.hold(stop);
    {
      apptest::ClientProcess client(package.online(" --frames 100000"));
      // Reading what the client says meanwhile, so that it never waits on a full pipe.
      const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(3);
      while (!site.held() && std::chrono::steady_clock::now() < limit)
        client.wait_for("\x01", apptest::ClientProcess::Limit(100));
      ASSERT_TRUE(site.held()) << client.output();
      client.signal(SIGKILL);
      EXPECT_EQ(client.finish().status, -SIGKILL);
    }
    site.release();

    site.down(true);
    const auto carried = package.run_online(" --frames 3000 --tour " + tour.string());
    site.down(false);
    EXPECT_NE(carried.output.find("LUA: runs one with marker one at 1p1"), std::string::npos)
        << carried.output;
    EXPECT_EQ(carried.output.find("marker two"), std::string::npos) << carried.output;
    EXPECT_EQ(carried.output.find("runs two"), std::string::npos) << carried.output;
  }

  // The last stop held the last file: everything before it waits on the device, whole.
  site.forget();
  const auto landed = package.run_online(" --frames 2000");
  ASSERT_EQ(landed.status, 5) << landed.output;
  EXPECT_NE(landed.output.find("LUA: runs two with marker two at 1p2"), std::string::npos) << landed.output;
  EXPECT_EQ(site.fetched().size(), 1u);
  fs::remove_all(patched);
  fs::remove_all(folder);
}

}  // namespace

// The development server's file site on a free loopback port: whole files with their tags, 304s,
// byte ranges, and paths that would leave the served folder.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>

#include "../engine_core/support.h"
#include "base/file.h"
#include "file_site.h"

namespace {

struct DevServer : ::testing::Test {
  core_test::TempFolder folder;
  std::filesystem::path root = folder.path() / "site";
  std::unique_ptr<devserver::FileSite> site;

  DevServer() {
    base::create_folders(root / "game");
    base::write_file_atomic(root / "game" / "version.txt", std::string_view("abcdefghij"));
    base::write_file_atomic(folder.path() / "secret.txt", std::string_view("outside"));
    std::filesystem::create_symlink(folder.path() / "secret.txt", root / "link.txt");
    site = std::make_unique<devserver::FileSite>(root, 0);
  }
  httplib::Result get(const std::string& path, httplib::Headers headers = {}) {
    httplib::Client client("127.0.0.1", site->port());
    return client.Get(path.c_str(), headers);
  }
};

TEST_F(DevServer, FilesComeWithTagsRangesAndNotModified) {
  ASSERT_GT(site->port(), 0);
  auto whole = get("/game/version.txt");
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->status, 200);
  EXPECT_EQ(whole->body, "abcdefghij");
  const std::string tag = whole->get_header_value("ETag");
  ASSERT_EQ(tag.size(), 42u);  // a quoted SHA-1

  EXPECT_EQ(get("/game/version.txt", {{"If-None-Match", tag}})->status, 304);
  EXPECT_EQ(get("/game/version.txt", {{"If-None-Match", "\"other\", W/" + tag}})->status, 304);
  EXPECT_EQ(get("/game/version.txt", {{"If-None-Match", "\"other\""}})->status, 200);

  auto part = get("/game/version.txt", {{"Range", "bytes=2-4"}});
  EXPECT_EQ(part->status, 206);
  EXPECT_EQ(part->body, "cde");
  EXPECT_EQ(part->get_header_value("Content-Range"), "bytes 2-4/10");
  auto tail = get("/game/version.txt", {{"Range", "bytes=7-"}});
  EXPECT_EQ(tail->body, "hij");
  EXPECT_EQ(get("/game/version.txt", {{"Range", "bytes=50-60"}})->status, 416);

  for (const char* path : {"/missing.txt", "/game", "/../secret.txt", "/game/../../secret.txt", "/link.txt",
                           "/%2e%2e/secret.txt"}) {
    auto answer = get(path);
    ASSERT_TRUE(answer) << path;
    EXPECT_EQ(answer->status, 404) << path;
    EXPECT_EQ(answer->body.find("outside"), std::string::npos) << path;
  }
}

TEST_F(DevServer, AMissingFolderOrABadPortIsRefused) {
  EXPECT_THROW(devserver::FileSite(root, -1), std::runtime_error);
  EXPECT_THROW(devserver::FileSite(folder.path() / "absent", 0), std::runtime_error);
}

}  // namespace

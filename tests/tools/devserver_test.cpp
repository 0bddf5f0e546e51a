// The development server's file site on a free loopback port: whole files with their tags, 304s,
// byte ranges, and paths that would leave the served folder.
#include <gtest/gtest.h>
#include <httplib.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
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

TEST_F(DevServer, TheProgramPrintsItsAddressAndStopsOnATerminateSignal) {
  const std::string program = std::string(VUSK_TEST_BINARY_DIR) + "/bin/vusk-devserver";
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    execl(program.c_str(), program.c_str(), "--root", root.c_str(), "--port", "0", nullptr);
    _exit(127);
  }
  close(out[1]);
  FILE* output = fdopen(out[0], "r");
  char line[512] = {};
  ASSERT_TRUE(fgets(line, sizeof line, output));
  int port = 0;
  ASSERT_EQ(std::sscanf(std::strstr(line, "http://127.0.0.1:"), "http://127.0.0.1:%d", &port), 1) << line;
  httplib::Client client("127.0.0.1", port);
  auto answer = client.Get("/game/version.txt");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->body, "abcdefghij");
  kill(child, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  fclose(output);

  const std::string refused = program + " --root " + (folder.path() / "absent").string() + " 2>&1";
  FILE* bad = popen(refused.c_str(), "r");
  std::string said;
  while (fgets(line, sizeof line, bad)) said += line;
  const int bad_status = pclose(bad);
  EXPECT_TRUE(WIFEXITED(bad_status) && WEXITSTATUS(bad_status) != 0);
  EXPECT_NE(said.find("absent"), std::string::npos) << said;
}

}  // namespace

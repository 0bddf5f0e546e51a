// The development server on free loopback ports: the file site (whole files with their tags,
// 304s, byte ranges, paths that would leave the served folder) and the program with both halves.
#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "../engine_core/support.h"
#include "base/file.h"
#include "file_site.h"
#include "support/loopback_peer.h"

namespace {

// Each test gets its own site over a fresh folder. Members are destroyed in reverse order, so the
// site goes before the temporary folder it serves.
struct DevServer : ::testing::Test {
  core_test::TempFolder folder;
  std::filesystem::path root = folder.path() / "site";
  std::unique_ptr<devserver::FileSite> site;

  DevServer() {
    base::create_folders(root / "game");
    base::write_file_atomic(root / "game" / "version.txt", std::string_view("abcdefghij"));
    base::write_file_atomic(folder.path() / "secret.txt", std::string_view("outside"));
    // The link lies inside the served root but leads to a file beside it, so a check of the path's
    // text alone would let it through.
    std::filesystem::create_symlink(folder.path() / "secret.txt", root / "link.txt");
    // Port 0 lets the system pick a free port; tests ask site->port() for the one it got.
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
  // 40 hex digits and two quotes make 42.
  ASSERT_EQ(tag.size(), 42u);  // a quoted SHA-1

  EXPECT_EQ(get("/game/version.txt", {{"If-None-Match", tag}})->status, 304);
  // If-None-Match may hold a list, and its comparison is weak: the W/ before a matching tag makes
  // no difference, so this is still a 304.
  EXPECT_EQ(get("/game/version.txt", {{"If-None-Match", "\"other\", W/" + tag}})->status, 304);
  EXPECT_EQ(get("/game/version.txt", {{"If-None-Match", "\"other\""}})->status, 200);

  // Both ends of a byte range are inclusive: 2-4 of "abcdefghij" is three bytes, "cde".
  auto part = get("/game/version.txt", {{"Range", "bytes=2-4"}});
  EXPECT_EQ(part->status, 206);
  EXPECT_EQ(part->body, "cde");
  EXPECT_EQ(part->get_header_value("Content-Range"), "bytes 2-4/10");
  auto tail = get("/game/version.txt", {{"Range", "bytes=7-"}});
  EXPECT_EQ(tail->body, "hij");
  // The last byte is number 9, so a range that starts at 50 has nothing to give and is an error,
  // not an empty 206.
  EXPECT_EQ(get("/game/version.txt", {{"Range", "bytes=50-60"}})->status, 416);

  // A folder, a plain or percent-encoded climb and a link leading out are answered just like a
  // missing file, with 404, so the status does not tell that something exists there.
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

// The program run as a child, its standard output read line by line.
struct Program {
  pid_t child = -1;
  FILE* output = nullptr;

  explicit Program(std::vector<std::string> args) {
    const std::string program = std::string(VUSK_TEST_BINARY_DIR) + "/bin/vusk-devserver";
    int out[2];
    EXPECT_EQ(pipe(out), 0);
    child = fork();
    if (child == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      // execv wants writable char pointers ended by a null. They point into `program` and `args`,
      // which both live until the exec.
      std::vector<char*> argv{const_cast<char*>(program.c_str())};
      for (auto& arg : args) argv.push_back(arg.data());
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      // Reached only when execv fails. _exit skips the exit handlers and the stdio buffers copied
      // from the test process, which exit() would run and flush a second time.
      _exit(127);
    }
    // The parent drops its copy of the write end; while it held one, line() would never see end of
    // file after the child died.
    close(out[1]);
    output = fdopen(out[0], "r");
  }
  // Blocks until the child has written a line, and gives "" once its output has ended. A line over
  // 511 characters comes back in pieces.
  std::string line() {
    char text[512] = {};
    return fgets(text, sizeof text, output) ? text : "";
  }
  /// The port after `prefix` in the next line, or 0.
  int port_after(const char* prefix) {
    // This uses up a line whether or not the prefix is in it, so calls must follow the order in
    // which the program prints.
    const std::string said = line();
    int port = 0;
    const size_t at = said.find(prefix);
    if (at != std::string::npos) std::sscanf(said.c_str() + at + std::strlen(prefix), "%d", &port);
    return port;
  }
  /// SIGTERM, then the exit status.
  int stop() {
    kill(child, SIGTERM);
    int status = 0;
    // The pipe is closed after the wait, so that anything the child prints while stopping still
    // has a reader and does not raise SIGPIPE. The result is the raw wait status, to be taken
    // apart with WIFEXITED and WEXITSTATUS.
    EXPECT_EQ(waitpid(child, &status, 0), child);
    fclose(output);
    return status;
  }
};

// Its one line on standard error and its status, for arguments it refuses.
std::pair<int, std::string> refused(const std::string& args) {
  // popen captures standard output alone, so standard error is joined to it. Reading runs to end
  // of file: had the program accepted the arguments and kept serving, this would wait on it.
  const std::string command = std::string(VUSK_TEST_BINARY_DIR) + "/bin/vusk-devserver " + args + " 2>&1";
  FILE* bad = popen(command.c_str(), "r");
  std::string said;
  char line[512];
  while (fgets(line, sizeof line, bad)) said += line;
  return {pclose(bad), said};
}

TEST_F(DevServer, TheProgramPrintsItsAddressAndStopsOnATerminateSignal) {
  Program program({"--root", root.string(), "--port", "0"});
  const int port = program.port_after("http://127.0.0.1:");
  ASSERT_GT(port, 0);
  httplib::Client client("127.0.0.1", port);
  auto answer = client.Get("/game/version.txt");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->body, "abcdefghij");
  const int status = program.stop();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

  const auto [bad_status, said] = refused("--root " + (folder.path() / "absent").string());
  EXPECT_TRUE(WIFEXITED(bad_status) && WEXITSTATUS(bad_status) != 0);
  EXPECT_NE(said.find("absent"), std::string::npos) << said;
}

TEST_F(DevServer, TheProgramPlaysAGameServerFromItsReplyFile) {
  const auto replies = folder.path() / "replies.json";
  base::write_file_atomic(replies, std::string_view(R"({"calls": {"Ping": {"id": 9, "format": "i"}}})"));
  Program program({"--game-port", "0", "--game-script", replies.string()});
  const int port = program.port_after("game server on 127.0.0.1:");
  ASSERT_GT(port, 0);

  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  test_support::LoopbackPeer client(fd);
  // The id 9 in two little-endian bytes, four zero bytes, then 42 (2a) as a four-byte integer,
  // which is the one value format "i" calls for.
  client.send(test_support::hex("09 00 00 00 00 00 2a 00 00 00"));
  EXPECT_EQ(test_support::to_hex(client.read(10)), "09 00 00 00 00 00 2a 00 00 00");  // echoed
  // The connection is reported before the call, and each line() takes the next line, so these two
  // checks cannot change places.
  EXPECT_NE(program.line().find("connected"), std::string::npos);
  EXPECT_NE(program.line().find("Ping(42) -> Ping(42)"), std::string::npos);
  const int status = program.stop();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

  // A port without a script, a script without a port, and no arguments at all.
  for (const std::string& args :
       {std::string("--game-port 0"), "--game-script " + replies.string(), std::string()}) {
    const auto [bad_status, said] = refused(args);
    EXPECT_TRUE(WIFEXITED(bad_status) && WEXITSTATUS(bad_status) != 0) << args;
    EXPECT_FALSE(said.empty()) << args;
  }
  // The first program has stopped by now, so its reply file can be overwritten with one whose
  // format letter is unknown.
  base::write_file_atomic(replies, std::string_view(R"({"calls": {"Ping": {"id": 9, "format": "x"}}})"));
  const auto [bad_status, said] = refused("--game-port 0 --game-script " + replies.string());
  EXPECT_TRUE(WIFEXITED(bad_status) && WEXITSTATUS(bad_status) != 0);
  EXPECT_NE(said.find("'x' is no format letter"), std::string::npos) << said;
}

}  // namespace

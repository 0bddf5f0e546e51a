// The client's command line, as a person or a script author's tooling meets it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/client_package.h"
#include "app/client_run.h"
#include "base/file.h"
#include "engine/storage/folders.h"

namespace {

using apptest::run_client;

// Starts the client binary with faulty command lines, start files or GL setup and judges it from
// outside, by exit status and printed text. The first two tests need no more than an existing
// folder as the package, since those runs end early. The last one builds a whole package and
// breaks one input per row. Counting newlines is how the tests hold the client to a single line of
// output.
TEST(CommandLine, BadArgumentsEndWithOneClearLineAndAFailingStatus) {
  const std::string package = engine::Folders::current().persistent();
  // The rows after the second name a folder that exists, so the run gets past the package check
  // and fails on the option under test. With a missing folder they would show the second row's
  // message instead.
  const struct {
    std::string arguments;
    std::string says;
  } cases[] = {
      {"", "--package is required"},
      {"--package /no/such/folder", "the package folder \"/no/such/folder\" does not exist"},
      {"--package " + package + " --size 12", "--size wants WxH"},
      {"--package " + package + " --fixed-step 0", "--fixed-step"},
      {"--package " + package + " --settings /no/such.json", "the settings file"},
  };
  for (const auto& c : cases) {
    const auto outcome = run_client(c.arguments);
    EXPECT_NE(outcome.status, 0) << c.arguments;
    EXPECT_NE(outcome.output.find(c.says), std::string::npos) << outcome.output;
    // A count of exactly 1 rules out extra log or usage lines as well as a message that lacks its
    // closing newline.
    EXPECT_EQ(std::count(outcome.output.begin(), outcome.output.end(), '\n'), 1) << outcome.output;
  }
}

TEST(CommandLine, WithoutAnyGlTheClientEndsWithOneClearLine) {
  const std::string package = engine::Folders::current().persistent();
  // No GL vendor library to be found: neither a window nor the headless surface can draw.
  setenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent/vendor.json", 1);
  // The variable has to be set before this call, because a child process takes its environment at
  // the moment it starts.
  const auto outcome = run_client("--package " + package + " --headless --frames 1");
  // Removed before the checks, so that clients started by later tests of this process can find
  // their GL library again.
  unsetenv("__EGL_VENDOR_LIBRARY_FILENAMES");
  EXPECT_EQ(outcome.status, 1);
  // `rfind` with position 0 can match only at the very start, so nothing may be printed ahead of
  // the message.
  EXPECT_EQ(outcome.output.rfind("vusk: no OpenGL ES 3 without a display", 0), 0u) << outcome.output;
  EXPECT_EQ(std::count(outcome.output.begin(), outcome.output.end(), '\n'), 1) << outcome.output;
}

}  // namespace

// Every file read at start and every number of the command line: whatever is wrong with it, the run
// ends with a failing status and one line saying what, never with an abort.
TEST(CommandLine, BadStartFilesAndNumbersEndWithOneClearLine) {
  apptest::Package package;
  const std::filesystem::path config = package.root / "build_config.json";
  // Kept because the "config" rows overwrite this file, and the rows of other kinds need it whole.
  const std::string shipped = base::read_file_text(config);
  const std::filesystem::path file = package.data.parent_path() / "start-file.json";
  const std::string named = "\"" + file.string() + "\"";
  // A stage with nothing wrong in it, so that a row using it fails for its "frames" or "memory"
  // value alone.
  const std::string stage = R"({"name": "a", "wait": "X"})";
  // Several numbers are picked to look valid once cut down. 4294967297 is 2^32 + 1 and would
  // become 1 in 32 bits, inside the ranges of --fixed-step and --size. 18446744073709551615 is
  // 2^64 - 1 and would become -1 as a signed 64-bit value. The expected texts show that the value
  // is refused as it was written. Rows that give only part of a message leave its remaining words
  // free to change.
  const struct {
    std::string arguments;  ///< after the package and data folders
    const char* kind;       ///< the file `content` goes to: "tour", "settings", "config" or none
    std::string content;
    std::string says;
  } cases[] = {
      {"--frames 0", "", "", "--frames: a whole number from 1 to 9223372036854775807 is expected, not \"0\""},
      {"--frames 99999999999999999999", "", "", "is expected, not \"99999999999999999999\""},
      {"--frames 2.5", "", "", "--frames: a whole number from 1 to"},
      {"--fixed-step 4294967297", "", "", "--fixed-step: a whole number from 1 to 1000 is expected"},
      {"--size 4294967297x720", "", "", "--size wants WxH"},
      {"", "tour", R"({"frames": "many", "stages": [)" + stage + "]}",
       "the tour " + named + ": \"frames\" is \"many\", where a whole number from 1 to"},
      {"", "tour", R"({"frames": 18446744073709551615, "stages": [)" + stage + "]}",
       "\"frames\" is 18446744073709551615, where a whole number"},
      {"", "tour", R"({"stages": [{"name": "a", "wait": "X", "settle": "3"}]})",
       "\"settle\" of the stage \"a\" is \"3\", where a whole number from 0 to 2147483647 is expected"},
      {"", "tour", R"({"stages": [{"name": 7, "wait": "X"}]})", "stage 1's \"name\" is 7, where a text"},
      {"", "tour", R"({"stages": [{"wait": "X", "tap": 1}]})", "\"tap\" of the stage \"stage 1\" is 1"},
      {"", "tour", R"({"memory": [10, -1], "stages": [)" + stage + "]}", "a frame of \"memory\" is -1"},
      {"", "tour", R"({"stages": ["X"]})", "stage 1 is \"X\", where an object is expected"},
      {"", "tour", "[1]", "the tour " + named + ": it is [1], where an object is expected"},
      {"", "tour", "{\"stages\": [", "the tour " + named + ": bad JSON"},
      {"", "settings", "{\"web\": ", "the settings file " + named + ": bad JSON"},
      {"", "settings", "[]", "the settings file " + named + ": settings must be a JSON object"},
      {"", "settings", R"({"web": {"trust_store": 5}})", "setting 'web.trust_store' (text) of"},
      {"", "config", "{\"version\": ", "the package's build_config.json: bad JSON"},
      {"", "config", "\"1.0.0\"", "the package's build_config.json is not a JSON object"},
      {"", "config", R"({"version": 1.2})", "\"version\" is 1.2, where a text is expected"},
      {"", "config", R"({"game_url": ["x"]})", "\"game_url\" is [\"x\"], where a text is expected"},
  };
  for (const auto& c : cases) {
    std::string arguments = "--package " + package.root.string() + " --data " + package.data.string() +
                            " --headless --development " + c.arguments;
    const std::string kind = c.kind;
    // Written on every pass, so a row never inherits the broken config of the row before it and
    // reports that fault in place of its own.
    base::write_file_atomic(config, kind == "config" ? c.content : shipped);
    // For these two kinds the kind is also the option's name: "tour" adds " --tour" and the file's
    // path. A "config" row adds nothing, since the client finds that file inside the package.
    if (!kind.empty() && kind != "config") {
      base::write_file_atomic(file, c.content);
      arguments += " --" + kind + " " + file.string();
    }
    const auto outcome = run_client(arguments);
    EXPECT_GT(outcome.status, 0) << arguments << "\n" << outcome.output;
    // By shell convention a process killed by a signal shows 128 plus the signal's number, so an
    // abort, signal 6, would read 134 and fail here. An orderly failure lies between 1 and 127.
    EXPECT_LT(outcome.status, 128) << arguments << "\n" << outcome.output;
    EXPECT_EQ(outcome.output.rfind("vusk: ", 0), 0u) << arguments << "\n" << outcome.output;
    EXPECT_NE(outcome.output.find(c.says), std::string::npos) << arguments << "\n" << outcome.output;
    EXPECT_EQ(std::count(outcome.output.begin(), outcome.output.end(), '\n'), 1) << outcome.output;
  }
  base::write_file_atomic(config, shipped);
}

// The client's command line, as a person or a script author's tooling meets it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/storage/folders.h"

namespace {

struct Outcome {
  int status;
  std::string output;  ///< standard error and standard output together
};

Outcome run_client(const std::string& arguments) {
  const std::string command = std::string(VUSK_TEST_BINARY_DIR) + "/bin/vusk " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  std::array<char, 512> chunk{};
  while (size_t n = fread(chunk.data(), 1, chunk.size(), pipe)) output.append(chunk.data(), n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(CommandLine, BadArgumentsEndWithOneClearLineAndAFailingStatus) {
  const std::string package = engine::Folders::current().persistent();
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
    const Outcome outcome = run_client(c.arguments);
    EXPECT_NE(outcome.status, 0) << c.arguments;
    EXPECT_NE(outcome.output.find(c.says), std::string::npos) << outcome.output;
    EXPECT_EQ(std::count(outcome.output.begin(), outcome.output.end(), '\n'), 1) << outcome.output;
  }
}

TEST(CommandLine, FixedStepFramesEndTheRunAndDataGoesWhereItIsTold) {
  const std::filesystem::path data = engine::Folders::current().persistent() + "/client-run";
  const Outcome outcome =
      run_client("--package " + engine::Folders::current().persistent() + " --data " + data.string() +
                 " --headless --fixed-step 16 --frames 30 --size 640x360");
  EXPECT_EQ(outcome.status, 0) << outcome.output;
  EXPECT_TRUE(std::filesystem::is_directory(data / "data"));
  EXPECT_TRUE(std::filesystem::is_directory(data / "cache"));
}

}  // namespace

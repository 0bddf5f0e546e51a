// The client's command line, as a person or a script author's tooling meets it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/client_run.h"

#include "engine/storage/folders.h"

namespace {

using apptest::run_client;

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
    const auto outcome = run_client(c.arguments);
    EXPECT_NE(outcome.status, 0) << c.arguments;
    EXPECT_NE(outcome.output.find(c.says), std::string::npos) << outcome.output;
    EXPECT_EQ(std::count(outcome.output.begin(), outcome.output.end(), '\n'), 1) << outcome.output;
  }
}

}  // namespace

// The client's command line, as a person or a script author's tooling meets it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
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

TEST(CommandLine, WithoutAnyGlTheClientEndsWithOneClearLine) {
  const std::string package = engine::Folders::current().persistent();
  // No GL vendor library to be found: neither a window nor the headless surface can draw.
  setenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent/vendor.json", 1);
  const auto outcome = run_client("--package " + package + " --headless --frames 1");
  unsetenv("__EGL_VENDOR_LIBRARY_FILENAMES");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.output.rfind("vusk: no OpenGL ES 3 without a display", 0), 0u) << outcome.output;
  EXPECT_EQ(std::count(outcome.output.begin(), outcome.output.end(), '\n'), 1) << outcome.output;
}

}  // namespace

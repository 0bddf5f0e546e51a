// Every test writes below one temporary folder, never into the user's own data, and reaches the
// desktop's device classes as the client does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "device/desktop/desktop.h"
#include "engine/storage/folders.h"

namespace {

class TemporaryFolders : public ::testing::Environment {
 public:
  void SetUp() override {
    char pattern[] = "/tmp/vusk-tests-XXXXXX";
    root_ = mkdtemp(pattern);
    ::setenv("XDG_DATA_HOME", (root_ / "xdg-data").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (root_ / "xdg-cache").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root_ / "xdg-config").c_str(), 1);  // the device's key file
    engine::Folders::current().use_data_root(root_);
    // Unset, the packaged folder is the working folder: the source tree when run by hand.
    engine::Folders::current().set_packaged(root_ / "package");
    engine::Folders::current().create();
    device::install_desktop_plugins();
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

 private:
  std::filesystem::path root_;
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new TemporaryFolders);

}  // namespace

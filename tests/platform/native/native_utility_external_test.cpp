// The device identifier's backup file: the file wins over the local copy, a refused storage
// permission counts as no file, and a new identifier is kept locally only.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/file.h"
#include "device/desktop/desktop.h"
#include "device/gateway.h"
#include "platform/native/native_utility.h"

namespace {

namespace fs = std::filesystem;

struct BackupFile : ::testing::Test {
  bool granted = false;
  std::optional<std::pair<bool, std::string>> loaded;
  std::optional<bool> saved;
  fs::path file;
  BackupFile() {
    auto provider = std::make_shared<device::MethodTable>("com.corvane.tools.PermissionProvider");
    provider->on("HasPermission", [this](const device::Arguments& a) {
      return reflect::Value(granted && a.at(0).as_int() == 8);  // write external storage
    });
    device::Gateway::current().install("com.corvane.tools.PermissionProvider", provider);
    file = fs::path(NativeUtility::GetAbosolutePath()) / "Vyk" / "Vyk_Cache.txt";
    std::error_code ignored;
    fs::remove(file, ignored);
  }
  ~BackupFile() override {
    device::Gateway::current().install("com.corvane.tools.PermissionProvider", nullptr);
    device::install_desktop_plugins();
    NativeUtility::SaveUUIDToLocal("");
  }
  void load() {
    loaded.reset();
    NativeUtility::LoadUUIDFromExternal(reflect::Delegate<void(bool, std::string)>::from(
        [this](bool restored, std::string uuid) { loaded.emplace(restored, std::move(uuid)); }));
  }
  void save(const std::string& uuid) {
    saved.reset();
    NativeUtility::SaveUUIDToExternal(uuid,
                                      reflect::Delegate<void(bool)>::from([this](bool ok) { saved = ok; }));
  }
};

TEST_F(BackupFile, TheFileWinsAndIsKeptLocally) {
  granted = true;
  save("file-id");
  ASSERT_EQ(saved, true);
  EXPECT_EQ(base::read_file_text(file), "file-id");  // no byte-order mark, no line end
  NativeUtility::SaveUUIDToLocal("local-id");
  load();
  EXPECT_EQ(loaded, std::make_pair(true, std::string("file-id")));
  EXPECT_EQ(NativeUtility::LoadUUIDFromLocal(), "file-id");
}

TEST_F(BackupFile, ARefusedPermissionReadsNoFileAndWritesNone) {
  granted = true;
  save("file-id");
  granted = false;
  NativeUtility::SaveUUIDToLocal("local-id");
  load();
  EXPECT_EQ(loaded, std::make_pair(true, std::string("local-id")));

  NativeUtility::SaveUUIDToLocal("");
  load();
  ASSERT_TRUE(loaded);
  EXPECT_FALSE(loaded->first);
  EXPECT_FALSE(loaded->second.empty());
  EXPECT_NE(loaded->second, "file-id");
  EXPECT_EQ(NativeUtility::LoadUUIDFromLocal(), loaded->second);  // kept locally...
  EXPECT_EQ(base::read_file_text(file), "file-id");               // ...but not written to the file

  save("other-id");
  EXPECT_EQ(saved, false);
  EXPECT_EQ(base::read_file_text(file), "file-id");
}

}  // namespace

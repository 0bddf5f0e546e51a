// The device identifier's backup file: the file wins over the local copy, a refused storage
// permission counts as no file, and a new identifier is kept locally only.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>

#include "base/file.h"
#include "base/json.h"
#include "device/desktop/desktop.h"
#include "device/facts.h"
#include "engine/scene/world.h"
#include "host/lua/lumo_manager.h"
#include "platform/native/native_utility.h"

namespace {

namespace fs = std::filesystem;
using VUSK::Engine::Common::LumoManager;

// The storage permission goes the whole road: the permission service, the desktop's permission class
// by the facts, and its answer a frame later.
struct BackupFile : ::testing::Test {
  engine::World world;
  std::optional<std::pair<bool, std::string>> loaded;
  std::optional<bool> saved;
  fs::path file;
  BackupFile() {
    LumoManager::CreateLuaEnv();
    LumoManager::RegisterCFunction();
    LumoManager::DoLuaScript(
        "Host.LumoManager.notifyCallback.Android_FuncGetPermissionLanguage = function(code) return 'for the "
        "id' end");
    file = fs::path(NativeUtility::GetAbosolutePath()) / "Vyk" / "Vyk_Cache.txt";
    std::error_code ignored;
    fs::remove(file, ignored);
  }
  ~BackupFile() override {
    device::Facts::current().load(nullptr);
    device::install_desktop_plugins();
    NativeUtility::SaveUUIDToLocal("");
    LumoManager::DisposeLuaEnv();
  }
  void grant(bool granted) {
    device::install_desktop_plugins();  // what the run granted starts afresh
    device::Facts::current().load(base::parse_json(granted ? R"({"permissions": {"granted": [8]}})"
                                                           : R"({"permissions": {"refused": [8]}})"));
  }
  void frames() {
    for (int i = 0; i < 3; ++i) world.frame(0.016f);
  }
  void load() {
    loaded.reset();
    NativeUtility::LoadUUIDFromExternal(reflect::Delegate<void(bool, std::string)>::from(
        [this](bool restored, std::string uuid) { loaded.emplace(restored, std::move(uuid)); }));
    frames();
  }
  void save(const std::string& uuid) {
    saved.reset();
    NativeUtility::SaveUUIDToExternal(uuid,
                                      reflect::Delegate<void(bool)>::from([this](bool ok) { saved = ok; }));
    frames();
  }
};

TEST_F(BackupFile, TheFileWinsAndIsKeptLocally) {
  grant(true);
  save("file-id");
  ASSERT_EQ(saved, true);
  EXPECT_EQ(base::read_file_text(file), "file-id");  // no byte-order mark, no line end
  NativeUtility::SaveUUIDToLocal("local-id");
  load();
  EXPECT_EQ(loaded, std::make_pair(true, std::string("file-id")));
  EXPECT_EQ(NativeUtility::LoadUUIDFromLocal(), "file-id");
}

TEST_F(BackupFile, ARefusedPermissionReadsNoFileAndWritesNone) {
  grant(true);
  save("file-id");
  grant(false);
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

// Tokens, the account name and its password, kept by the file store where no secret service answers:
// never in the clear, under a key file only its user can read, and a wrong key reads as nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "base/file.h"
#include "device/facts.h"
#include "engine/storage/folders.h"
#include "platform/native/native_utility.h"

namespace {

namespace fs = std::filesystem;

struct SecretFile : ::testing::Test {
  fs::path data = engine::Folders::current().persistent();
  fs::path key = fs::path(engine::Folders::current().temporary_cache()).parent_path() / "keys" / "device.key";
  SecretFile() {
    device::Facts::current().load(base::Json{{"secret_service", false}, {"secret_key_file", key.string()}});
    std::error_code ignored;
    fs::remove(key, ignored);
    fs::remove(data / "device_secrets.json", ignored);
  }
  ~SecretFile() override { device::Facts::current().load(base::Json::object()); }

  void save_all(const std::string& prefix) {
    NativeUtility::SaveQZTokenToLocal(prefix + "-qz-token-7f3a");
    NativeUtility::SaveFBTokenToLocal(prefix + "-fb-token-91c2");
    NativeUtility::SaveLastQZAccountNameToLocal(prefix + "-player@example.org");
    NativeUtility::SaveLastQZAccountPwdToLocal(prefix + "-hunter2; drop");
  }
  std::vector<std::string> load_all() {
    return {NativeUtility::LoadQZTokenFromLocal(), NativeUtility::LoadFBTokenFromLocal(),
            NativeUtility::LoadLastQZAccountNameFromLocal(), NativeUtility::LoadLastQZAccountPwdFromLocal()};
  }
};

TEST_F(SecretFile, SecretsReadBackButNeverStandInTheClearInTheDataFolder) {
  save_all("s");
  EXPECT_EQ(load_all(), (std::vector<std::string>{"s-qz-token-7f3a", "s-fb-token-91c2",
                                                  "s-player@example.org", "s-hunter2; drop"}));
  ASSERT_TRUE(base::file_exists(data / "device_secrets.json"));
  for (const auto& entry : fs::recursive_directory_iterator(data)) {
    if (!entry.is_regular_file()) continue;
    const std::string text = base::read_file_text(entry.path());
    for (const char* secret : {"qz-token-7f3a", "fb-token-91c2", "player@example.org", "hunter2"})
      EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in " << entry.path();
  }
  struct stat info {};
  ASSERT_EQ(::stat(key.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  NativeUtility::SaveFBTokenToLocal("");  // an empty value removes the secret
  EXPECT_EQ(NativeUtility::LoadFBTokenFromLocal(), "");
  EXPECT_EQ(NativeUtility::LoadQZTokenFromLocal(), "s-qz-token-7f3a");
}

TEST_F(SecretFile, AWrongKeyFileGivesEmptyLoads) {
  save_all("w");
  const std::string other(32, '\x5a');
  fs::remove(key);
  base::write_file_atomic(key, std::string_view(other));
  EXPECT_EQ(load_all(), std::vector<std::string>(4));

  base::write_file_atomic(key, std::string_view("short"));  // not a key at all
  EXPECT_EQ(load_all(), std::vector<std::string>(4));

  fs::remove(key);  // the key is gone: a save makes a new one, and the new secret reads back
  NativeUtility::SaveQZTokenToLocal("fresh");
  EXPECT_EQ(NativeUtility::LoadQZTokenFromLocal(), "fresh");
  EXPECT_EQ(NativeUtility::LoadFBTokenFromLocal(), "");
}

}  // namespace

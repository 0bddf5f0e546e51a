// The background copy out of the package, polled once a frame as the launch code does.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "base/file.h"
#include "engine/scene/world.h"
#include "engine/storage/folders.h"
#include "platform/native/native_utility.h"

namespace {

namespace fs = std::filesystem;

struct PackagedCopy : ::testing::Test {
  engine::World world;
  fs::path root = fs::path(engine::Folders::current().persistent()) / "copy-test";
  fs::path package = root / "package";
  std::string previous_package = engine::Folders::current().packaged();
  PackagedCopy() {
    base::create_folders(package / "data");
    engine::Folders::current().set_packaged(package);
  }
  ~PackagedCopy() override {
    engine::Folders::current().set_packaged(previous_package);
    base::remove_tree(root);
  }
  // Frames until the copy is over; the copy itself runs on its own thread.
  float frames_until_done(int* frames = nullptr) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    float progress = NativeUtility::GetCopyFilesProgress();
    int count = 0;
    while (progress >= 0 && progress < 1 && std::chrono::steady_clock::now() < give_up) {
      EXPECT_LT(progress, 1.f);
      world.frame(0.016);
      progress = NativeUtility::GetCopyFilesProgress();
      ++count;
    }
    if (frames) *frames = count;
    return progress;
  }
};

TEST_F(PackagedCopy, CopiesEveryFileAndReportsProgressUntilDone) {
  const std::string big(3 * 1024 * 1024 + 17, 'x');
  base::write_file_atomic(package / "data" / "big.bin", std::string_view(big));
  base::write_file_atomic(package / "small.txt", std::string_view("small"));
  base::write_file_atomic(package / "empty.txt", std::string_view(""));
  const fs::path out = root / "out";

  NativeUtility::StartCopyFileProcess(
      {"data/big.bin", "small.txt", "empty.txt"},
      {(out / "a/big.bin").string(), (out / "small.txt").string(), (out / "empty.txt").string()});
  EXPECT_EQ(NativeUtility::GetCopyFilesProgress(), 0.f);  // reset at once, before the thread runs
  EXPECT_GE(frames_until_done(), 1.f);
  EXPECT_EQ(base::read_file_text(out / "a/big.bin"), big);
  EXPECT_EQ(base::read_file_text(out / "small.txt"), "small");
  EXPECT_TRUE(base::file_exists(out / "empty.txt"));
  EXPECT_FALSE(base::path_exists(out / "small.txt.part"));
  EXPECT_EQ(NativeUtility::GetCopyFilesErrorInfo(), "");

  // A new copy starts from 0 again, even right after a finished one; this one is large, so that its
  // thread is still at work when the next line reads even on a loaded machine.
  const std::string large(48 * 1024 * 1024, 'y');
  base::write_file_atomic(package / "data" / "large.bin", std::string_view(large));
  NativeUtility::StartCopyFileProcess({"data/large.bin"}, {(out / "again.bin").string()});
  EXPECT_LT(NativeUtility::GetCopyFilesProgress(), 1.f);
  EXPECT_GE(frames_until_done(), 1.f);

  NativeUtility::StartCopyFileProcess({}, {});
  EXPECT_GE(NativeUtility::GetCopyFilesProgress(), 1.f);  // nothing to copy is done at once
}

TEST_F(PackagedCopy, FailuresAreNegativeWithTheirReason) {
  base::write_file_atomic(package / "small.txt", std::string_view("small"));
  const struct {
    std::vector<std::string> sources, destinations;
    const char* reason;
  } cases[] = {
      {{"small.txt", "missing.txt"}, {(root / "o1").string(), (root / "o2").string()}, "missing.txt"},
      {{"../outside.txt"}, {(root / "o3").string()}, "../outside.txt"},
      {{"/etc/hostname"}, {(root / "o4").string()}, "/etc/hostname"},
      {{"small.txt"}, {"relative/out.txt"}, "relative/out.txt"},
  };
  for (const auto& c : cases) {
    NativeUtility::StartCopyFileProcess(c.sources, c.destinations);
    EXPECT_LT(frames_until_done(), 0.f) << c.reason;
    EXPECT_NE(NativeUtility::GetCopyFilesErrorInfo().find(c.reason), std::string::npos)
        << NativeUtility::GetCopyFilesErrorInfo();
  }
  EXPECT_FALSE(base::path_exists(root / "o1"));  // checked before anything is written
  EXPECT_FALSE(base::path_exists(root / "o3"));

  // A request that cannot be read fails at once, rather than leaving the last copy's "done".
  NativeUtility::StartCopyFileProcess({}, {});
  NativeUtility::StartCopyFileProcess({"small.txt"}, {});
  EXPECT_LT(NativeUtility::GetCopyFilesProgress(), 0.f);
  EXPECT_NE(NativeUtility::GetCopyFilesErrorInfo().find("1 sources for 0"), std::string::npos);

  // Without a package, a packaged path must not be read from the working folder.
  engine::Folders::current().set_packaged("");
  NativeUtility::StartCopyFileProcess({"small.txt"}, {(root / "o5").string()});
  EXPECT_LT(frames_until_done(), 0.f);
  EXPECT_NE(NativeUtility::GetCopyFilesErrorInfo().find("no application package"), std::string::npos);
}

}  // namespace

/*
 * Tests whole-file reads, atomic replacement, folder creation and tree removal on a real file
 * system. The tests run inside a folder the fixture makes before and removes after, so they see
 * nothing of one another. Failures must be of kind IO and name the path. The last test forks a
 * writer and kills it at random moments to show that a replacement is never seen half done.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "base/failure.h"
#include "base/file.h"

namespace {

namespace fs = std::filesystem;

class FileTest : public ::testing::Test {
 protected:
  // The process id keeps test processes running side by side apart. The removal first clears what
  // an earlier process with the same id may have left.
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("vusk-file-test-" + std::to_string(::getpid()));
    base::remove_tree(root_);
    base::create_folders(root_);
  }
  void TearDown() override { base::remove_tree(root_); }

  static void expect_io(const auto& action, const fs::path& named) {
    try {
      action();
      ADD_FAILURE() << "no failure for " << named;
    } catch (const base::Failure& failure) {
      EXPECT_EQ(failure.kind(), base::FailureKind::IO);
      EXPECT_NE(std::string(failure.what()).find(named.string()), std::string::npos) << failure.what();
    }
  }

  fs::path root_;
};

TEST_F(FileTest, ReadsAndReplacesWholeFiles) {
  fs::path file = root_ / "a.txt";
  base::write_file_atomic(file, std::string_view("first"));
  // The first three bytes are a UTF-8 byte order mark: reading as text drops it, reading as bytes
  // keeps it, hence 3 + 6 = 9.
  base::write_file_atomic(file, std::string_view("\xEF\xBB\xBFsecond"));
  EXPECT_EQ(base::read_file_text(file), "second");
  EXPECT_EQ(base::read_file_bytes(file).size(), 9u);
  EXPECT_EQ(base::file_size(file), 9u);
  base::Bytes binary(200'000);
  // Multiplying by 7 modulo 256 runs through all byte values, zeros and line feeds included.
  for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<std::uint8_t>(i * 7);
  base::write_file_atomic(file, binary);
  EXPECT_EQ(base::read_file_bytes(file), binary);
  EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()),
            1);  // no temporaries left

  expect_io([&] { base::read_file_bytes(root_ / "missing"); }, root_ / "missing");
  expect_io([&] { base::read_file_bytes(root_); }, root_);
  // The writer does not create missing parent folders; that is left to create_folders.
  expect_io([&] { base::write_file_atomic(root_ / "no" / "x", std::string_view("x")); }, root_ / "no" / "x");
  expect_io([&] { base::file_size(root_ / "missing"); }, root_ / "missing");
  // A plain file stands where a folder is needed.
  expect_io([&] { base::create_folders(file / "sub"); }, file / "sub");
}

TEST_F(FileTest, FoldersAndTreesWithoutFollowingLinks) {
  fs::path outside = root_ / "outside";
  base::create_folders(outside);
  base::write_file_atomic(outside / "keep.txt", std::string_view("keep"));
  fs::path tree = root_ / "tree";
  base::create_folders(tree / "a" / "b");
  base::create_folders(tree / "a" / "b");  // again is fine
  base::write_file_atomic(tree / "a" / "b" / "f", std::string_view("x"));
  fs::create_directory_symlink(outside, tree / "a" / "link");
  fs::create_symlink(outside / "keep.txt", tree / "file-link");

  // The existence checks follow links, while remove_tree deletes the link and leaves its target,
  // as keep.txt shows below.
  EXPECT_TRUE(base::folder_exists(tree / "a" / "link"));
  EXPECT_TRUE(base::file_exists(tree / "file-link"));
  EXPECT_FALSE(base::file_exists(tree / "a"));
  EXPECT_EQ(base::remove_tree(tree), 6u);  // tree, a, b, f, link, file-link
  EXPECT_FALSE(base::path_exists(tree));
  EXPECT_EQ(base::read_file_text(outside / "keep.txt"), "keep");
  // A missing tree counts as 0 removed and is no failure, which SetUp relies on.
  EXPECT_EQ(base::remove_tree(tree), 0u);

  // path_exists looks at the link itself and file_exists at its target, so the two differ for a
  // dangling link.
  fs::create_symlink(root_ / "nowhere", root_ / "dangling");
  EXPECT_TRUE(base::path_exists(root_ / "dangling"));
  EXPECT_FALSE(base::file_exists(root_ / "dangling"));
  EXPECT_EQ(base::remove_tree(root_ / "dangling"), 1u);
}

// A writer killed at any moment leaves the old file or the new one, whole.
TEST_F(FileTest, KilledWriterLeavesOldOrNewFile) {
  fs::path file = root_ / "state.bin";
  // The two texts differ in both length and letter, so a cut or mixed file equals neither.
  const std::string old_text(48 * 1024, 'o');
  const std::string new_text(80 * 1024 + 3, 'n');
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> delay_us(0, 4000);
  int saw_new = 0;
  pid_t killed = 0;
  for (int round = 0; round < 40; ++round) {
    base::write_file_atomic(file, old_text);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child writes until it is killed, so it never returns into the test framework and runs no
    // tests of its own.
    if (child == 0) {
      for (int i = 0;; ++i) base::write_file_atomic(file, i % 2 == 0 ? new_text : old_text);
    }
    ::usleep(static_cast<useconds_t>(delay_us(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The child has been waited for, so its id stands for a dead writer in the file names below.
    killed = child;
    ASSERT_TRUE(WIFSIGNALED(status));
    std::string seen = base::read_file_text(file);
    ASSERT_TRUE(seen == old_text || seen == new_text) << "round " << round << ": " << seen.size() << " bytes";
    saw_new += seen == new_text;
  }
  EXPECT_GT(saw_new, 0);  // the child did get to replace the file

  // The next write takes away what killed writers of the file left; the temporaries of a live writer
  // (this process) and of other files stay, as does a name of another pattern.
  const std::string dead = std::to_string(killed);
  // In order: the file itself, a temporary of this live process, one of another file, one whose
  // ending is no number, and one with no ending.
  const std::vector<std::string> kept = {"state.bin", "state.bin.tmp-" + std::to_string(::getpid()) + "-900",
                                         "other.bin.tmp-" + dead + "-0", "state.bin.tmp-" + dead + "-x",
                                         "state.bin.tmp-" + dead};
  // Only the first name, a dead writer's temporary of this very file, should vanish. kept[0] is
  // left out because the file already exists.
  for (const std::string& name : {"state.bin.tmp-" + dead + "-7", kept[1], kept[2], kept[3], kept[4]}) {
    std::ofstream(root_ / name) << "part";
  }
  base::write_file_atomic(file, new_text);
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(root_)) left.push_back(entry.path().filename().string());
  // Directory order is unspecified, so both lists are sorted before they are compared.
  std::sort(left.begin(), left.end());
  std::vector<std::string> want = kept;
  std::sort(want.begin(), want.end());
  EXPECT_EQ(left, want);
}

}  // namespace

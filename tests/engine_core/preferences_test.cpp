/*
 * Checks that preferences survive a reload, a damaged file and a process killed in the middle of
 * saving, and that folder paths follow the environment or a given data root. Values are set in
 * memory, written by save(), and looked at through a second Preferences on the same path or as raw
 * text from read_file(). The kill test forks a writer each round and waits on a pipe until one
 * save is complete before it sends the signal.
 */
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <limits>
#include <random>
#include <sstream>

#include "base/failure.h"
#include "engine/storage/folders.h"
#include "engine/storage/preferences.h"
#include "support.h"

namespace {

using engine::Preferences;

// A file that cannot be opened gives an empty string and no error, so a comparison with non-empty
// text also proves that the file exists.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(PreferencesTest, RoundTripKeepsKindsAndValues) {
  core_test::TempFolder dir;
  // The test does not create the nested folder, so save() has to.
  const auto file = dir.path() / "nested" / "preferences.json";
  {
    // The block ends this object before the next one opens the file, so the values checked below
    // come from disk.
    Preferences prefs(file);
    prefs.set_int("count", -7);
    prefs.set_float("volume", 0.1f);
    prefs.set_string("name", "Zoë \"quoted\"");
    prefs.set_string("empty", "");
    prefs.set_int("gone", 1);
    prefs.delete_key("gone");
    prefs.save();
  }
  Preferences prefs(file);
  EXPECT_EQ(prefs.get_int("count"), -7);
  EXPECT_EQ(prefs.get_float("volume"), 0.1f);  // exactly the float stored
  EXPECT_EQ(prefs.get_string("name"), "Zoë \"quoted\"");
  EXPECT_TRUE(prefs.has_key("empty"));
  EXPECT_FALSE(prefs.has_key("gone"));
  EXPECT_EQ(prefs.get_int("name", 5), 5);  // another kind reads as the fallback
  EXPECT_EQ(prefs.get_string("count", "x"), "x");
  EXPECT_EQ(prefs.get_float("missing", 2.5f), 2.5f);
  // JSON text can hold neither bytes that are not UTF-8 nor NaN, so the setters refuse them at
  // once and do not leave the trouble to save().
  EXPECT_THROW(prefs.set_string("bad", std::string("\xff\xfe")), base::Failure);
  EXPECT_THROW(prefs.set_float("bad", std::numeric_limits<float>::quiet_NaN()), base::Failure);
  prefs.delete_all();
  prefs.save();
  EXPECT_FALSE(Preferences(file).has_key("count"));
}

TEST(PreferencesTest, DamagedFileReadsEmptyAndStaysUntilTheNextSave) {
  core_test::TempFolder dir;
  const auto file = dir.path() / "preferences.json";
  // The text breaks off inside a string. The count before it is complete, yet it must not be read:
  // a damaged file counts as empty as a whole.
  const std::string damaged = "{\"count\": 3, \"name\": \"cut off";
  std::ofstream(file) << damaged;
  core_test::LogCapture log;
  Preferences prefs(file);
  EXPECT_FALSE(prefs.has_key("count"));
  EXPECT_TRUE(prefs.damaged());
  EXPECT_EQ(log.count(engine::LogType::Error), 1u);
  prefs.set_int("count", 4);
  // Setting a value changes memory alone; the damaged text stays on disk until save() moves it to
  // the .damaged name checked below.
  EXPECT_EQ(read_file(file), damaged);
  prefs.save();
  EXPECT_FALSE(prefs.damaged());
  EXPECT_EQ(Preferences(file).get_int("count"), 4);
  EXPECT_EQ(read_file(dir.path() / "preferences.json.damaged"), damaged);
}

TEST(PreferencesTest, SaveReplacesTheFileRatherThanRewritingIt) {
  core_test::TempFolder dir;
  const auto file = dir.path() / "preferences.json";
  Preferences prefs(file);
  prefs.set_int("count", 1);
  prefs.save();
  // The open stream stays with the file it opened. If save() puts a new file in its place, the
  // stream still reads count 1; writing over the old file would show it count 2.
  std::ifstream reader(file, std::ios::binary);  // opened before the next save
  prefs.set_int("count", 2);
  prefs.save();
  std::stringstream seen;
  seen << reader.rdbuf();
  EXPECT_EQ(seen.str(), "{\"count\":1}");  // a reader never sees a half-written file
  EXPECT_EQ(read_file(file), "{\"count\":2}");
}

// A child saves in a loop and is killed at random moments; each time the file must parse and hold
// one complete save, never older than the one seen before.
TEST(PreferencesTest, KilledWhileSavingLeavesTheOldOrTheNewFile) {
  core_test::TempFolder dir;
  const auto file = dir.path() / "preferences.json";
  // Printed with a failure so that the same waits can be tried again, although the scheduling of
  // the two processes will still differ.
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  constexpr int kKeys = 200;
  int last_generation = 0;
  for (int round = 0; round < 25; ++round) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      Preferences prefs(file);
      const int start = prefs.get_int("generation");
      for (int generation = start + 1;; ++generation) {
        // Each key gets the same number, so a file mixed from two saves would show up as keys that
        // disagree with generation.
        for (int k = 0; k < kKeys; ++k) prefs.set_int("k" + std::to_string(k), generation);
        prefs.set_string("text", std::string(1000, static_cast<char>('a' + generation % 26)));
        prefs.set_int("generation", generation);
        prefs.save();
        // Sent after the first save of the round alone. From then on the file holds at least start
        // + 1, which is why the parent can expect a higher generation than last time.
        if (generation == start + 1) {
          const char saved = 1;
          if (::write(ready[1], &saved, 1) != 1) ::_exit(2);
        }
      }
    }
    ::close(ready[1]);
    char saved = 0;
    // The parent has closed its own write end, so if the child dies before its first save, read
    // returns 0 and the assertion fails where it would otherwise hang.
    ASSERT_EQ(::read(ready[0], &saved, 1), 1);
    ::close(ready[0]);
    for (int spin = std::uniform_int_distribution<int>(0, 3000)(random); spin > 0; --spin) ::sched_yield();
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Proves the child was still saving when it was killed and had not left through _exit(2).
    ASSERT_TRUE(WIFSIGNALED(status));

    Preferences prefs(file);
    ASSERT_FALSE(prefs.damaged()) << "round " << round;
    const int generation = prefs.get_int("generation");
    EXPECT_GT(generation, last_generation);
    for (int k = 0; k < kKeys; ++k) ASSERT_EQ(prefs.get_int("k" + std::to_string(k)), generation);
    EXPECT_EQ(prefs.get_string("text"), std::string(1000, static_cast<char>('a' + generation % 26)));
    last_generation = generation;
  }
}

TEST(FoldersTest, EnvironmentDefaultsDataRootAndDoubledSlashes) {
  core_test::TempFolder dir;
  const std::string root = dir.path().string();
  ::setenv("XDG_DATA_HOME", (root + "/xdg-data").c_str(), 1);
  ::setenv("XDG_CACHE_HOME", "relative/is/ignored", 1);
  const char* home = std::getenv("HOME");
  // Takes the data folder from the absolute XDG path and passes over the relative cache path in
  // favour of .cache under HOME. That half is checked only where HOME is itself an absolute path.
  engine::Folders from_environment;
  EXPECT_EQ(from_environment.persistent(), root + "/xdg-data/vusk");
  if (home && home[0] == '/') {
    EXPECT_EQ(from_environment.temporary_cache(), std::string(home) + "/.cache/vusk");
  }
  ::unsetenv("XDG_DATA_HOME");
  ::unsetenv("XDG_CACHE_HOME");

  engine::Folders folders;
  folders.use_data_root(root + "/");
  folders.set_packaged(root + "/package//");
  EXPECT_EQ(folders.persistent(), root + "/data");
  EXPECT_EQ(folders.temporary_cache(), root + "/cache");
  EXPECT_EQ(folders.packaged(), root + "/package");
  folders.create();
  // Joins with a slash too many on purpose: data//IPConfig.txt has to reach the same file as
  // data/IPConfig.txt, which the next line reads.
  std::ofstream(folders.persistent() + "/" + "/IPConfig.txt") << "1.2.3.4";
  EXPECT_EQ(read_file(folders.persistent() + "/IPConfig.txt"), "1.2.3.4");
  EXPECT_TRUE(std::filesystem::is_directory(folders.temporary_cache()));
}

}  // namespace

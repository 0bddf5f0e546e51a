// The client from a package: the scripts' main file and StartUp run out of the script archive, set a
// timer, read the design data, replace a helper that native code then uses, and what they stored is
// there at the next start.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/client_package.h"
#include "base/file.h"
#include "engine/assets/texture.h"

namespace {

using apptest::Package;
namespace fs = std::filesystem;

// Runs whole packages through the client and checks what survives from one start to the next, what
// is cleaned up and how faults are reported. This script leaves its marks in the output and,
// through the local record, on disk. Its timer quits with 7, so that status tells the tests that
// StartUp and the tick loop both worked. Each test has a Package of its own, and a second run on
// the same one sees the data of the first.
const char* kMain = R"(
function StartUp()
  local record = Host.PatchMgr.Inst:GetLocalData()
  print("language at start " .. tostring(record.Language))
  local data = Host.CBinDesignDataLoaderV2.Instance
  data:Init()
  -- Native code asks the replaced helper: the record's default language comes from it.
  bridge.hotfix(Host.Utilities, "GetSystemLanguage", function() return "FR" end)
  record:LoadDefaultLanguage()
  Host.CTickMgr.RegisterTick_lua(function()
    print("timer price " .. data:ReadDataNumber(1, 1001, 0) .. " " .. data:ReadDataString(1, 1001, 8))
    Host.Engine.Application.Quit(7)
  end, 100)
end
)";

TEST(FirstRun, ScriptsStartSetTimersReadDesignDataAndKeepPreferencesAcrossTwoStarts) {
  Package package;
  package.scripts(kMain);
  const auto first = package.run();
  EXPECT_EQ(first.status, 7) << first.output;  // the scripts' timer quit with its own status
  EXPECT_NE(first.output.find("LUA: language at start "), std::string::npos) << first.output;
  // The timer reads both values through the design data loader, a number from column argument 0
  // and a text from 8, so one line covers both kinds of read.
  EXPECT_NE(first.output.find("LUA: timer price 12.5 Sword"), std::string::npos) << first.output;

  const auto second = package.run();
  EXPECT_EQ(second.status, 7) << second.output;
  // The script prints the language before it replaces the helper, so "FR" at this point can only
  // come from what the first run stored.
  EXPECT_NE(second.output.find("LUA: language at start FR"), std::string::npos) << second.output;
}

TEST(FirstRun, TheTemporariesOfPreferenceSavesKilledMidwayGoAtTheNextStart) {
  Package package;
  package.scripts(kMain);
  // A writer that has ended, as one killed during a save has.
  pid_t writer = 0;
  // posix_spawn wants pointers to non-const char but does not write to the strings, so the cast
  // does no harm.
  char* argv[] = {const_cast<char*>("true"), nullptr};
  ASSERT_EQ(posix_spawn(&writer, "/bin/true", nullptr, nullptr, argv, environ), 0);
  int ended = 0;
  // The wait is needed: an ended child that nobody has waited for keeps its process number, and
  // would still look present to a check by number.
  ASSERT_EQ(waitpid(writer, &ended, 0), writer);
  const std::string dead = std::to_string(writer);
  const fs::path folder = package.persistent();
  fs::create_directories(folder);
  // The names carry the saved file, the writer's process number and a counter. The second has a
  // two-digit counter, so matching only "-0" would not be enough.
  const std::vector<std::string> stale = {"preferences.json.tmp-" + dead + "-0",
                                          "preferences.json.tmp-" + dead + "-12"};
  // A save of this live process, and another file's temporary, are not the client's to take.
  const std::vector<std::string> kept = {"preferences.json.tmp-" + std::to_string(getpid()) + "-0",
                                         "notes.json.tmp-" + dead + "-0"};
  // The content is JSON cut off in the middle, as an interrupted save leaves it.
  for (const auto& names : {stale, kept})
    for (const std::string& name : names) base::write_file_atomic(folder / name, std::string_view("{\"pa"));

  const auto run = package.run();
  EXPECT_EQ(run.status, 7) << run.output;
  for (const std::string& name : stale) EXPECT_FALSE(fs::exists(folder / name)) << name;
  // One of these differs from the stale names in its writer, which is still alive, and the other
  // in its base name. Each shows that both parts must match before a file is removed.
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(folder / name)) << name;
}

TEST(FirstRun, AnImageListLineLeavingTheDataFolderIsRefusedBeforeAnythingIsMade) {
  Package package;
  const fs::path outside = package.data.parent_path() / "image-list-escape";
  // Clears what an earlier, failed run may have left, since the check at the end relies on the
  // folder being absent.
  fs::remove_all(outside);
  fs::create_directories(package.content / "package");
  // From the media folder, four levels up is beside the data folder.
  base::write_file_atomic(package.content / "package/Image_list.txt",
                          std::string_view("../../../../image-list-escape/x.png\n"));
  package.build();
  package.scripts(kMain);
  const auto run = package.run();
  EXPECT_NE(run.output.find("refused the image list line '../../../../image-list-escape/x.png'"),
            std::string::npos)
      << run.output;
  // The folder itself must not exist. Refusing only the picture after making its parent folders
  // would fail here.
  EXPECT_FALSE(fs::exists(outside));
  fs::remove_all(outside);
}

TEST(FirstRun, ADamagedScriptArchiveEndsTheRunWithOneClearLine) {
  Package package;
  package.archive(base::Bytes(200, 0x5a));
  const auto outcome = package.run();
  // 200 equal bytes form no archive. Without scripts there is nothing to run, so this ends the
  // client, while a script that merely fails, as in the next test, does not.
  EXPECT_NE(outcome.status, 0);
  EXPECT_NE(outcome.output.find("vusk: the package has no readable script archive"), std::string::npos)
      << outcome.output;
}

TEST(FirstRun, AFailingMainScriptIsLoggedAndTheClientGoesOn) {
  Package package;
  package.scripts("error('broken main')");
  const auto outcome = package.run();
  // The error shows up in the output, yet the run reaches its ordinary end with status 0.
  EXPECT_EQ(outcome.status, 0) << outcome.output;
  EXPECT_NE(outcome.output.find("broken main"), std::string::npos) << outcome.output;
}

TEST(FirstRun, AScreenshotOfTheLastFrameIsSavedAtTheSizeAsked) {
  Package package;
  package.scripts("");
  const fs::path shot = package.data / "last.png";
  const auto outcome = package.run(" --frames 3 --size 96x40 --screenshot " + shot.string());
  EXPECT_EQ(outcome.status, 0) << outcome.output;
  // Decoding the file shows that a real picture was written, and its size is then read from the
  // picture and not from the options.
  const auto picture = engine::Texture2D::decode(base::read_file_bytes(shot));
  ASSERT_TRUE(picture) << outcome.output;
  EXPECT_EQ(picture->width(), 96);
  EXPECT_EQ(picture->height(), 40);

  // Below a file, no folder can be made.
  const std::string blocked = (shot / "x.png").string();
  // `shot` is a regular file by now, left by the first run, so it cannot serve as a folder for
  // "x.png".
  const auto refused = package.run(" --frames 1 --screenshot " + blocked);
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.output.find("vusk: the screenshot \"" + blocked + "\" cannot be written"),
            std::string::npos)
      << refused.output;
}

}  // namespace

namespace {

TEST(FirstRun, RelativePackageAndDataFoldersAreTakenFromTheWorkingFolder) {
  Package package;
  package.scripts(R"(
function StartUp()
  Host.CTickMgr.RegisterTick_lua(function() Host.Engine.Application.Quit(7) end, 100)
end
)");
  // Expresses a path from the test's own working folder, which is the one the client starts in
  // too, so both sides mean the same place.
  const auto relative = [](const fs::path& path) { return fs::relative(path, fs::current_path()).string(); };
  const auto outcome =
      apptest::run_client("--package " + relative(package.root) + " --data " + relative(package.data) +
                          " --headless --fixed-step 16 --development --frames 900");
  // Quitting with 7 takes a script read from the package, so the relative package path was
  // followed correctly.
  EXPECT_EQ(outcome.status, 7) << outcome.output;
  EXPECT_EQ(outcome.output.find("LoadBuildConfig Fail"), std::string::npos) << outcome.output;
  EXPECT_TRUE(fs::exists(package.data)) << outcome.output;
}

}  // namespace

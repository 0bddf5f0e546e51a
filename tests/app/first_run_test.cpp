// The client from a package: the scripts' main file and StartUp run out of the script archive, set a
// timer, read the design data, replace a helper that native code then uses, and what they stored is
// there at the next start.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/client_run.h"
#include "base/file.h"
#include "base/json.h"

#include <nlohmann/json.hpp>
#include "base/zip.h"
#include "design_data_writer.h"
#include "engine/assets/texture.h"
#include "engine/storage/folders.h"
#include "package_builder.h"
#include "script/runtime.h"

namespace {

using apptest::run_client;
namespace fs = std::filesystem;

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

struct Package {
  fs::path root = fs::path(engine::Folders::current().persistent()) / "package";
  fs::path data = fs::path(engine::Folders::current().persistent()) / "client-data";

  Package() {
    fs::remove_all(root);
    fs::remove_all(data);
    fs::create_directories(data / "data/LOG_ENABLE");  // every level is logged, print too
    const fs::path content = fs::path(engine::Folders::current().persistent()) / "content";
    fs::remove_all(content);
    fs::create_directories(content / "assets/Res/SyncLoad");
    base::write_file_atomic(content / "assets/Res/SyncLoad/data2.bytes",
                            pack::write_design_data(base::Json::parse(R"({
      "tables": [{"id": 1, "columns": [{"name": "price", "type": "number"}, {"name": "title", "type": "text"}],
                  "rows": [{"key": 1001, "price": 12.5, "title": "Sword"}]}]})")));
    pack::build_package({content}, root, std::nullopt);
  }
  void scripts(const std::string& main) {
    auto writer = base::ZipWriter::to_memory();
    base::Bytes stored(main.begin(), main.end());
    script::tolua_scramble(stored.data(), stored.size());
    writer.add("mainframe/dazmain.bytes", stored);
    archive(writer.finish());
  }
  void archive(const base::Bytes& bytes) {
    fs::create_directories(root / "assetbundles/assets/res/syncload");
    base::write_file_atomic(root / "assetbundles/assets/res/syncload/vusklua.assetbundle", bytes);
  }
  apptest::Outcome run(const std::string& more = " --frames 200") {
    return run_client("--package " + root.string() + " --data " + data.string() +
                      " --headless --fixed-step 16" + more);
  }
};

TEST(FirstRun, ScriptsStartSetTimersReadDesignDataAndKeepPreferencesAcrossTwoStarts) {
  Package package;
  package.scripts(kMain);
  const auto first = package.run();
  EXPECT_EQ(first.status, 7) << first.output;  // the scripts' timer quit with its own status
  EXPECT_NE(first.output.find("LUA: language at start "), std::string::npos) << first.output;
  EXPECT_NE(first.output.find("LUA: timer price 12.5 Sword"), std::string::npos) << first.output;

  const auto second = package.run();
  EXPECT_EQ(second.status, 7) << second.output;
  EXPECT_NE(second.output.find("LUA: language at start FR"), std::string::npos) << second.output;
}

TEST(FirstRun, ADamagedScriptArchiveEndsTheRunWithOneClearLine) {
  Package package;
  package.archive(base::Bytes(200, 0x5a));
  const auto outcome = package.run();
  EXPECT_NE(outcome.status, 0);
  EXPECT_NE(outcome.output.find("vusk: the package has no readable script archive"), std::string::npos)
      << outcome.output;
}

TEST(FirstRun, AFailingMainScriptIsLoggedAndTheClientGoesOn) {
  Package package;
  package.scripts("error('broken main')");
  const auto outcome = package.run();
  EXPECT_EQ(outcome.status, 0) << outcome.output;
  EXPECT_NE(outcome.output.find("broken main"), std::string::npos) << outcome.output;
}

TEST(FirstRun, AScreenshotOfTheLastFrameIsSavedAtTheSizeAsked) {
  Package package;
  package.scripts("");
  const fs::path shot = package.data / "last.png";
  const auto outcome = package.run(" --frames 3 --size 96x40 --screenshot " + shot.string());
  EXPECT_EQ(outcome.status, 0) << outcome.output;
  const auto picture = engine::Texture2D::decode(base::read_file_bytes(shot));
  ASSERT_TRUE(picture) << outcome.output;
  EXPECT_EQ(picture->width(), 96);
  EXPECT_EQ(picture->height(), 40);

  // Below a file, no folder can be made.
  const std::string blocked = (shot / "x.png").string();
  const auto refused = package.run(" --frames 1 --screenshot " + blocked);
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.output.find("vusk: the screenshot \"" + blocked + "\" cannot be written"),
            std::string::npos)
      << refused.output;
}

}  // namespace

// vusk-pack build, run as the real tool: repeatable bytes, overrides, and its errors.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "../engine_core/support.h"
#include "base/file.h"
#include "base/zip.h"
#include "engine/assets/asset_bundle.h"
#include "engine/assets/asset_bundle_manifest.h"

namespace {

namespace fs = std::filesystem;

void put(const fs::path& file, std::string_view text) {
  base::create_folders(file.parent_path());
  base::write_file_atomic(file, text);
}

// Exit status and standard error of the tool.
std::pair<int, std::string> pack(const std::string& args, const fs::path& folder,
                                 const std::string& env = "") {
  const fs::path err = folder / "stderr.txt";
  const int status =
      std::system((env + std::string(VUSK_PACK_BINARY) + " build " + args + " 2>" + err.string()).c_str());
  return {status, base::file_exists(err) ? base::read_file_text(err) : ""};
}

std::map<std::string, base::Bytes> files_of(const fs::path& root) {
  std::map<std::string, base::Bytes> out;
  for (const auto& f : fs::recursive_directory_iterator(root))
    if (f.is_regular_file())
      out[fs::relative(f.path(), root).generic_string()] = base::read_file_bytes(f.path());
  return out;
}

struct PackBuild : ::testing::Test {
  core_test::TempFolder temp;
  fs::path base = temp.path() / "base", game = temp.path() / "game";
  PackBuild() {
    put(base / "lua/Main.lua", "print('base')");
    put(base / "lua/common/util.lua", "return 1");
    put(base / "assets/Res/Mat/Gold.mat", R"({"fields": {"renderQueue": 3000}})");
    put(base / "assets/Res/UI/Card.prefab", R"({"name": "Card", "components": [{"type": "Renderer",
      "fields": {"materials": [{"asset": "Assets/Res/Mat/Gold.mat"}]}}]})");
    put(base / "assets/Res/Levels/Battle.vello", R"({"roots": [{"name": "Table", "components": [
      {"type": "Renderer", "fields": {"materials": [{"asset": "Assets/Res/Mat/Gold.mat"}]}}]}]})");
    put(base / "package/IPConfig.txt", "base");
    put(game / "lua/main.lua", "print('game')");
    put(game / "package/IPConfig.txt", "game");
  }
  std::string sources() const { return base.string() + " " + game.string(); }
};

TEST_F(PackBuild, SameInputSameBytesLaterSourcesWin) {
  const fs::path a = temp.path() / "a", b = temp.path() / "b";
  ASSERT_EQ(pack(sources() + " -o " + a.string() + " --version 1.2.3", temp.path(), "TZ=UTC ").first, 0);
  // Another machine in another zone packs the same bytes.
  ASSERT_EQ(pack(sources() + " -o " + b.string() + " --version 1.2.3", temp.path(), "TZ=XYZ-9 ").first, 0);
  const auto files = files_of(a);
  EXPECT_EQ(files, files_of(b));
  EXPECT_EQ(base::as_text(files.at("IPConfig.txt")), "game");
  EXPECT_NE(base::read_file_text(a / "build_config.json").find("\"1.2.3\""), std::string::npos);
  auto scripts = base::ZipReader::open_file(a / "assetbundles/assets/res/syncload/vusklua.assetbundle");
  EXPECT_EQ(scripts.names(), (std::vector<std::string>{"assets/scripts/game/lua/common/util.bytes",
                                                       "assets/scripts/game/lua/main.bytes"}));
  EXPECT_NE(base::as_text(scripts.read(1)), "print('game')");  // scrambled
  // The manifest lists the material's bundle as a dependency of the template's.
  auto manifest_bundle = engine::AssetBundle::LoadFromFile((a / "assetbundles/assetbundles").string());
  ASSERT_TRUE(manifest_bundle);
  auto manifest = manifest_bundle->LoadAsset<engine::AssetBundleManifest>("AssetBundleManifest");
  ASSERT_TRUE(manifest);
  EXPECT_EQ(manifest->GetAllDependencies("assets/res/ui.assetbundle"),
            (std::vector<std::string>{"assets/res/mat.assetbundle"}));
  EXPECT_EQ(manifest->GetAllDependencies("assets/res/levels.assetbundle"),
            (std::vector<std::string>{"assets/res/mat.assetbundle"}));
  manifest_bundle->Unload(true);
  auto levels =
      engine::AssetBundle::LoadFromFile((a / "assetbundles/assets/res/levels.assetbundle").string());
  ASSERT_TRUE(levels);
  EXPECT_EQ(levels->GetAllScenePaths(), (std::vector<std::string>{"assets/res/levels/battle.vello"}));
  levels->Unload(true);
  EXPECT_TRUE(base::file_exists(a / "assetbundles/assets/res/core/assetbundleroutedata.asset.assetbundle"));
}

TEST_F(PackBuild, BrokenSourcesStopWithTheFileAndTheReason) {
  struct Case {
    const char* file;
    const char* text;
    const char* reason;
  };
  const Case cases[] = {
      {"assets/Res/UI/Bad.prefab", "{\"name\": ", "Bad.prefab"},
      {"assets/Res/UI/Bad.prefab", R"({"components": [{"type": "NoSuchThing"}]})",
       "no component class 'NoSuchThing'"},
      {"assets/Res/UI/Bad.prefab", R"({"components": [{"type": "Renderer", "fields": {"nope": 1}}]})",
       "no writable field 'nope'"},
      {"assets/Res/UI/Bad.prefab",
       R"({"components": [{"type": "Renderer", "fields": {"materials": [{"asset": "Assets/Missing.mat"}]}}]})",
       "Assets/Missing.mat"},
      {"assets/Res/Mat/Bad.mat", R"({"fields": {"renderQueue": "high"}})", "Bad.mat"},
      {"assets/Res/Levels/Bad.vello", R"({"roots": [{"name": )", "Bad.vello"},
      {"assets/Res/Levels/Bad.vello", R"({"root": []})", "\"roots\" must be a list"},
      {"assets/Res/Levels/Bad.vello",
       R"({"roots": [{"name": "A", "components": [{"type": "Renderer", "fields": {"materials": [{"ref": "B"}]}}]}]})",
       "no node 'B' in the scene"},
      {"assets/Res/Levels/Bad.vello",
       R"({"roots": [{"components": [{"type": "Renderer", "fields": {"materials": [{"asset": "Assets/Gone.mat"}]}}]}]})",
       "Assets/Gone.mat"},
  };
  for (const Case& c : cases) {
    const fs::path broken = temp.path() / "broken";
    base::remove_tree(broken);
    put(broken / c.file, c.text);
    const auto [status, err] =
        pack(sources() + " " + broken.string() + " -o " + (temp.path() / "out").string(), temp.path());
    EXPECT_NE(status, 0) << c.text;
    EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    EXPECT_NE(err.find("Bad."), std::string::npos) << err;
  }
  EXPECT_NE(pack(sources() + " -o " + (temp.path() / "v").string() + " --version 1.2", temp.path()).first, 0);
}

}  // namespace

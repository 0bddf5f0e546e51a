// vusk-pack build, run as the real tool: repeatable bytes, overrides, the checksum list, and its errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "../engine_core/support.h"
#include "base/digest.h"
#include "base/file.h"
#include "base/text.h"
#include "base/zip.h"
#include "engine/assets/asset_bundle.h"
#include "engine/assets/asset_bundle_manifest.h"
#include "launch/checksum_data.h"

namespace {

namespace fs = std::filesystem;

// Runs the packer as a separate process over small source trees in a temporary folder, then reads
// the results back as plain files, as zip archives and through the engine's own bundle loader. The
// fixture writes a base and a game tree that share some files, pack gives the status and error
// text of one run, and files_of takes a snapshot of an output tree for comparison. The failure
// cases add a third tree, so the two good ones stay as they were.
void put(const fs::path& file, std::string_view text) {
  base::create_folders(file.parent_path());
  base::write_file_atomic(file, text);
}

// Exit status and standard error of the tool.
std::pair<int, std::string> pack(const std::string& args, const fs::path& folder,
                                 const std::string& env = "") {
  // Each run into the same folder overwrites this file, so the text returned belongs to the latest
  // run.
  const fs::path err = folder / "stderr.txt";
  // The environment text is pasted straight before the program's path, so it must end in a space,
  // as "TZ=UTC " does. What std::system returns is the platform's own status value, which is why
  // the tests compare it with zero and with no particular exit code.
  const int status =
      std::system((env + std::string(VUSK_PACK_BINARY) + " build " + args + " 2>" + err.string()).c_str());
  return {status, base::file_exists(err) ? base::read_file_text(err) : ""};
}

// Keys are paths relative to the root with forward slashes, and the map sorts them, so the order
// in which the file system lists a folder has no effect when two trees are compared.
std::map<std::string, base::Bytes> files_of(const fs::path& root) {
  std::map<std::string, base::Bytes> out;
  for (const auto& f : fs::recursive_directory_iterator(root))
    if (f.is_regular_file())
      out[fs::relative(f.path(), root).generic_string()] = base::read_file_bytes(f.path());
  return out;
}

// The two trees meet in the main script, spelt Main.lua in one and main.lua in the other, and in
// IPConfig.txt. Gold.mat lies in another folder than the prefab and the scene that use it, so both
// references cross from one bundle to another.
struct PackBuild : ::testing::Test {
  core_test::TempFolder temp;
  // Both paths are built from temp, which therefore has to be declared before them.
  fs::path base = temp.path() / "base", game = temp.path() / "game";
  PackBuild() {
    put(base / "lua/Main.lua", "print('base')");
    put(base / "lua/common/util.lua", "return 1");
    put(base / "assets/Res/Mat/Gold.mat", R"({"fields": {"renderQueue": 3000}})");
    put(base / "assets/Res/UI/Card.prefab", R"({"name": "Card", "components": [{"type": "Renderer",
      "fields": {"sharedMaterials": [{"asset": "Assets/Res/Mat/Gold.mat"}]}}]})");
    put(base / "assets/Res/Levels/Battle.vello", R"({"roots": [{"name": "Table", "components": [
      {"type": "Renderer", "fields": {"sharedMaterials": [{"asset": "Assets/Res/Mat/Gold.mat"}]}}]}]})");
    put(base / "package/IPConfig.txt", "base");
    put(game / "lua/main.lua", "print('game')");
    put(game / "package/IPConfig.txt", "game");
  }
  // The order matters: game comes after base, so its files win.
  std::string sources() const { return base.string() + " " + game.string(); }
};

TEST_F(PackBuild, SameInputSameBytesLaterSourcesWin) {
  const fs::path a = temp.path() / "a", b = temp.path() / "b";
  ASSERT_EQ(pack(sources() + " -o " + a.string() + " --version 1.2.3", temp.path(), "TZ=UTC ").first, 0);
  // Another machine in another zone packs the same bytes.
  ASSERT_EQ(pack(sources() + " -o " + b.string() + " --version 1.2.3", temp.path(), "TZ=XYZ-9 ").first, 0);
  const auto files = files_of(a);
  // Compares names as well as contents, so an extra, missing or differing file in either tree
  // fails here.
  EXPECT_EQ(files, files_of(b));
  EXPECT_EQ(base::as_text(files.at("IPConfig.txt")), "game");
  EXPECT_NE(base::read_file_text(a / "build_config.json").find("\"1.2.3\""), std::string::npos);
  auto scripts = base::ZipReader::open_file(a / "assetbundles/assets/res/syncload/vusklua.assetbundle");
  // Main.lua and main.lua end up as one entry, since names are folded to lower case before a later
  // source replaces an earlier one. The untouched util.lua of the base tree is still there.
  EXPECT_EQ(scripts.names(), (std::vector<std::string>{"assets/scripts/game/lua/common/util.bytes",
                                                       "assets/scripts/game/lua/main.bytes"}));
  // Index 1 is the second name in the list above, the main script.
  EXPECT_NE(base::as_text(scripts.read(1)), "print('game')");  // scrambled
  // The manifest lists the material's bundle as a dependency of the template's.
  auto manifest_bundle = engine::AssetBundle::LoadFromFile((a / "assetbundles/assetbundles").string());
  ASSERT_TRUE(manifest_bundle);
  auto manifest = manifest_bundle->LoadAsset<engine::AssetBundleManifest>("AssetBundleManifest");
  ASSERT_TRUE(manifest);
  // Card.prefab in Res/UI names Gold.mat in Res/Mat. The scene below reaches the same bundle
  // through its own Renderer.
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

TEST_F(PackBuild, ChecksumListDescribesEveryFileThePatchFolderMirrors) {
  put(game / "package/assetbundles/Extra/ABC.txt", "abc");  // a package file that lands among the bundles
  const fs::path out = temp.path() / "out";
  ASSERT_EQ(pack(sources() + " -o " + out.string() + " --version 1.2.3", temp.path()).first, 0);
  auto bundle = engine::AssetBundle::LoadFromFile((out / "checksum.asset.assetbundle").string());
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->name(), "checksum.asset.assetbundle");
  auto list = bundle->LoadAsset<VUSK::Engine::CResourceCheckSumData>("Assets/checksum.asset");
  // Passing false drops the bundle but keeps what was loaded from it; the list is read all through
  // the rest of the test.
  bundle->Unload(false);
  ASSERT_TRUE(list);
  std::map<std::string, base::Bytes> expected;  // names relative to assetbundles/, as in the patch folder
  // The list itself lies beside assetbundles/ and not in it, so it has no record of its own. Names
  // are lowered because the records hold them that way: Extra/ABC.txt is listed as extra/abc.txt.
  for (auto& [name, bytes] : files_of(out / "assetbundles")) expected[base::ascii_lower(name)] = bytes;
  // Equal counts, a known name for each record and the strict ordering checked in the loop
  // together prove that each file is listed exactly once.
  ASSERT_EQ(list->GlobalData.size(), expected.size());
  for (size_t i = 0; i < list->GlobalData.size(); ++i) {
    const VUSK::Engine::CheckSumData& r = list->GlobalData[i];
    ASSERT_TRUE(expected.count(r.filename)) << r.filename;
    const base::Bytes& bytes = expected.at(r.filename);
    const base::Bytes md5 = base::digest(base::DigestKind::Md5, base::ByteView(bytes));
    uint64_t halves[2] = {0, 0};
    // Splits the 16 digest bytes into two 64-bit numbers, the first byte of each half being the
    // highest. For "abc" the digest starts 90 01 50 98 3c d2 4f b0, which gives
    // 0x900150983cd24fb0.
    for (size_t b = 0; b < 16; ++b) halves[b / 8] = halves[b / 8] << 8 | md5[b];
    EXPECT_EQ(r.filesize, static_cast<int32_t>(bytes.size())) << r.filename;
    EXPECT_EQ(r.checksum1, halves[0]) << r.filename;
    EXPECT_EQ(r.checksum2, halves[1]) << r.filename;
    EXPECT_EQ(r.version, 20003);  // the game version of 1.2.3, as the client reckons it
    EXPECT_EQ(r.patchVersion, 0);
    // The comparison is strict, so two records that compare equal fail as well as two in the wrong
    // order.
    if (i > 0) {
      EXPECT_LT(list->GlobalData[i - 1].CompareTo(r), 0);
    }
  }
  // Above 2^53, where a number held as a double would lose its low bits.
  const auto abc = std::find_if(list->GlobalData.begin(), list->GlobalData.end(),
                                [](const auto& r) { return r.filename == "extra/abc.txt"; });
  ASSERT_NE(abc, list->GlobalData.end());
  // The published MD5 of "abc", written out so that the check does not lean on base::digest as the
  // loop does.
  EXPECT_EQ(abc->checksum1, 0x900150983cd24fb0u);
  EXPECT_EQ(abc->checksum2, 0xd6963f7d28e17f72u);
  EXPECT_TRUE(expected.count("assets/res/syncload/vusklua.assetbundle"));
  EXPECT_TRUE(expected.count("assetbundles"));
}

TEST_F(PackBuild, BrokenSourcesStopWithTheFileAndTheReason) {
  struct Case {
    const char* file;
    const char* text;
    const char* reason;
  };
  // Every broken file is called Bad.something, because the loop also looks for "Bad." in the error
  // text whatever the reason is.
  const Case cases[] = {
      {"assets/Res/UI/Bad.prefab", "{\"name\": ", "Bad.prefab"},
      {"assets/Res/UI/Bad.prefab", R"({"components": [{"type": "NoSuchThing"}]})",
       "no component class 'NoSuchThing'"},
      {"assets/Res/UI/Bad.prefab", R"({"components": [{"type": "Renderer", "fields": {"nope": 1}}]})",
       "no writable field 'nope'"},
      {"assets/Res/UI/Bad.prefab",
       R"({"components": [{"type": "Renderer", "fields": {"sharedMaterials": [{"asset": "Assets/Missing.mat"}]}}]})",
       "Assets/Missing.mat"},
      {"assets/Res/Mat/Bad.mat", R"({"fields": {"renderQueue": "high"}})", "Bad.mat"},
      {"assets/Res/Levels/Bad.vello", R"({"roots": [{"name": )", "Bad.vello"},
      {"assets/Res/Levels/Bad.vello", R"({"root": []})", "\"roots\" must be a list"},
      {"assets/Res/Levels/Bad.vello",
       R"({"roots": [{"name": "A", "components": [{"type": "Renderer", "fields": {"sharedMaterials": [{"ref": "B"}]}}]}]})",
       "no node 'B' in the scene"},
      {"assets/Res/Levels/Bad.vello",
       R"({"roots": [{"components": [{"type": "Renderer", "fields": {"sharedMaterials": [{"asset": "Assets/Gone.mat"}]}}]}]})",
       "Assets/Gone.mat"},
  };
  for (const Case& c : cases) {
    const fs::path broken = temp.path() / "broken";
    // Without this the bad file of an earlier case would still be there and could stop the build
    // in place of the present one.
    base::remove_tree(broken);
    put(broken / c.file, c.text);
    // The broken tree is added last to two sources that pack without error, so the added file is
    // the only cause of failure.
    const auto [status, err] =
        pack(sources() + " " + broken.string() + " -o " + (temp.path() / "out").string(), temp.path());
    EXPECT_NE(status, 0) << c.text;
    EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    EXPECT_NE(err.find("Bad."), std::string::npos) << err;
  }
  // The sources are good here, so only the version can be refused: too few parts, an empty part, a
  // letter, too many parts.
  for (const char* version : {"1.2", "1..3", "1.2.x", "1.2.3.4"})
    EXPECT_NE(
        pack(sources() + " -o " + (temp.path() / "v").string() + " --version " + version, temp.path()).first,
        0)
        << version;
}

}  // namespace

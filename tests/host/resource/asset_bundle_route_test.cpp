// The route from asset path to bundle and file, and the dependency memo, from scripts and over a
// package that the real packer builds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "../../engine_core/support.h"
#include "base/failure.h"
#include "base/file.h"
#include "engine/assets/asset_bundle.h"
#include "engine/assets/asset_bundle_manifest.h"
#include "engine/storage/folders.h"
#include "resource/asset_bundle_manifest_cache.h"
#include "resource/asset_bundle_route.h"
#include "script/state.h"

namespace {

namespace fs = std::filesystem;
using RoviraDezeri::Engine::AssetBundleManifestCache;
using RoviraDezeri::Engine::AssetBundleRoute;

// Asks a route for the bundle of an asset and the file of a bundle, and reads its memo tables from
// the script to tell what was remembered. The fixture builds a small route in a script state and
// points the process-wide package folder at a fixed path, so results can be compared as plain
// strings. The manifest cache is tested alone on parsed JSON. The last test runs the packer and
// follows one asset through name, dependencies and file to a loaded bundle.
struct Route : ::testing::Test {
  script::ScriptState state;
  // The initializer runs before the constructor body, so it holds the folder as it was before
  // set_packaged() and the destructor can put it back for later tests.
  std::string previous = engine::Folders::current().packaged();
  Route() {
    engine::Folders::current().set_packaged("/pkg");
    // `ref`, `route_of` and `route` are globals, so later run() calls on the same state can use
    // them. The route lists three assets in two bundles.
    state.run(R"(
      function ref(bundle, paths)
        local r = Host.VUSK.Engine.AssetBundleRef()
        r.assetBundlePath = bundle
        r.assetList = paths
        return r
      end
      function route_of(list)
        local data = Host.VUSK.Engine.AssetBundleRouteData()
        data.list = list
        return Host.RoviraDezeri.Engine.AssetBundleRoute(data)
      end
      route = route_of({ref("x.assetbundle", {"assets/res/syncload/data2.bytes", "assets/res/a.prefab"}),
                        ref("y.assetbundle", {"assets/res/b.mat"})})
    )");
  }
  ~Route() override { engine::Folders::current().set_packaged(previous); }
  std::string text(const std::string& code) { return state.run(code)[0].as_text(); }
};

// The order of the checks matters: the name table is counted at 3, the listed assets, before the
// first unlisted lookup adds an entry of its own.
TEST_F(Route, ListedAndUnlistedAssetsFindTheirBundles) {
  EXPECT_EQ(text("return route:LookupAssetBundleName('assets/res/syncload/data2.bytes')"), "x.assetbundle");
  EXPECT_EQ(text("return route:LookupAssetBundleName('assets/res/b.mat')"), "y.assetbundle");
  // The expected 2 matches the number of bundles listed, not the three assets.
  EXPECT_EQ(state.run("return #route._ignoreCheckset")[0].as_int(), 2);
  // An unlisted path is its own bundle, recorded so the next lookup is a memo hit.
  EXPECT_EQ(state.run("local n = 0 for _ in pairs(route._assetBundleNameDict) do n = n + 1 end return n")[0]
                .as_int(),
            3);
  EXPECT_EQ(text("return route:LookupAssetBundleName('assets/res/c.png')"), "assets/res/c.png.assetbundle");
  EXPECT_EQ(text("return route._assetBundleNameDict['assets/res/c.png']"), "assets/res/c.png.assetbundle");
  EXPECT_EQ(text("return route:LookupAssetBundleName('assets/res/c.png')"), "assets/res/c.png.assetbundle");
  // A climbing path gets the conventional name but is never remembered.
  EXPECT_EQ(text("return route:LookupAssetBundleName('assets/../x')"), "assets/../x.assetbundle");
  EXPECT_TRUE(state.run("return route._assetBundleNameDict['assets/../x'] == nil")[0].as_bool());
}

// The patch map is keyed by bundle name and wins over the package folder. A bundle path that
// climbs out of the folder gives an empty file name: 'ui/../../z' goes down one level and up two.
// In 'ui/..z' the dots are just part of a name, so it resolves normally.
TEST_F(Route, FilesComeFromThePatchMapElseThePackage) {
  state.run("route:SetPatchRouteMap({['x.assetbundle'] = '/data/patch/x.assetbundle'})");
  const struct {
    const char* bundle;
    const char* file;
  } cases[] = {
      {"x.assetbundle", "/data/patch/x.assetbundle"},
      {"y.assetbundle", "/pkg/assetbundles/y.assetbundle"},
      {"ui/z.assetbundle", "/pkg/assetbundles/ui/z.assetbundle"},
      {"../etc/z", ""},
      {"ui/../../z", ""},
      {"ui/..z", "/pkg/assetbundles/ui/..z"},
  };
  for (const auto& c : cases) {
    auto r = state.run(std::string("return route:LookupAssetBundlePath('") + c.bundle + "')");
    // The script receives two results, the file and an offset, where C++ gets the offset through a
    // reference argument. It is 0 even when the path is refused.
    ASSERT_EQ(r.size(), 2u) << c.bundle;
    EXPECT_EQ(r[0].as_text(), c.file) << c.bundle;
    EXPECT_EQ(r[1].as_int(), 0) << c.bundle;
  }
  // A package path is remembered once looked up, which sets up the check below that a new patch
  // map is not hidden by it.
  EXPECT_EQ(text("return route._pathDict['y.assetbundle']"), "/pkg/assetbundles/y.assetbundle");
  // A new map replaces the old one whole.
  state.run("route:SetPatchRouteMap({['y.assetbundle'] = '/data/patch/y.assetbundle'})");
  // x was patched before and must fall back to the package, while y has a remembered package path
  // and must now give the patch file. A memo that outlived the change of map would fail one or the
  // other.
  EXPECT_EQ(text("return route:LookupAssetBundlePath('x.assetbundle')"), "/pkg/assetbundles/x.assetbundle");
  EXPECT_EQ(text("return route:LookupAssetBundlePath('y.assetbundle')"), "/data/patch/y.assetbundle");
  EXPECT_TRUE(state.run("return route:GetAABInstallTimeAssetBundleApkPath() == nil")[0].as_bool());
}

// With two owners for one path a lookup would have no single answer, so construction throws, and
// the failure passes through the script call to C++ with the path in its message.
TEST_F(Route, APathListedTwiceFailsTheRoute) {
  try {
    state.run("route_of({ref('a.assetbundle', {'assets/p'}), ref('b.assetbundle', {'assets/p'})})");
    FAIL() << "built";
  } catch (const base::Failure& failure) {
    EXPECT_NE(std::string(failure.what()).find("'assets/p' twice"), std::string::npos) << failure.what();
  }
}

// Dependencies are transitive and come deepest first: a needs b and b needs c, so a gives c, then
// b. An unknown bundle gives an empty list instead of a failure.
TEST(ManifestCache, AnswersFromItsOwnManifestOnce) {
  auto first = engine::AssetBundleManifest::parse(
      R"({"bundles": [{"name": "c", "dependencies": []}, {"name": "b", "dependencies": ["c"]},
                      {"name": "a", "dependencies": ["b"]}]})");
  AssetBundleManifestCache cache(first);
  EXPECT_EQ(cache.GetAllDependencies("a"), (std::vector<std::string>{"c", "b"}));
  EXPECT_TRUE(cache.GetAllDependencies("unknown").empty());
  // Two names were asked for, one of them unknown, and the memo holds two entries.
  EXPECT_EQ(cache._depDict.size(), 2u);
  // After a patch the new cache reads the new manifest, not the old memo.
  AssetBundleManifestCache patched(
      engine::AssetBundleManifest::parse(R"({"bundles": [{"name": "d", "dependencies": []},
                                                         {"name": "a", "dependencies": ["d"]}]})"));
  // The same name now has other dependencies, so an answer carried over from the first cache would
  // show up as c and b.
  EXPECT_EQ(patched.GetAllDependencies("a"), std::vector<std::string>{"d"});
}

// The packer's own output: route data and manifest load, and the route finds each asset's file.
TEST(RouteOverPackage, PackedAssetsResolveToLoadableBundles) {
  core_test::TempFolder temp;
  const fs::path src = temp.path() / "src", pkg = temp.path() / "pkg";
  // The parent folders are created first, since the file is written into them.
  auto put = [](const fs::path& file, std::string_view text) {
    base::create_folders(file.parent_path());
    base::write_file_atomic(file, text);
  };
  put(src / "assets/Res/SyncLoad/data2.bytes", "data");
  put(src / "assets/Res/Mat/Gold.mat", R"({"fields": {"renderQueue": 3000}})");
  // The card names the material as an asset, and this is what makes the ui bundle depend on the
  // mat bundle further down.
  put(src / "assets/Res/UI/Card.prefab", R"({"name": "Card", "components": [{"type": "Renderer",
      "fields": {"sharedMaterials": [{"asset": "Assets/Res/Mat/Gold.mat"}]}}]})");
  put(src / "lua/main.lua", "print('x')");
  // std::system waits for the packer to finish, so the output is complete before anything is
  // loaded; a nonzero status ends the test here.
  ASSERT_EQ(
      std::system((std::string(VUSK_PACK_BINARY) + " build " + src.string() + " -o " + pkg.string()).c_str()),
      0);

  const std::string previous = engine::Folders::current().packaged();
  engine::Folders::current().set_packaged(pkg);
  // Capturing starts before the loads so that, if the route data is missing, the last log entry
  // can be shown with the failed assertion.
  core_test::LogCapture log;
  // The manifest sits in a bundle named after its folder, and the route data in a bundle under its
  // lower-case asset path.
  auto manifest_bundle = engine::AssetBundle::LoadFromFile(pkg.string() + "/assetbundles/assetbundles");
  auto route_bundle = engine::AssetBundle::LoadFromFile(
      pkg.string() + "/assetbundles/assets/res/core/assetbundleroutedata.asset.assetbundle");
  ASSERT_TRUE(manifest_bundle && route_bundle);
  auto manifest = manifest_bundle->LoadAsset<engine::AssetBundleManifest>("assetbundlemanifest");
  auto data = route_bundle->LoadAsset<VUSK::Engine::AssetBundleRouteData>(
      "Assets/Res/Core/AssetBundleRouteData.asset");
  ASSERT_TRUE(manifest);
  ASSERT_TRUE(data) << (log.entries().empty() ? "" : log.entries().back().text);
  AssetBundleRoute route(data);
  AssetBundleManifestCache deps(manifest);

  // Lookups use the lower-case path although the source was written as assets/Res/UI/Card.prefab.
  const std::string card = "assets/res/ui/card.prefab";
  const std::string bundle_name = route.LookupAssetBundleName(card);
  // The packer groups these assets by folder: Card.prefab lies in UI, so its bundle is
  // assets/res/ui.assetbundle.
  EXPECT_EQ(bundle_name, "assets/res/ui.assetbundle");
  EXPECT_EQ(deps.GetAllDependencies(bundle_name), std::vector<std::string>{"assets/res/mat.assetbundle"});
  // Starts at 7 so that the 0 checked below must have been written by the lookup.
  uint64_t offset = 7;
  const std::string file = route.LookupAssetBundlePath(bundle_name, offset);
  EXPECT_EQ(offset, 0u);
  auto bundle = engine::AssetBundle::LoadFromFile(file);
  ASSERT_TRUE(bundle);
  EXPECT_TRUE(bundle->Contains(card));
  EXPECT_EQ(route.LookupAssetBundleName("assets/res/syncload/data2.bytes"),
            "assets/res/syncload.assetbundle");

  // Loaded bundles are tracked for the whole process, so all three are unloaded before the package
  // folder is restored.
  bundle->Unload(true);
  manifest_bundle->Unload(true);
  route_bundle->Unload(true);
  engine::Folders::current().set_packaged(previous);
}

}  // namespace

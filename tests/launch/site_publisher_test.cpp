// vusk-pack release and patch on a temporary site, read back with the client's own readers: every
// file of the published lists is cut out of its package by the shared layout and checked.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/client_run.h"
#include "base/failure.h"
#include "base/file.h"
#include "base/text.h"
#include "engine/storage/folders.h"
#include "launch/patch/package_layout.h"
#include "package_builder.h"
#include "site_publisher.h"

namespace {

namespace fs = std::filesystem;
using namespace VUSK::Engine;

// Each test fills the package folder with put(), publishes it into the site folder, and reads the
// result back through published(), list() and fetch(). Both folders are derived from root, so root
// has to be declared first.
struct Sites : ::testing::Test {
  const fs::path root = fs::path(engine::Folders::current().persistent()) / "sites";
  const fs::path package = root / "package";
  const fs::path site = root / "site";
  pack::PublishOptions options;

  Sites() {
    options.limits = {1, 2, 4000, 100, 1 << 20};
    write(package / "build_config.json", R"({"version": "1.2.3"})");
  }
  // Runs after a failed test as well. A site left behind would upset the next run, because
  // releasing a game version that is already published throws.
  ~Sites() override { base::remove_tree(root); }

  static void write(const fs::path& file, const std::string& text) {
    base::create_folders(file.parent_path());
    base::write_file_atomic(file, std::string_view(text));
  }
  void put(const std::string& relative, const std::string& text) const {
    write(package / "assetbundles" / relative, text);
  }
  RemoteVersion published() const {
    return patch_format::parse_remote_version(base::read_file_text(site / "version.txt"), -1);
  }
  // Gives the records of a level as published, deletion markers included; fetch() leaves those out
  // because they have no content.
  ChecksumMap list(const std::string& level) const {
    return patch_format::checksum_map(
        patch_format::read_checksum_bundle(
            base::ByteView(base::read_file_bytes(site / level / "android" / CHECKSUM_BUNDLE_NAME)))
            .get());
  }

  // What a client gets from the level: each file cut out of its package, checked against its record.
  std::map<std::string, std::string> fetch(const std::string& level, bool patched, int32_t game) const {
    const fs::path folder = site / level / "android";
    const auto bundle = patch_format::read_checksum_bundle(
        base::ByteView(base::read_file_bytes(folder / CHECKSUM_BUNDLE_NAME)));
    EXPECT_EQ(patch_format::list_fault(*bundle), std::nullopt);
    const ChecksumMap records = patch_format::checksum_map(bundle.get());
    PackageSizes sizes;
    FilePlaces places;
    // The list stores no offsets for the test to read: this call works out each package's size and
    // each file's place from the records and the package meta info, as a client would.
    EXPECT_EQ(patch_format::BuildPackageInfo(records, bundle->packageMetaInfo, patched, game, sizes, places),
              std::nullopt);
    // The computed sizes must equal the files on disk; a difference would mean that the publisher
    // and the layout disagree, and the offsets could not be relied on.
    for (const auto& [name, size] : sizes)
      EXPECT_EQ(base::file_size(folder / name), static_cast<uint64_t>(size)) << name;
    std::map<std::string, std::string> files;
    for (const auto& [name, record] : records) {
      if (record.IsDeleted()) continue;
      base::Bytes bytes;
      // The code bundle is published as a file of its own beside the packages, so it is read whole
      // and not looked up in places.
      if (name == CODE_BUNDLE_PATH) {
        bytes = base::read_file_bytes(folder / CODE_BUNDLE_NAME);
      } else {
        // at() throws for a record that the layout gave no place, which fails the test instead of
        // passing over the file.
        const FilePackageInfo& place = places.at(name);
        const base::Bytes whole = base::read_file_bytes(folder / place.package);
        EXPECT_EQ(std::string(whole.begin(), whole.begin() + 4), "vusk");
        // The offset counts from the start of the package file, its "vusk" mark included, so
        // nothing is added for the mark.
        bytes.assign(whole.begin() + place.offset, whole.begin() + place.offset + record.filesize);
      }
      EXPECT_EQ(patch_format::checksum_of(base::ByteView(bytes)),
                (FileChecksum{record.checksum1, record.checksum2}))
          << name;
      files[name] = std::string(bytes.begin(), bytes.end());
    }
    return files;
  }
};

TEST_F(Sites, AReleaseThenPatchesPublishWhatThePackageHolds) {
  put("assets/res/ui/A.assetbundle", std::string(1500, 'a'));
  put("assets/res/ui/b.assetbundle", std::string(2500, 'b'));
  put("assets/res/c.assetbundle", "c");
  put("assets/res/gone.assetbundle", "gone");
  pack::publish_release(package, site, 120, options);
  RemoteVersion v = published();
  EXPECT_TRUE(v.valid);
  EXPECT_EQ(v.engine, 20003);
  EXPECT_EQ(v.game, 120);
  EXPECT_EQ(v.patch, 0);
  const auto released = fetch("120", false, 120);
  EXPECT_EQ(released.size(), 4u);
  EXPECT_EQ(released.at("assets/res/ui/a.assetbundle"), std::string(1500, 'a'));  // lower-cased

  put("assets/res/c.assetbundle", "c, changed");
  put("assets/res/new.assetbundle", "new");
  put("assets/res/code.bytes.assetbundle", "scripts");
  fs::remove(package / "assetbundles/assets/res/gone.assetbundle");
  pack::publish_patch(package, site, options);
  v = published();
  // 120 * 10 + 1 = 1201: the game version stays and the patch number rises from 0 to 1.
  EXPECT_EQ(v.game * 10 + v.patch, 1201);
  const ChecksumMap patch1 = list("120p1");
  EXPECT_EQ(patch1.size(), 4u);  // c, new, the code bundle and a marker for gone
  EXPECT_TRUE(patch1.at("assets/res/gone.assetbundle").IsDeleted());
  EXPECT_EQ(patch1.at("assets/res/c.assetbundle").patchVersion, 1);
  const auto patched = fetch("120p1", true, 120);
  EXPECT_EQ(patched.at("assets/res/code.bytes.assetbundle"), "scripts");
  EXPECT_TRUE(base::file_exists(site / "120p1/android/patch-120p1.package0"));

  // The device ends with exactly the package's files.
  std::map<std::string, std::string> device = released;
  // Plays the update on a copy of the release: gone is dropped, then c, new and the code bundle
  // are laid over it. With the untouched a and b that makes five files.
  for (const auto& [name, record] : patch1)
    if (record.IsDeleted()) device.erase(name);
  for (const auto& [name, text] : patched) device[name] = text;
  std::map<std::string, std::string> wanted;
  // Keys are lower-cased relative paths with forward slashes, the form that the published lists
  // use; otherwise "A.assetbundle" would not match.
  for (const auto& item : fs::recursive_directory_iterator(package / "assetbundles"))
    if (item.is_regular_file())
      wanted[base::ascii_lower(fs::relative(item.path(), package / "assetbundles").generic_string())] =
          base::read_file_text(item.path());
  EXPECT_EQ(device, wanted);

  EXPECT_THROW(pack::publish_patch(package, site, options), base::Failure);  // nothing changed
  // The refused patch used up no number, so this one becomes 120p2.
  put("assets/res/new.assetbundle", "newer");
  pack::publish_patch(package, site, options);
  const ChecksumMap patch2 = list("120p2");
  // A patch list covers every difference from the release, not just the latest: c is still listed,
  // with the number of the patch that changed it.
  EXPECT_EQ(patch2.at("assets/res/c.assetbundle").patchVersion, 1);  // unchanged since patch 1
  EXPECT_EQ(patch2.at("assets/res/new.assetbundle").patchVersion, 2);
  fetch("120p2", true, 120);

  // Version 120 is already on the site, so a second release under that number is refused.
  EXPECT_THROW(pack::publish_release(package, site, 120, options), base::Failure);
  put("assets/res/c.assetbundle", "c, third");
  pack::publish_release(package, site, 121, options);
  const ChecksumMap base121 = list("121");
  // A release keeps the older version on records whose content did not change. Only c differs from
  // what 120 and its patches published, so it alone among these three gets 121.
  EXPECT_EQ(base121.at("assets/res/ui/b.assetbundle").version, 120);  // its package needs no new fetch
  EXPECT_EQ(base121.at("assets/res/new.assetbundle").version, 120);   // published by a patch of 120
  EXPECT_EQ(base121.at("assets/res/c.assetbundle").version, 121);
  EXPECT_EQ(published().patch, 0);
  // The files recorded under version 120 must still be readable from the folder of 121, as fetch()
  // opens no other.
  fetch("121", false, 121);
}

TEST_F(Sites, TheCommandLinePublishes) {
  put("assets/res/x.assetbundle", "x");
  const std::string tool = VUSK_PACK_BINARY;
  const std::string release = tool + " release " + package.string() + " -o " + site.string() +
                              " --game-version 7 --engine-version 5 --recent-groups 0";
  // An assertion that stops the test, since all that follows reads the site this command writes.
  ASSERT_EQ(std::system(release.c_str()), 0);
  EXPECT_EQ(published().engine, 5);
  // With --recent-groups 0 the file ends up in the "old" package.
  EXPECT_TRUE(base::file_exists(site / "7/android/release-old.package0"));
  put("assets/res/x.assetbundle", "y");
  // The patch command is given no game version; the result under 7p1 shows that it continues from
  // the release on the site.
  ASSERT_EQ(std::system((tool + " patch " + package.string() + " -o " + site.string()).c_str()), 0);
  EXPECT_EQ(published().patch, 1);
  EXPECT_EQ(fetch("7p1", true, 7).at("assets/res/x.assetbundle"), "y");
  // A missing package folder must give a failing exit status. The error text is expected here, so
  // it is thrown away.
  EXPECT_NE(
      std::system(
          (tool + " patch " + (root / "none").string() + " -o " + site.string() + " 2>/dev/null").c_str()),
      0);
  const auto negative = apptest::run_command(tool + " patch " + package.string() + " -o " + site.string() +
                                             " --recent-groups -1");
  EXPECT_NE(negative.status, 0);
  // rfind with position 0 tests for a prefix: the message must come first, and whatever follows it
  // is left open.
  EXPECT_EQ(negative.output.rfind("--recent-groups: Value -1 not in range 0 to 2147483647\n", 0), 0u)
      << negative.output;
}

TEST_F(Sites, BuildStampsManifestAndRouteWithTheContent) {
  // Every call rewrites both sources in the same src folder, so a build depends on its two texts
  // alone and not on the calls before it. It returns the bytes of the manifest and of the route
  // data.
  const auto build = [&](const std::string& text, const std::string& lua, const std::string& out) {
    write(root / "src/assets/res/notes/a.txt", text);
    write(root / "src/lua/main.lua", lua);
    pack::build_package({root / "src"}, root / out, std::nullopt);
    return std::make_pair(
        base::read_file_bytes(root / out / "assetbundles/assetbundles"),
        base::read_file_bytes(root / out /
                              "assetbundles/assets/res/core/assetbundleroutedata.asset.assetbundle"));
  };
  const auto first = build("one", "x = 1", "p1");
  // The same sources built into another folder must give identical bytes, so neither the output
  // path nor the time of the build may leak into them.
  EXPECT_EQ(build("one", "x = 1", "p2"), first);
  // p3 changes only the note and p4 only the script, with the note back at "one". Either change
  // alone must alter both files.
  for (const auto& changed : {build("two", "x = 1", "p3"), build("one", "x = 2", "p4")}) {
    EXPECT_NE(changed.first, first.first);
    EXPECT_NE(changed.second, first.second);
  }
}

}  // namespace

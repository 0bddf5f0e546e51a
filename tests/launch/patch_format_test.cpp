// The patch formats as both sides use them: the package layout, the version files, the lists read
// back from what vusk-pack writes, and the device's checksum file.
#include <gtest/gtest.h>

#include <limits>

#include "base/bytes.h"
#include "base/file.h"
#include "checksum_list.h"
#include "engine/storage/folders.h"
#include "launch/patch/package_layout.h"
#include "launch/patch_mgr.h"

namespace {

using namespace VUSK::Engine;

CheckSumData file(std::string name, int32_t size, int32_t version, int32_t patch = 0) {
  CheckSumData r;
  r.filename = std::move(name);
  r.filesize = size;
  r.checksum1 = 1;
  r.version = version;
  r.patchVersion = patch;
  return r;
}

ChecksumMap map_of(std::initializer_list<CheckSumData> records) {
  ChecksumMap m;
  for (const CheckSumData& r : records) m.emplace(r.filename, r);
  return m;
}

TEST(PackageLayout, LaysOutTheTableOfLists) {
  struct Case {
    const char* what;
    ChecksumMap list;
    PackageMetaInfo limits;
    bool patched;
    FilePlaces places;
    PackageSizes sizes;
  };
  const Case cases[] = {
      {"two recent groups, then the older ones share one series newest first",
       map_of({file("d.ab", 4000, 102), file("e.ab", 5000, 102), file("f.ab", 2000, 102),
               file("g.ab", 100, 102), file("c.ab", 700, 101), file("a.ab", 300, 100), file("b.ab", 200, 100),
               file("h.ab", 50, 99)}),
       {2, 3, 10000, 100, 1000000},
       false,
       {{"d.ab", {"release-102.package0", 1024}},
        {"e.ab", {"release-102.package0", 5024}},
        {"f.ab", {"release-102.package1", 1024}},
        {"g.ab", {"release-102.package1", 3024}},
        {"c.ab", {"release-101.package0", 1024}},
        {"a.ab", {"release-old.package0", 1024}},
        {"b.ab", {"release-old.package0", 1324}},
        {"h.ab", {"release-old.package0", 1524}}},
       {{"release-102.package0", 10024},
        {"release-102.package1", 3124},
        {"release-101.package0", 1724},
        {"release-old.package0", 1574}}},
      {"letters before the underscore",
       map_of({file("a_b.x", 1, 5), file("ac.x", 2, 5), file("ab.x", 4, 5)}),
       {1, 100, 100000, 100, 100000},
       false,
       {{"ab.x", {"release-5.package0", 1024}},
        {"ac.x", {"release-5.package0", 1028}},
        {"a_b.x", {"release-5.package0", 1030}}},
       {{"release-5.package0", 1031}}},
      {"the file that reaches maxsize is the last one",
       map_of({file("a", 10, 1), file("b", 66, 1), file("c", 5, 1)}),
       {1, 100, 1100, 100, 1100},
       false,
       {{"a", {"release-1.package0", 1024}},
        {"b", {"release-1.package0", 1034}},
        {"c", {"release-1.package1", 1024}}},
       {{"release-1.package0", 1100}, {"release-1.package1", 1029}}},
      {"maxfile 0: a package for each file",
       map_of({file("a", 10, 1), file("b", 20, 1)}),
       {0, 0, 0, 0, 100000},
       false,
       {{"a", {"release-old.package0", 1024}}, {"b", {"release-old.package1", 1024}}},
       {{"release-old.package0", 1034}, {"release-old.package1", 1044}}},
      {"no more groups than recentPatchCount: no old series; patch names carry the game",
       map_of({file("a", 10, 120, 3), file("b", 20, 120, 2)}),
       {5, 1, 100000, 100, 100000},
       true,
       {{"a", {"patch-120p3.package0", 1024}}, {"b", {"patch-120p2.package0", 1024}}},
       {{"patch-120p3.package0", 1034}, {"patch-120p2.package0", 1044}}},
      {"recentPatchCount 0 sends every group to patch-old; code bundle and markers take no place",
       map_of({file("a", 10, 120, 3), file("b", 20, 120, 2), file(CODE_BUNDLE_PATH, 99, 120, 3),
               patch_format::deletion_marker("gone")}),
       {0, 1, 100000, 100, 100000},
       true,
       {{"a", {"patch-old.package0", 1024}}, {"b", {"patch-old.package0", 1034}}},
       {{"patch-old.package0", 1054}}},
  };
  for (const Case& c : cases) {
    PackageSizes sizes;
    FilePlaces places;
    EXPECT_EQ(patch_format::BuildPackageInfo(c.list, c.limits, c.patched, 120, sizes, places), std::nullopt)
        << c.what;
    EXPECT_EQ(places, c.places) << c.what;
    EXPECT_EQ(sizes, c.sizes) << c.what;
  }
}

TEST(PackageLayout, RefusesSizesNoOffsetCanReach) {
  const int32_t big = std::numeric_limits<int32_t>::max() - 10;
  PackageSizes sizes;
  FilePlaces places;
  // One file takes the package past what an int32 offset can reach.
  auto fault = patch_format::BuildPackageInfo(map_of({file("a", big, 1), file("b", big, 1)}),
                                              {1, 100, std::numeric_limits<int32_t>::max(), 1, 1}, false, 1,
                                              sizes, places);
  ASSERT_TRUE(fault);
  EXPECT_NE(fault->find("release-1.package0"), std::string::npos) << *fault;
  fault =
      patch_format::BuildPackageInfo(map_of({file("a", -5, 1)}), {1, 1, 1, 1, 1}, false, 1, sizes, places);
  EXPECT_TRUE(fault);
  fault =
      patch_format::BuildPackageInfo(map_of({file("a", 5, 1)}), {-1, 1, 1, 1, 1}, false, 1, sizes, places);
  EXPECT_TRUE(fault);
}

TEST(PackageLayout, BuilderCloseOnAnEmptyPackageGivesMinusOne) {
  PatchMgr::PackageBuilder builder("release-7", 2, 100000);
  FilePackageInfo place;
  EXPECT_EQ(builder.Append(10, place), -1);
  EXPECT_EQ(place, (FilePackageInfo{"release-7.package0", 1024}));
  std::string name;
  EXPECT_EQ(builder.Close(name), 1034);
  EXPECT_EQ(name, "release-7.package0");
  EXPECT_EQ(builder.Close(name), -1);
  EXPECT_EQ(name, "release-7.package1");
  EXPECT_EQ(builder.Flush(), -1);
  const PatchMgr::PackageHeader header;
  EXPECT_EQ(std::string(header.m_HeaderContent.begin(), header.m_HeaderContent.begin() + 4), "vusk");
  EXPECT_EQ(std::count(header.m_HeaderContent.begin(), header.m_HeaderContent.end(), 0), 1020);
}

TEST(PackageLayout, FilesAreCutOnlyFromInsideTheirPackage) {
  base::Bytes package(PACKAGE_HEADER_SIZE, 0);
  const std::string content = "hello";
  package.insert(package.end(), content.begin(), content.end());
  DownloadFileInfo file{patch_format::record_of("a", base::ByteView(package).subspan(1024), 1, 0), 1024};
  const auto cut = patch_format::file_in_package(base::ByteView(package), file);
  ASSERT_TRUE(cut);
  EXPECT_EQ(base::as_text(*cut), "hello");
  const std::pair<int32_t, int32_t> bad[] = {{1025, 5}, {1020, 5}, {1024, -1}, {1024, 6}, {-8, 5}};
  for (const auto& [offset, size] : bad) {
    DownloadFileInfo other = file;
    other.offset = offset;
    other.fileinfo.filesize = size;
    EXPECT_FALSE(patch_format::file_in_package(base::ByteView(package), other)) << offset << " " << size;
  }
  file.fileinfo.checksum2 ^= 1;
  EXPECT_FALSE(patch_format::file_in_package(base::ByteView(package), file));
}

TEST(PatchFormat, ChecksumIsTheDigestsBigEndianHalves) {
  const std::string abc = "xabcx";
  const auto bytes = base::ByteView(reinterpret_cast<const uint8_t*>(abc.data()), abc.size());
  const FileChecksum sum = PatchMgr::CalculateChecksum(bytes, 1, 3);
  EXPECT_EQ(sum.checksum1, 0x900150983cd24fb0u);
  EXPECT_EQ(sum.checksum2, 0xd6963f7d28e17f72u);
  EXPECT_EQ(PatchMgr::CalculateChecksum(bytes.subspan(1, 3)), sum);
  EXPECT_THROW(PatchMgr::CalculateChecksum(bytes, -1, 3), base::Failure);
  EXPECT_THROW(PatchMgr::CalculateChecksum(bytes, 3, 3), base::Failure);
  EXPECT_THROW(PatchMgr::CalculateChecksum(bytes, 0, -1), base::Failure);
}

TEST(PatchFormat, RemoteVersionFiles) {
  struct Case {
    const char* text;
    RemoteVersion want;
  };
  const Case cases[] = {
      {R"({"EngineVersion": "118", "GameVersion": "120", "PatchVersion": "3", "Other": "x"})",
       {true, 118, 120, 3}},
      {R"({"EngineVersion": 118, "GameVersion": 120, "PatchVersion": 3})", {true, 118, 120, 3}},
      {R"({"EngineVersion": "118", "PatchVersion": "3"})", {true, 118, 100, 3}},
      {R"({"EngineVersion": "118", "GameVersion": "120", "PatchVersion": "x"})", {true, 118, 120, 0}},
      {R"({"EngineVersion": "118", "GameVersion": "120", "PatchVersion": "-1"})", {false, 118, 120, -1}},
      {R"({"EngineVersion": "-2", "GameVersion": "120"})", {false, -2, 120, 0}},
      {R"({"GameVersion": "99999999999"})", {true, 100, 100, 0}},
      {"", {false, 100, 100, 0}},
      {"[1, 2]", {false, 100, 100, 0}},
      {"not json", {false, 100, 100, 0}},
      {R"({"EngineVersion": [], "GameVersion": {"a": 1}, "PatchVersion": true})", {false, 100, 100, 0}},
      {R"({"EngineVersion": "118", "GameVersion": "120", "PatchVersion": false})", {false, 100, 100, 0}},
      {R"({"EngineVersion": "118", "GameVersion": "120", "PatchVersion": "3", "Other": [1]})",
       {false, 100, 100, 0}},
      {R"({"EngineVersion": "118", "GameVersion": null, "PatchVersion": 2.5})", {true, 118, 100, 0}},
  };
  for (const Case& c : cases) {
    const RemoteVersion got = patch_format::parse_remote_version(c.text, 100);
    EXPECT_EQ(got.valid, c.want.valid) << c.text;
    EXPECT_EQ(got.engine, c.want.engine) << c.text;
    EXPECT_EQ(got.game, c.want.game) << c.text;
    EXPECT_EQ(got.patch, c.want.patch) << c.text;
  }
  const RemoteVersion back =
      patch_format::parse_remote_version(patch_format::remote_version_text(7, 8, 9), 1);
  EXPECT_TRUE(back.valid);
  EXPECT_EQ(back.engine * 100 + back.game * 10 + back.patch, 789);
}

TEST(PatchFormat, LocalVersionFiles) {
  struct Case {
    const char* text;
    LocalVersion want;
  };
  const Case cases[] = {
      {"120p3", {true, 120, 3}},    {"121p0\nrest", {true, 121, 0}}, {"120p", {false, 120, 0}},
      {"p3", {false, 120, 0}},      {"121p-1", {false, 120, 0}},     {"119p5", {false, 120, 0}},
      {"120p0", {true, 120, 0}},    {"", {false, 120, 0}},           {"12x0p1", {false, 120, 0}},
      {"120p3p4", {false, 120, 0}},
  };
  for (const Case& c : cases) {
    const LocalVersion got = patch_format::parse_local_version(c.text, 120);
    EXPECT_EQ(got.patched, c.want.patched) << c.text;
    EXPECT_EQ(got.game, c.want.game) << c.text;
    EXPECT_EQ(got.patch, c.want.patch) << c.text;
  }
  EXPECT_EQ(patch_format::local_version_text(120, 3), "120p3");
}

TEST(PatchFormat, ListsWrittenByThePackerReadBackWhole) {
  std::vector<CheckSumData> records = {file("assets/res/a.assetbundle", 12, 120, 3),
                                       patch_format::deletion_marker("b")};
  records[0].checksum1 = std::numeric_limits<uint64_t>::max();
  records[0].checksum2 = (uint64_t{1} << 53) + 1;
  const PackageMetaInfo limits{2, 3, 10000, 100, 1000000};
  const base::Bytes bundle = pack::checksum_bundle(records, limits);
  const auto list = patch_format::read_checksum_bundle(base::ByteView(bundle));
  ASSERT_TRUE(list);
  EXPECT_EQ(patch_format::list_fault(*list), std::nullopt);
  const ChecksumMap read = PatchMgr::ParseChecksumAsset(list.get());
  ASSERT_EQ(read.size(), 2u);
  const CheckSumData& a = read.at("assets/res/a.assetbundle");
  EXPECT_EQ(a.checksum1, records[0].checksum1);
  EXPECT_EQ(a.checksum2, records[0].checksum2);
  EXPECT_EQ(a.filesize, 12);
  EXPECT_EQ(a.patchVersion, 3);
  EXPECT_TRUE(read.at("b").IsDeleted());
  EXPECT_EQ(list->packageMetaInfo.oldMaxSize, 1000000);
  EXPECT_TRUE(PatchMgr::ParseChecksumAsset(nullptr).empty());
  EXPECT_THROW(patch_format::read_checksum_bundle(base::ByteView(bundle).first(bundle.size() / 2)),
               std::exception);
}

TEST(PatchFormat, ListsThatWouldWriteOutsideThePatchFolderAreRefused) {
  const char* bad[] = {"", "/etc/passwd", "../x", "a/../../x", "a/..", "a\\..\\x", "c:/x"};
  for (const char* name : bad) {
    CResourceCheckSumData list;
    list.GlobalData = {file(name, 1, 1)};
    EXPECT_TRUE(patch_format::list_fault(list)) << name;
  }
  CResourceCheckSumData list;
  list.GlobalData = {file(std::string("a\0b", 3), 1, 1)};
  EXPECT_TRUE(patch_format::list_fault(list));
  list.GlobalData = {file("a/b", 1, 1), file("a/b", 2, 1)};
  EXPECT_TRUE(patch_format::list_fault(list));
  list.GlobalData = {file("a", -1, 1)};
  EXPECT_TRUE(patch_format::list_fault(list));
  list.GlobalData = {file("a..b/.x/c..", 1, 1), patch_format::deletion_marker("gone")};
  EXPECT_EQ(patch_format::list_fault(list), std::nullopt);
  list.packageMetaInfo.recentPatchCount = -1;
  EXPECT_TRUE(patch_format::list_fault(list));
}

TEST(PatchFormat, MergeReplacesAddsAndDeletes) {
  CheckSumData oddSize = file("c", -1, 5);  // size -1 with a checksum: no marker
  oddSize.checksum1 = 9;
  const ChecksumMap base = map_of({file("a", 1, 1), file("b", 2, 1), file("c", 3, 1)});
  const ChecksumMap patched = map_of(
      {patch_format::deletion_marker("a"), patch_format::deletion_marker("zz"), oddSize, file("d", 4, 1, 1)});
  const ChecksumMap merged = PatchMgr::MergeChecksumInfo(base, patched);
  EXPECT_EQ(merged.size(), 3u);
  EXPECT_FALSE(merged.count("a"));
  EXPECT_EQ(merged.at("c").version, 5);
  EXPECT_EQ(merged.at("d").patchVersion, 1);
  EXPECT_EQ(base.size(), 3u);
  // Against the base: c changed, d is new, a is gone.
  const ChecksumMap onDevice = patch_format::patched_against(base, merged);
  EXPECT_EQ(onDevice.size(), 3u);
  EXPECT_TRUE(onDevice.at("a").IsDeleted());
  EXPECT_EQ(onDevice.at("c").version, 5);
  EXPECT_TRUE(onDevice.count("d"));
}

TEST(PatchFormat, DeviceChecksumFileRoundTripsAndRefusesTornFiles) {
  const ChecksumMap records = map_of({file("assets/é.ab", 10, 120, 3), patch_format::deletion_marker("x")});
  const base::Bytes bytes = patch_format::encode_checksum_file(records);
  EXPECT_EQ(bytes.size(), 4u + (2 + 12 + 28) + (2 + 1 + 28));
  EXPECT_EQ(bytes[0], 2);  // little-endian count
  const std::filesystem::path path = engine::Folders::current().persistent() + "/checksum.asset";
  base::write_file_atomic(path, base::ByteView(bytes));
  const ChecksumMap back = PatchMgr::ParseChecksumFile(path.string());
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back.at("assets/é.ab").checksum1, 1u);
  EXPECT_EQ(back.at("assets/é.ab").patchVersion, 3);
  EXPECT_TRUE(back.at("x").IsDeleted());
  EXPECT_TRUE(
      patch_format::decode_checksum_file(base::ByteView(patch_format::encode_checksum_file({}))).empty());
  for (size_t cut = 0; cut < bytes.size(); ++cut)
    EXPECT_THROW(patch_format::decode_checksum_file(base::ByteView(bytes).first(cut)), base::Failure) << cut;
  base::Bytes twice = bytes;
  twice[0] = 3;
  const base::Bytes again(bytes.begin() + 4, bytes.begin() + 4 + 42);
  twice.insert(twice.end(), again.begin(), again.end());
  EXPECT_THROW(patch_format::decode_checksum_file(base::ByteView(twice)), base::Failure);
  EXPECT_THROW(PatchMgr::ParseChecksumFile(path.string() + ".missing"), base::Failure);
}

}  // namespace

// Checksum records: their order, the deletion marker, and a list asset read with every bit of its
// 64-bit checksums.
#include <gtest/gtest.h>

#include "engine/scene/template_loader.h"
#include "launch/checksum_data.h"

namespace {

using VUSK::Engine::CheckSumData;

CheckSumData named(std::string name) {
  CheckSumData record;
  record.filename = std::move(name);
  return record;
}

TEST(CheckSumData, NamesOrderByUpperCaseLettersWithAPrefixFirst) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  const Case cases[] = {
      {"ab.x", "ac.x", -1}, {"ac.x", "a_b.x", -1},  // "_" lies after the upper-case letters
      {"ab", "ab.x", -1},   {"AB.X", "ab.x", 0},
      {"b", "a_b", 1},      {"\xc3\xa9.x", "\xc3\x89.x", 0},  // é and É
      {"", "", 0},
  };
  for (const Case& c : cases) {
    const int32_t got = named(c.a).CompareTo(named(c.b));
    EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.a << " vs " << c.b;
    const int32_t back = named(c.b).CompareTo(named(c.a));
    EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.b << " vs " << c.a;
  }
}

TEST(CheckSumData, OnlyAllFiveMarkerValuesMakeADeletion) {
  CheckSumData marker = named("a.ab");
  marker.filesize = -1;
  marker.version = -1;
  marker.patchVersion = -1;
  EXPECT_TRUE(marker.IsDeleted());
  for (int field = 0; field < 5; ++field) {
    CheckSumData other = marker;
    if (field == 0) other.filesize = 0;
    if (field == 1) other.checksum1 = 1;
    if (field == 2) other.checksum2 = 1;
    if (field == 3) other.version = 0;
    if (field == 4) other.patchVersion = 0;
    EXPECT_FALSE(other.IsDeleted()) << field;
  }
}

TEST(CResourceCheckSumData, LoadsAsADataAssetKeepingAllSixtyFourBits) {
  const char* text = R"({"type": "CResourceCheckSumData", "fields": {
    "GlobalData": [
      {"filename": "assets/res/a.assetbundle", "filesize": 12, "checksum1": 18446744073709551615,
       "checksum2": 9007199254740993, "version": 120, "patchVersion": 3},
      ["assets/res/b.assetbundle", -1, 0, 0, -1, -1]],
    "packageMetaInfo": {"recentPatchCount": 2, "recentMaxFile": 3, "recentMaxSize": 10000,
                        "oldMaxFile": 100, "oldMaxSize": 1000000}}})";
  auto list = engine::load_object(text, reflect::type_of<engine::DataAsset>(), "checksum.asset")
                  .as<VUSK::Engine::CResourceCheckSumData>();
  ASSERT_TRUE(list);
  ASSERT_EQ(list->GlobalData.size(), 2u);
  const CheckSumData& a = list->GlobalData[0];
  EXPECT_EQ(a.filename, "assets/res/a.assetbundle");
  EXPECT_EQ(a.filesize, 12);
  EXPECT_EQ(a.checksum1, 18446744073709551615u);
  EXPECT_EQ(a.checksum2, 9007199254740993u);  // 2^53 + 1
  EXPECT_EQ(a.version, 120);
  EXPECT_EQ(a.patchVersion, 3);
  EXPECT_TRUE(list->GlobalData[1].IsDeleted());
  EXPECT_EQ(list->packageMetaInfo.recentPatchCount, 2);
  EXPECT_EQ(list->packageMetaInfo.recentMaxSize, 10000);
  EXPECT_EQ(list->packageMetaInfo.oldMaxSize, 1000000);
}

}  // namespace

#pragma once
// Checksum lists: what the patch manager compares to find stale files. A list is a data asset
// ("Assets/checksum.asset" in the bundle "checksum.asset.assetbundle") of one record per file, plus
// the limits by which the publishing side lays the files into packages.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/data_asset.h"

namespace VUSK::Engine {

/// One file of a list.
class CheckSumData final {
 public:
  using IsReflectedValue = void;

  std::string filename;      ///< relative to the patch folder, "/" separators, lower case
  int32_t filesize = 0;      ///< -1 in a deletion marker
  uint64_t checksum1 = 0;    ///< MD5 bytes 0..7, the first most significant
  uint64_t checksum2 = 0;    ///< MD5 bytes 8..15, the same way
  int32_t version = 0;       ///< the game version this content belongs to
  int32_t patchVersion = 0;  ///< the patch version this content belongs to

  /// A marker for a removed file: size -1, both halves 0 and both versions -1, all five.
  bool IsDeleted() const;
  /// Orders by name, letters compared in their upper-case forms ("ab.x" < "ac.x" < "a_b.x"), a
  /// prefix before the longer name.
  int32_t CompareTo(const CheckSumData& other) const;
  bool operator==(const CheckSumData&) const = default;
};

/// How the files of a published list are laid into packages.
class PackageMetaInfo final {
 public:
  using IsReflectedValue = void;

  int32_t recentPatchCount = 0;  ///< newest version groups with packages of their own
  int32_t recentMaxFile = 0;     ///< files at which such a package closes
  int32_t recentMaxSize = 0;     ///< bytes, header included, at which it closes
  int32_t oldMaxFile = 0;        ///< the same for the packages shared by the older groups
  int32_t oldMaxSize = 0;
};

class CResourceCheckSumData final : public ::engine::DataAsset {
 public:
  /// Each filename once.
  std::vector<CheckSumData> GlobalData;
  PackageMetaInfo packageMetaInfo;
};

}  // namespace VUSK::Engine

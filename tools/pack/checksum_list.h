#pragma once
// Checksum lists as vusk-pack writes them: the app base list of a package, and the lists a site
// publishes, all in the one format the patch manager reads.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "base/bytes.h"
#include "launch/checksum_data.h"

namespace pack {

/// The list's bundle file and the asset inside it.
inline constexpr const char* kChecksumBundle = "checksum.asset.assetbundle";
inline constexpr const char* kChecksumAsset = "assets/checksum.asset";

/// A record for every file below `root`, named by its path from there in lower case, in the list's
/// order (CheckSumData::CompareTo). Throws Argument for two files of one lower-cased name, or a file
/// too large for the list's 32-bit sizes.
std::vector<VUSK::Engine::CheckSumData> checksum_records(const std::filesystem::path& root, int32_t version,
                                                         int32_t patchVersion);

/// The list's bundle; the same records and limits give the same bytes.
base::Bytes checksum_bundle(const std::vector<VUSK::Engine::CheckSumData>& records,
                            const VUSK::Engine::PackageMetaInfo& limits);

}  // namespace pack

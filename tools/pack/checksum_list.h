#pragma once
// Checksum lists as vusk-pack makes them from folders; the formats themselves are the client's own
// (launch/patch/patch_format.h), so what is written here is what the patch manager reads.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "launch/patch/patch_format.h"

namespace pack {

inline constexpr const char* kChecksumBundle = VUSK::Engine::CHECKSUM_BUNDLE_NAME;
inline constexpr const char* kChecksumAsset = VUSK::Engine::CHECKSUM_ASSET_PATH;

/// A record for every file below `root`, named by its path from there in lower case, in the list's
/// order (CheckSumData::CompareTo). Throws Argument for two files of one lower-cased name, or a file
/// too large for the list's 32-bit sizes.
std::vector<VUSK::Engine::CheckSumData> checksum_records(const std::filesystem::path& root, int32_t version,
                                                         int32_t patchVersion);

/// The list's bundle; the same records and limits give the same bytes.
inline base::Bytes checksum_bundle(const std::vector<VUSK::Engine::CheckSumData>& records,
                                   const VUSK::Engine::PackageMetaInfo& limits) {
  return VUSK::Engine::patch_format::checksum_bundle(records, limits);
}

}  // namespace pack

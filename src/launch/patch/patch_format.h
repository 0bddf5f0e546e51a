#pragma once
// The formats the patch manager shares with the publishing side: version numbers and files, the
// checksum lists, the device's patched-checksum file and the file checksum. vusk-pack writes with
// these same functions, so the two sides cannot drift apart.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "base/bytes.h"
#include "launch/checksum_data.h"
#include "launch/patch/checksum_map.h"

namespace VUSK::Engine {

inline constexpr const char* ENGINE_VERSION_KEY = "EngineVersion";
inline constexpr const char* GAME_VERSION_KEY = "GameVersion";
inline constexpr const char* PATCH_VERSION_KEY = "PatchVersion";
inline constexpr const char* VERSION_FILENAME = "version.txt";
inline constexpr const char* CHECKSUM_FILENAME = "checksum.asset";
inline constexpr const char* CHECKSUM_BUNDLE_NAME = "checksum.asset.assetbundle";
inline constexpr const char* CHECKSUM_ASSET_PATH = "assets/checksum.asset";
/// The zipped script bundle: never packed, published on its own as "code.bytes.assetbundle".
inline constexpr const char* CODE_BUNDLE_PATH = "assets/res/code.bytes.assetbundle";
inline constexpr const char* CODE_BUNDLE_NAME = "code.bytes.assetbundle";

/// The two big-endian halves of an MD5 digest.
struct FileChecksum {
  uint64_t checksum1 = 0;
  uint64_t checksum2 = 0;
  bool operator==(const FileChecksum&) const = default;
};

/// What a remote version file publishes; `valid` only when all three are 0 or above.
struct RemoteVersion {
  bool valid = false;
  int32_t engine = 0;
  int32_t game = 0;
  int32_t patch = 0;
};

/// What the device's "version.txt" records; a device that is not patched holds its engine version.
struct LocalVersion {
  bool patched = false;
  int32_t game = 0;
  int32_t patch = 0;
};

namespace patch_format {

FileChecksum checksum_of(base::ByteView bytes);
/// A record for `bytes` under `filename`.
CheckSumData record_of(const std::string& filename, base::ByteView bytes, int32_t version,
                       int32_t patchVersion);

/// An empty or negative-valued text is invalid, and so is one that is not an object of texts
/// (numbers and null allowed); a missing or non-numeric key falls back (engine and game to
/// `localEngine`, patch to 0). Logs the three numbers.
RemoteVersion parse_remote_version(const std::string& text, int32_t localEngine);
std::string remote_version_text(int32_t engine, int32_t game, int32_t patch);

/// Malformed, negative-patch or older-than-engine content counts as unpatched.
LocalVersion parse_local_version(const std::string& text, int32_t engineVersion);
std::string local_version_text(int32_t game, int32_t patch);

/// A path relative to its folder that stays inside it and that the file system spells alike: not
/// empty, not absolute nor led by a drive, without a ".." segment, a backslash or a NUL.
bool is_safe_relative_path(const std::string& name);
/// Why a list cannot be used, or none: a name that is empty, absolute, holds a ".." segment, a
/// backslash or a NUL (it would write outside the patch folder), a name given twice, a negative
/// size outside a deletion marker, or negative limits.
std::optional<std::string> list_fault(const CResourceCheckSumData& list);
/// The records by name, in the list's order; an absent asset gives an empty map.
ChecksumMap checksum_map(const CResourceCheckSumData* list);
/// The list asset inside a checksum bundle's bytes; throws base::Failure for a damaged bundle.
reflect::Ref<CResourceCheckSumData> read_checksum_bundle(base::ByteView bytes);
/// The bundle of a list; the same records and limits give the same bytes.
base::Bytes checksum_bundle(const std::vector<CheckSumData>& records, const PackageMetaInfo& limits);

/// The device's patched-checksum file. Reading throws base::Failure for a missing, torn or
/// repeating file.
ChecksumMap read_checksum_file(const std::filesystem::path& path);
ChecksumMap decode_checksum_file(base::ByteView bytes);
base::Bytes encode_checksum_file(const ChecksumMap& records);

/// `base` with the patched records put in and the deletion markers' names taken out: a replaced
/// record keeps its place, an added one goes last.
ChecksumMap merge(const ChecksumMap& base, const ChecksumMap& patched);
/// What the patch folder holds against the app base list: every differing or new record of
/// `merged`, and a deletion marker for every base file that `merged` lacks.
ChecksumMap patched_against(const ChecksumMap& appBase, const ChecksumMap& merged);
/// The marker for a removed file.
CheckSumData deletion_marker(const std::string& filename);

}  // namespace patch_format

}  // namespace VUSK::Engine

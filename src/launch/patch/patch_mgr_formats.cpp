// The patch manager's names for the shared formats.
#include <charconv>

#include "base/digest.h"
#include "base/failure.h"
#include "host/timing/client_version.h"
#include "launch/patch_mgr.h"

namespace VUSK::Engine {

FileChecksum PatchMgr::CalculateChecksum(base::ByteView bytes) { return patch_format::checksum_of(bytes); }

FileChecksum PatchMgr::CalculateChecksum(base::ByteView bytes, int32_t start, int32_t count) {
  // The end is computed in 64 bits so that it cannot overflow, and the check must come before
  // subspan, which has undefined behaviour outside its range. An empty range at the very end is
  // allowed.
  if (start < 0 || count < 0 || static_cast<uint64_t>(start) + static_cast<uint64_t>(count) > bytes.size())
    base::fail(base::FailureKind::IndexOutOfRange, "bytes [{}, {}) of {}", start, int64_t{start} + count,
               bytes.size());
  return patch_format::checksum_of(bytes.subspan(static_cast<size_t>(start), static_cast<size_t>(count)));
}

std::string PatchMgr::GetVersionInfo(const std::map<std::string, std::string>* info, const std::string& key) {
  // A null map and a missing key both give empty text, so a caller cannot tell them from a key
  // stored with an empty value.
  if (!info) return {};
  const auto found = info->find(key);
  return found == info->end() ? std::string() : found->second;
}

ChecksumMap PatchMgr::ParseChecksumAsset(const CResourceCheckSumData* list) {
  return patch_format::checksum_map(list);
}

ChecksumMap PatchMgr::ParseChecksumFile(const std::string& path) {
  return patch_format::read_checksum_file(path);
}

int32_t PatchMgr::get_EngineVersion() {
  const std::string version = CClientVersion::VersionInfo();
  int32_t number = -1;
  const auto [end, error] = std::from_chars(version.data(), version.data() + version.size(), number);
  // The whole text must be one number: "12" gives 12, but "12.3" stops at the dot and gives -1, as
  // do empty text and a value too big for int32_t.
  return error == std::errc() && end == version.data() + version.size() ? number : -1;
}

bool PatchMgr::ParseVersion(const std::string& text, int32_t& engine, int32_t& game, int32_t& patch) {
  // The local engine version is the fallback for a missing engine or game number. All three
  // outputs are set even when the result is false, so callers must check it before using them.
  const RemoteVersion version = patch_format::parse_remote_version(text, get_EngineVersion());
  engine = version.engine;
  game = version.game;
  patch = version.patch;
  return version.valid;
}

ChecksumMap PatchMgr::MergeChecksumInfo(const ChecksumMap& base, const ChecksumMap& patched) {
  return patch_format::merge(base, patched);
}

}  // namespace VUSK::Engine

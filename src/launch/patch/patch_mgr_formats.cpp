// The patch manager's names for the shared formats.
#include "base/digest.h"
#include "base/failure.h"
#include "launch/patch_mgr.h"

namespace VUSK::Engine {

FileChecksum PatchMgr::CalculateChecksum(base::ByteView bytes) { return patch_format::checksum_of(bytes); }

FileChecksum PatchMgr::CalculateChecksum(base::ByteView bytes, int32_t start, int32_t count) {
  if (start < 0 || count < 0 || static_cast<uint64_t>(start) + static_cast<uint64_t>(count) > bytes.size())
    base::fail(base::FailureKind::IndexOutOfRange, "bytes [{}, {}) of {}", start, int64_t{start} + count,
               bytes.size());
  return patch_format::checksum_of(bytes.subspan(static_cast<size_t>(start), static_cast<size_t>(count)));
}

std::string PatchMgr::GetVersionInfo(const std::map<std::string, std::string>* info, const std::string& key) {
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

ChecksumMap PatchMgr::MergeChecksumInfo(const ChecksumMap& base, const ChecksumMap& patched) {
  return patch_format::merge(base, patched);
}

}  // namespace VUSK::Engine

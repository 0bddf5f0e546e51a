#include "checksum_list.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <set>

#include "base/digest.h"
#include "base/failure.h"
#include "base/file.h"
#include "base/json.h"
#include "base/text.h"
#include "engine/assets/bundle_format.h"

namespace pack {

namespace {

namespace fs = std::filesystem;
using VUSK::Engine::CheckSumData;

uint64_t big_endian(const base::Bytes& digest, size_t from) {
  uint64_t value = 0;
  for (size_t i = from; i < from + 8; ++i) value = value << 8 | digest[i];
  return value;
}

}  // namespace

std::vector<CheckSumData> checksum_records(const fs::path& root, int32_t version, int32_t patchVersion) {
  std::vector<CheckSumData> records;
  std::set<std::string> names;
  for (const auto& item : fs::recursive_directory_iterator(root)) {
    if (!item.is_regular_file()) continue;
    CheckSumData record;
    record.filename = base::ascii_lower(fs::relative(item.path(), root).generic_string());
    if (!names.insert(record.filename).second)
      base::fail(base::FailureKind::Argument, "{}: another file has the name '{}' in the checksum list",
                 item.path().string(), record.filename);
    const base::Bytes bytes = base::read_file_bytes(item.path());
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
      base::fail(base::FailureKind::Argument, "{}: too large for a checksum list", item.path().string());
    const base::Bytes md5 = base::digest(base::DigestKind::Md5, base::ByteView(bytes));
    record.filesize = static_cast<int32_t>(bytes.size());
    record.checksum1 = big_endian(md5, 0);
    record.checksum2 = big_endian(md5, 8);
    record.version = version;
    record.patchVersion = patchVersion;
    records.push_back(std::move(record));
  }
  std::sort(records.begin(), records.end(),
            [](const CheckSumData& a, const CheckSumData& b) { return a.CompareTo(b) < 0; });
  return records;
}

base::Bytes checksum_bundle(const std::vector<CheckSumData>& records,
                            const VUSK::Engine::PackageMetaInfo& limits) {
  // Checksums are written as JSON integers, every digit kept: the client reads them as uint64.
  base::Json list = base::Json::array();
  for (const CheckSumData& r : records)
    list.push_back({{"filename", r.filename},
                    {"filesize", r.filesize},
                    {"checksum1", r.checksum1},
                    {"checksum2", r.checksum2},
                    {"version", r.version},
                    {"patchVersion", r.patchVersion}});
  const base::Json meta = {{"recentPatchCount", limits.recentPatchCount},
                           {"recentMaxFile", limits.recentMaxFile},
                           {"recentMaxSize", limits.recentMaxSize},
                           {"oldMaxFile", limits.oldMaxFile},
                           {"oldMaxSize", limits.oldMaxSize}};
  const base::Json asset = {{"type", "VUSK.Engine.CResourceCheckSumData"},
                            {"fields", {{"GlobalData", std::move(list)}, {"packageMetaInfo", meta}}}};
  const std::string text = asset.dump(1);
  engine::bundle_format::Contents contents{kChecksumBundle, {}};
  contents.assets[kChecksumAsset] = {engine::AssetKind::Data, {}, base::Bytes(text.begin(), text.end())};
  return engine::bundle_format::encode(contents);
}

}  // namespace pack

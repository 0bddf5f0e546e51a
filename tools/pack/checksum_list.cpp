/*
 * Walks a folder, turns each regular file into a checksum record and returns the records sorted.
 */
#include "checksum_list.h"

#include <algorithm>
#include <set>

#include "base/failure.h"
#include "base/file.h"
#include "base/text.h"

namespace pack {

namespace fs = std::filesystem;
using VUSK::Engine::CheckSumData;

std::vector<CheckSumData> checksum_records(const fs::path& root, int32_t version, int32_t patchVersion) {
  std::vector<CheckSumData> records;
  std::set<std::string> names;
  for (const auto& item : fs::recursive_directory_iterator(root)) {
    if (!item.is_regular_file()) continue;
    const std::string name = base::ascii_lower(fs::relative(item.path(), root).generic_string());
    // "Data/A.txt" and "data/a.TXT" both become "data/a.txt", and the list could not tell them
    // apart.
    if (!names.insert(name).second)
      base::fail(base::FailureKind::Argument, "{}: another file has the name '{}' in the checksum list",
                 item.path().string(), name);
    try {
      const base::Bytes bytes = base::read_file_bytes(item.path());
      records.push_back(
          VUSK::Engine::patch_format::record_of(name, base::ByteView(bytes), version, patchVersion));
    } catch (const base::Failure& failure) {
      // Keeps the kind of the failure and puts the file's path in front of its message.
      base::fail(failure.kind(), "{}: {}", item.path().string(), failure.what());
    }
  }
  // Directory iteration has no fixed order, so sorting is what makes the result repeatable.
  std::sort(records.begin(), records.end(),
            [](const CheckSumData& a, const CheckSumData& b) { return a.CompareTo(b) < 0; });
  return records;
}

}  // namespace pack

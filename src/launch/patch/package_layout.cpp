/*
 * Computes package names, sizes and file offsets from a checksum list, and cuts a file back out of
 * package bytes. BuildPackageInfo groups the records by version, newest first, and feeds each
 * group in sorted order to a PackageBuilder, which keeps a running size and moves to the next
 * numbered package when a limit is reached. Every offset depends on all files placed before it in
 * the same package, so a change to grouping, sorting or limits moves files on both sides.
 */
#include "launch/patch/package_layout.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace VUSK::Engine {

PackageHeader::PackageHeader() { std::copy_n("vusk", 4, m_HeaderContent.begin()); }

PackageBuilder::PackageBuilder(std::string basePath, int32_t maxfile, int32_t maxsize)
    : maxfile(maxfile), maxsize(maxsize), basePath(std::move(basePath)) {
  UpdatePackageName();
}

void PackageBuilder::UpdatePackageName() { packageName = basePath + ".package" + std::to_string(fileIndex); }

// Resets the counters for an empty package under the next number and returns the size of the one
// just finished, so the name must be read before this runs.
int64_t PackageBuilder::close_open() {
  const int64_t size = packagesize;
  filecount = 0;
  packagesize = PACKAGE_HEADER_SIZE;
  ++fileIndex;
  UpdatePackageName();
  return size;
}

int64_t PackageBuilder::Append(int64_t size, FilePackageInfo& place) {
  place.package = packageName;
  place.offset = static_cast<int32_t>(std::min<int64_t>(packagesize, std::numeric_limits<int32_t>::max()));
  ++filecount;
  packagesize += size;
  // The limits are tested after the file is added. With maxsize 3000, files of 1000 and 1500 bytes
  // go to offsets 1024 and 2024, the package closes at 3524, and the next file starts at 1024 in a
  // new one. A maxfile of 0 or 1 gives each file its own package.
  if (filecount < maxfile && packagesize < maxsize) return -1;
  return close_open();
}

int64_t PackageBuilder::Close(std::string& name) {
  name = packageName;
  if (filecount == 0) return -1;
  return close_open();
}

int64_t PackageBuilder::Flush() {
  std::string ignored;
  return Close(ignored);
}

namespace patch_format {

std::optional<std::string> BuildPackageInfo(const ChecksumMap& list, const PackageMetaInfo& limits,
                                            bool patchedList, int32_t remoteGameVersion, PackageSizes& sizes,
                                            FilePlaces& places) {
  if (limits.recentPatchCount < 0)
    return "negative recentPatchCount " + std::to_string(limits.recentPatchCount);
  std::map<int32_t, std::vector<const CheckSumData*>> groups;
  for (const auto& [name, record] : list) {
    if (name == CODE_BUNDLE_PATH || record.IsDeleted()) continue;
    if (record.filesize < 0) return name + ": negative size " + std::to_string(record.filesize);
    groups[patchedList ? record.patchVersion : record.version].push_back(&record);
  }
  std::string fault;
  const auto add = [&](const std::string& package, int64_t size) {
    if (size < 0) return;
    if (size > std::numeric_limits<int32_t>::max() && fault.empty())
      fault = package + ": " + std::to_string(size) + " bytes, more than a package can hold";
    sizes[package] = size;
  };
  std::optional<PackageBuilder> builder;
  int32_t rank = 0;
  // With recentPatchCount 2 and versions 5, 4, 3 and 2, versions 5 and 4 get a builder each, while
  // 3 opens the old builder and 2 goes on filling it. A count of 0 opens the old builder at rank
  // 0, so `builder` is set before the first file.
  for (auto group = groups.rbegin(); group != groups.rend(); ++group, ++rank) {
    auto& records = group->second;
    std::sort(records.begin(), records.end(),
              [](const CheckSumData* a, const CheckSumData* b) { return a->CompareTo(*b) < 0; });
    const bool recent = rank < limits.recentPatchCount;
    if (recent) {
      const std::string key = std::to_string(group->first);
      builder.emplace(
          patchedList ? "patch-" + std::to_string(remoteGameVersion) + "p" + key : "release-" + key,
          limits.recentMaxFile, limits.recentMaxSize);
    } else if (rank == limits.recentPatchCount) {
      builder.emplace(patchedList ? "patch-old" : "release-old", limits.oldMaxFile, limits.oldMaxSize);
    }
    for (const CheckSumData* record : records) {
      FilePackageInfo place;
      // Copied before Append, which may close the package and change the builder's name.
      const std::string package = builder->open_package();
      add(package, builder->Append(record->filesize, place));
      places[record->filename] = place;
    }
    // The next group replaces the builder, so a recent group's last package has to be recorded
    // now. Close gives -1 when the last file already closed it, and `add` ignores that.
    if (recent) {
      std::string name;
      const int64_t size = builder->Close(name);
      add(name, size);
    }
  }
  if (builder) {
    std::string name;
    const int64_t size = builder->Close(name);
    add(name, size);
  }
  if (!fault.empty()) return fault;
  return std::nullopt;
}

std::optional<base::ByteView> file_in_package(base::ByteView package, const DownloadFileInfo& file) {
  // Widened to 64 bits so that offset + size cannot overflow. The result is a view into `package`
  // and lasts only as long as those bytes.
  const int64_t offset = file.offset, size = file.fileinfo.filesize;
  if (offset < PACKAGE_HEADER_SIZE || size < 0 || offset + size > static_cast<int64_t>(package.size()))
    return std::nullopt;
  const base::ByteView bytes = package.subspan(static_cast<size_t>(offset), static_cast<size_t>(size));
  if (checksum_of(bytes) != FileChecksum{file.fileinfo.checksum1, file.fileinfo.checksum2})
    return std::nullopt;
  return bytes;
}

}  // namespace patch_format

}  // namespace VUSK::Engine

#pragma once
// The package layout: from a checksum list alone, which package holds each file and where. The
// publishing side writes packages by it and the client cuts files out of them by it, so this one
// implementation serves both.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "base/bytes.h"
#include "launch/patch/patch_format.h"

namespace VUSK::Engine {

inline constexpr int32_t PACKAGE_HEADER_SIZE = 1024;

/// "vusk" and zeros: what every package starts with. The client checks lengths and digests only.
class PackageHeader {
 public:
  PackageHeader();
  std::array<uint8_t, PACKAGE_HEADER_SIZE> m_HeaderContent{};
};

/// Where a file's first byte lies.
struct FilePackageInfo {
  std::string package;
  int32_t offset = 0;  ///< PACKAGE_HEADER_SIZE or more
  bool operator==(const FilePackageInfo&) const = default;
};

/// One file to cut out of a downloaded package.
struct DownloadFileInfo {
  CheckSumData fileinfo;
  int32_t offset = 0;
};

/// Package name -> size in bytes, header included.
using PackageSizes = std::map<std::string, int64_t>;
/// File name -> its place.
using FilePlaces = std::map<std::string, FilePackageInfo>;

/// Lays files into the packages of one base name. A package closes on the file that makes it reach
/// a limit, so it may pass `maxsize`. Sizes are summed in 64 bits.
class PackageBuilder {
 public:
  PackageBuilder(std::string basePath, int32_t maxfile, int32_t maxsize);

  /// The file's place in `place`; -1, or the size of the package this file closed.
  int64_t Append(int64_t size, FilePackageInfo& place);
  /// Closes the open package: its size, or -1 when it holds no file.
  int64_t Flush();
  int64_t Close(std::string& name);
  void UpdatePackageName();

  const std::string& open_package() const { return packageName; }

 private:
  int64_t close_open();

  PackageHeader m_Header;
  int32_t filecount = 0;
  int64_t packagesize = PACKAGE_HEADER_SIZE;
  int32_t maxfile;
  int32_t maxsize;
  std::string basePath;
  int32_t fileIndex = 0;
  std::string packageName;
};

namespace patch_format {

/// Lays out one list, adding to `sizes` and `places` (a later list's places replace earlier ones).
/// The code bundle and deletion markers take no place. Gives why the layout cannot be used: a
/// negative size or limit, or a package past 2^31 - 1 bytes, which no offset could reach.
std::optional<std::string> BuildPackageInfo(const ChecksumMap& list, const PackageMetaInfo& limits,
                                            bool patchedList, int32_t remoteGameVersion, PackageSizes& sizes,
                                            FilePlaces& places);

/// The bytes of `file` inside a downloaded package, or none when its range is negative or leaves
/// the package, or the bytes do not match its checksum.
std::optional<base::ByteView> file_in_package(base::ByteView package, const DownloadFileInfo& file);

}  // namespace patch_format

}  // namespace VUSK::Engine

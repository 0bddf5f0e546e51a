#pragma once
// Zip archives for the launch code: the engine patch unpacks its archives with these. Every
// failure is thrown as base::Failure; whatever an operation opened is closed when it ends.
#include <cstdint>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "base/zip.h"

namespace VUSK::Engine {

class ZipHelper {
 public:
  /// One entry `entryName` holding `source`; an existing archive is replaced. Throws NotFound
  /// "file not exist: " + source when there is no source, and then writes no archive.
  static void ZipFile(const std::string& source, const std::string& entryName, const std::string& archive,
                      int32_t level);
  /// The entry is named by the source's last path part, at level 5.
  static void ZipFile(const std::string& source, const std::string& archive);
  /// Each file under its bare name, dated by the earlier of its creation and last write; a file
  /// that cannot be opened for reading and writing is left out. `pauseMs` is slept after each
  /// file, to spare a busy device.
  static void ZipFileList(const std::vector<std::string>& files, const std::string& archive, int32_t level,
                          int32_t pauseMs);
  /// The folder's content, sub-folders as "name/" prefixes.
  static void ZipFileDirectory(const std::string& folder, const std::string& archive);
  /// Adds the folder's files to `zip` under `parent` + their paths from the folder.
  static void ZipSetp(const std::string& folder, base::ZipWriter& zip, const std::string& parent);

  /// Unpacks into `target` (empty: the current folder). An entry that would land outside the
  /// target stops the unpacking with an IO failure; the files written before it stay. With
  /// `overwrite` false an existing file keeps its content. An empty password means none.
  static void UnZip(const std::string& archive, const std::string& target, const std::string& password,
                    bool overwrite);
  static void UnZipBytes(const base::Bytes& archive, const std::string& target, const std::string& password,
                         bool overwrite);

 private:
  static void unpack(base::ZipReader& zip, const std::string& target, bool overwrite);
};

}  // namespace VUSK::Engine

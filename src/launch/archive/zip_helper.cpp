/*
 * Packs single files, lists of files and folder trees into zip archives, and unpacks archives from
 * disk or memory into a folder. Each packing call opens a writer on the archive, adds entries from
 * files read whole into memory, and finishes the writer after the last one. Both unpacking calls
 * open a reader and share unpack, which checks an entry's path before it writes anything for it.
 * Failures go to the caller and nothing is rolled back, so entries unpacked before one stay on
 * disk.
 */
#include "launch/archive/zip_helper.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>

#include "base/failure.h"
#include "base/file.h"

namespace VUSK::Engine {

namespace {

namespace fs = std::filesystem;

// "a/b.txt" gives "b.txt", a path without a slash is returned whole, and one ending in a slash
// gives "".
std::string last_part(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// An empty password is passed on as null, meaning none was given.
base::NullableText password_of(const std::string& password) {
  return password.empty() ? base::NullableText() : base::NullableText(password);
}

base::DateTime written_at(const fs::path& file) {
  const auto written = fs::last_write_time(file);
  // The file clock may count from another epoch than Unix time, so it is converted before the
  // milliseconds are taken.
  const auto system = std::chrono::file_clock::to_sys(written);
  return base::DateTime::from_unix_milliseconds(
      std::chrono::duration_cast<std::chrono::milliseconds>(system.time_since_epoch()).count());
}

// The earlier of creation and last write: a copied file keeps its content's older date.
base::DateTime first_dated(const fs::path& file) {
  base::DateTime written = written_at(file);
  struct statx info {};
  // statx can succeed on a file system that records no creation time, so the mask has to be tested
  // before the field is used.
  if (::statx(AT_FDCWD, file.c_str(), 0, STATX_BTIME, &info) == 0 && (info.stx_mask & STATX_BTIME)) {
    // Seconds and nanoseconds are brought to milliseconds: 1 s and 500000000 ns give 1500.
    const int64_t born = int64_t{info.stx_btime.tv_sec} * 1000 + info.stx_btime.tv_nsec / 1000000;
    if (born < written.to_unix_milliseconds()) written = base::DateTime::from_unix_milliseconds(born);
  }
  return written;
}

void need_source(const std::string& source) {
  if (!base::file_exists(source)) base::fail(base::FailureKind::NotFound, "file not exist: {}", source);
}

}  // namespace

void ZipHelper::ZipFile(const std::string& source, const std::string& entryName, const std::string& archive,
                        int32_t level) {
  // Checked before the writer is opened, so a missing source does not touch an existing archive.
  need_source(source);
  base::ZipWriter zip = base::ZipWriter::to_file(archive);
  base::ZipEntryOptions options;
  options.level = level;
  options.modified = written_at(source);
  // The bytes are a temporary that lives until the end of this statement, and the view is valid no
  // longer than that.
  zip.add(entryName, base::ByteView(base::read_file_bytes(source)), options);
  zip.finish();
}

void ZipHelper::ZipFile(const std::string& source, const std::string& archive) {
  ZipFile(source, last_part(source), archive, 5);
}

void ZipHelper::ZipFileList(const std::vector<std::string>& files, const std::string& archive, int32_t level,
                            int32_t pauseMs) {
  base::ZipWriter zip = base::ZipWriter::to_file(archive);
  for (const std::string& file : files) {
    // Opened for writing too, so that a file another writer holds locked or a read-only one is left out.
    std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
    // Missing files and folders are left out as well, without an error; opening for both reading
    // and writing does not create a file.
    if (!stream || !fs::is_regular_file(file)) continue;
    stream.close();
    base::ZipEntryOptions options;
    options.level = level;
    options.modified = first_dated(file);
    // Only the file name is kept, so files of the same name from different folders get the same
    // entry name.
    zip.add(fs::path(file).filename().string(), base::ByteView(base::read_file_bytes(file)), options);
    // Waits after each file added, the last one too; files left out cost no wait.
    if (pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
  }
  zip.finish();
}

void ZipHelper::ZipFileDirectory(const std::string& folder, const std::string& archive) {
  base::ZipWriter zip = base::ZipWriter::to_file(archive);
  // With an empty prefix the entry names start below the folder and do not include its own name.
  ZipSetp(folder, zip, "");
  zip.finish();
}

// The prefix is empty or ends in "/": a file "a.txt" in the subfolder "x" is stored as "x/a.txt".
// Folders get no entry of their own, so an empty one leaves no trace in the archive.
void ZipHelper::ZipSetp(const std::string& folder, base::ZipWriter& zip, const std::string& parent) {
  if (!base::folder_exists(folder)) base::fail(base::FailureKind::NotFound, "folder not exist: {}", folder);
  std::vector<fs::directory_entry> entries{fs::directory_iterator(folder), fs::directory_iterator()};
  std::sort(entries.begin(), entries.end());  // the same folder gives the same archive
  for (const fs::directory_entry& entry : entries) {
    const std::string name = entry.path().filename().string();
    if (entry.is_directory()) {
      ZipSetp(entry.path().string(), zip, parent + name + "/");
    } else if (entry.is_regular_file()) {
      base::ZipEntryOptions options;
      // Entries carry the time of packing, not the date of the file.
      options.modified = base::DateTime::utc_now();
      zip.add(parent + name, base::ByteView(base::read_file_bytes(entry.path())), options);
    }
  }
}

void ZipHelper::UnZip(const std::string& archive, const std::string& target, const std::string& password,
                      bool overwrite) {
  base::ZipReader zip = base::ZipReader::open_file(archive, password_of(password));
  unpack(zip, target, overwrite);
}

void ZipHelper::UnZipBytes(const base::Bytes& archive, const std::string& target, const std::string& password,
                           bool overwrite) {
  base::ZipReader zip = base::ZipReader::open_memory(archive, password_of(password));
  unpack(zip, target, overwrite);
}

void ZipHelper::unpack(base::ZipReader& zip, const std::string& target, bool overwrite) {
  std::string root = target.empty() ? fs::current_path().string() : target;
  // The closing slash gives the normalised base its empty last part, which the check below relies
  // on.
  if (root.back() != '/') root += '/';
  const fs::path base = fs::absolute(root).lexically_normal();
  for (size_t i = 0; i < zip.entries().size(); ++i) {
    const std::string& name = zip.entries()[i].name;
    const size_t slash = name.find_last_of('/');
    const std::string folderPart = slash == std::string::npos ? "" : name.substr(0, slash + 1);
    const std::string filePart = slash == std::string::npos ? name : name.substr(slash + 1);
    const fs::path full = (base / folderPart / filePart).lexically_normal();
    // Paths are compared part by part, not as text, so "/outer/x" does not pass for a path in
    // "/out/". For "/out/", the entry "a/b.txt" differs only at the empty last part and is
    // accepted, while "../x" becomes "/x", differs at "out" and fails.
    const auto [inside, rest] = std::mismatch(base.begin(), base.end(), full.begin(), full.end());
    // A normalised base ends in an empty part ("a/b/"), which the entry's path need not repeat.
    const bool within = inside == base.end() || (std::next(inside) == base.end() && inside->empty());
    if (!within || name.find('\0') != std::string::npos || fs::path(name).is_absolute())
      base::fail(base::FailureKind::IO, "zip entry '{}' lies outside {}", name, root);
    // Comes after the check, so a refused entry creates no folders.
    base::create_folders(base / folderPart);
    // A name ending in a slash is a folder entry, which is complete once its folders exist.
    if (filePart.empty()) continue;
    // Tested before the read, so an entry that is skipped is not decompressed.
    if (!overwrite && base::path_exists(full)) continue;
    const base::Bytes bytes = zip.read(i);
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closed before the test, because buffered data may fail to be written only now. The same test
    // catches a file that could not be opened.
    out.close();
    if (!out) base::fail(base::FailureKind::IO, "cannot write {}", full.string());
  }
}

}  // namespace VUSK::Engine

// The file helpers the patch steps write and delete with.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include "base/failure.h"
#include "base/file.h"
#include "engine/storage/folders.h"
#include "host/analytics/event_post_manager.h"
#include "host/logging/d.h"
#include "launch/patch_mgr.h"
#include "platform/sdk/overseas/prax_sdk_controller.h"

namespace VUSK::Engine {

namespace {

namespace fs = std::filesystem;

// What a write stopped midway leaves beside its target; the patch run sweeps these away.
constexpr const char* kPartialSuffix = ".vusk-partial";

void before_change(const std::string& path) {
  // The seam is optional. When set, it is called with the path just before a file or folder is
  // replaced or removed, so it can observe each step in order.
  if (PatchMgr::FileChangeSeam) PatchMgr::FileChangeSeam(path);
}

}  // namespace

std::optional<std::vector<std::string>> PatchMgr::ReadFileLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives no value, while an empty file gives an empty list, so
  // callers can tell the two apart.
  if (!in) return std::nullopt;
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    // Binary mode leaves a Windows line end's "\r" in place, so it is taken off here: "a\r\nb"
    // gives "a" and "b". A final line break adds no empty line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  if (in.bad()) return std::nullopt;
  return lines;
}

bool PatchMgr::WriteAllBytes(const std::string& path, base::ByteView bytes) {
  D::Log(reflect::Value("begin write file to path:" + path));
  // The overload below counts in int32_t, so a larger size is refused here before the cast could
  // wrap it.
  if (bytes.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    base::fail(base::FailureKind::Argument, "{}: {} bytes, more than one write takes", path, bytes.size());
  return WriteAllBytes(path, bytes, 0, static_cast<int32_t>(bytes.size()));
}

bool PatchMgr::WriteAllBytes(const std::string& path, base::ByteView bytes, int32_t start, int32_t count) {
  // The sum is made in 64 bits, since two large int32_t values would overflow. With 10 bytes,
  // start 4 and count 8 reach 12 and are refused, while start 10 and count 0 is a valid empty
  // range.
  if (start < 0 || count < 0 || static_cast<uint64_t>(start) + static_cast<uint64_t>(count) > bytes.size())
    base::fail(base::FailureKind::Argument, "{}: bytes [{}, {}) of {}", path, start, int64_t{start} + count,
               bytes.size());
  CreateDirIfNotExist(fs::path(path).parent_path().string());
  // The partial file lies in the target's own folder, so the rename stays within one file system
  // and can replace the target in one step.
  const std::string partial = path + kPartialSuffix;
  {
    // Failing to open is the one case that returns false; other failures throw, so callers must
    // handle both. Mode "wb" empties a partial file left by an earlier run. The enclosing block
    // closes the handle before the rename.
    FileHandle file = CreateOrOpenFile(partial, "wb");
    if (!file) return false;
    // A count of 0 skips the write and still leaves an empty file at the target.
    const size_t wrote =
        count == 0 ? 0 : std::fwrite(bytes.data() + start, 1, static_cast<size_t>(count), file.get());
    // On the disk before the rename, so that a power cut cannot leave the new name on torn bytes.
    if (wrote != static_cast<size_t>(count) || std::fflush(file.get()) != 0 ||
        ::fsync(::fileno(file.get())) != 0) {
      // The reason is copied first, because closing and removing the file may change errno.
      const std::string why = std::strerror(errno);
      file.reset();
      std::error_code ignored;
      fs::remove(partial, ignored);
      base::fail(base::FailureKind::IO, "{}: {}", path, why);
    }
  }
  before_change(path);
  std::error_code error;
  // The rename replaces the old file in one step.
  if (fs::exists(path, error)) D::LogFormat("Delete exists file: {0}", {reflect::Value(path)});
  fs::rename(partial, path, error);
  if (error) {
    fs::remove(partial, error);
    base::fail(base::FailureKind::IO, "{}: {}", path, error.message());
  }
  SetFileNoBackup(path);
  return true;
}

PatchMgr::FileHandle PatchMgr::CreateOrOpenFile(const std::string& path, const char* mode) {
  FileHandle file(std::fopen(path.c_str(), mode), &std::fclose);
  // On failure the caller gets an empty handle, not an exception, after the error has been logged
  // and posted. The handle owns the file and closes it when it goes.
  if (file) return file;
  const std::string type = "IOException", message = path + ": " + std::strerror(errno);
  D::LogErrorFormat("WriteAllBytes: Create File Fail: {0}.{1}",
                    {reflect::Value(type), reflect::Value(message)});
  auto& body = EventPostManager::Inst().GetCacheDict();
  body["ExceptionType"] = reflect::Value(type);
  body["Message"] = reflect::Value(message);
  PRAXSDKController::SetSentryTag("client_app_write_patchfile_fail_on_create");
  EventPostManager::Inst().RequestWriteClientPlayerEventForHosk("client_app_write_patchfile_fail_on_create",
                                                                body);
  return FileHandle(nullptr, &std::fclose);
}

void PatchMgr::CreateDirIfNotExist(const std::string& folder) {
  // A path without a folder part has an empty parent, and there is nothing to create for it.
  if (folder.empty() || base::folder_exists(folder)) return;
  D::Log(reflect::Value("CreateDirIfNotExist:" + folder));
  base::create_folders(folder);
}

// The name is taken relative to the persistent folder. A folder that does not exist is left
// without calling the seam, as nothing would change.
void PatchMgr::RemoveDir(const std::string& name) {
  const fs::path folder = fs::path(::engine::Folders::current().persistent()) / name;
  try {
    if (!base::folder_exists(folder)) return;
    before_change(folder.string());
    base::remove_tree(folder);
  } catch (const base::Failure&) {
    // A folder that stays is found again by the next run.
  }
}

void PatchMgr::DeleteFileContent(const std::string& folder) {
  try {
    for (const auto& entry : fs::directory_iterator(folder)) {
      // Only files and links directly in this folder are handled; real subfolders are left to
      // DeleteDirectory. The first exception ends the loop, so later entries then stay.
      if (!entry.is_regular_file() && !entry.is_symlink()) continue;
      fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
      before_change(entry.path().string());
      fs::remove(entry.path());
    }
  } catch (const std::exception& failure) {
    D::LogException(failure);
  }
}

void PatchMgr::DeleteDirectory(const std::string& folder) {
  try {
    // Works from the inside out: the files here, then each real subfolder by recursion, then the
    // folder itself. Removing entry by entry lets the seam see each path, which a single
    // remove_all would not.
    DeleteFileContent(folder);
    // A link to a folder is not followed, so its target's content is kept; the link itself was
    // removed with the files above.
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.is_directory() && !entry.is_symlink()) DeleteDirectory(entry.path().string());
    before_change(folder);
    // Failures in the calls above are logged there and do not reach this point, so this call still
    // tries whatever they left behind.
    fs::remove_all(folder);
  } catch (const std::exception& failure) {
    D::LogException(failure);
  }
}

void PatchMgr::sweep_partial_writes() const {
  std::error_code error;
  const fs::path folder = get_PatchPath();
  if (!fs::is_directory(folder, error)) return;
  // The matches are gathered first and removed after the walk, so the iterator does not run over a
  // tree that is changing.
  std::vector<fs::path> partial;
  for (auto it = fs::recursive_directory_iterator(folder, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error))
    if (it->path().filename().string().ends_with(kPartialSuffix)) partial.push_back(it->path());
  // The error is ignored for each file, so one that cannot be removed does not keep the others.
  for (const fs::path& file : partial) fs::remove(file, error);
}

}  // namespace VUSK::Engine

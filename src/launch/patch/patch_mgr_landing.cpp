// Landing a patch whole: its verified files wait in the staging folder, the next patch folder is
// made beside the live one, and the two change places in one step. Until then the live folder and
// its version stay exactly as the previous patch left them, so a run stopped at any moment leaves
// that patch runnable.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/failure.h"
#include "base/file.h"
#include "base/text.h"
#include "engine/storage/folders.h"
#include "host/logging/d.h"
#include "launch/launch_events.h"
#include "launch/patch/patch_format.h"
#include "launch/patch_mgr.h"

namespace VUSK::Engine {

namespace {

namespace fs = std::filesystem;
using launch_events::trace;

fs::path persistent_folder(const char* name) {
  return fs::path(::engine::Folders::current().persistent()) / name;
}
// The next patch folder while it is made; after the swap it holds the previous one until removed.
fs::path next_folder() { return persistent_folder("patch_next"); }
// Where the previous folder goes on a file system that cannot swap two folders.
fs::path retired_folder() { return persistent_folder("patch_retired"); }

void before_change(const fs::path& path) {
  if (PatchMgr::FileChangeSeam) PatchMgr::FileChangeSeam(path.string());
}

void sync_folder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void rename_or_fail(const fs::path& from, const fs::path& to) {
  if (std::rename(from.c_str(), to.c_str()) != 0)
    base::fail(base::FailureKind::IO, "cannot move \"{}\" to \"{}\": {}", from.string(), to.string(),
               std::strerror(errno));
}

// Puts `next` where `live` is. Where the file system swaps two folders at once, `next` then holds
// what `live` held; elsewhere that goes to the retired folder, and a start that finds no live folder
// but a whole next one finishes the move.
void swap_in(const fs::path& next, const fs::path& live) {
  if (!base::path_exists(live)) return rename_or_fail(next, live);
  if (::renameat2(AT_FDCWD, next.c_str(), AT_FDCWD, live.c_str(), RENAME_EXCHANGE) == 0) return;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
    base::fail(base::FailureKind::IO, "cannot swap \"{}\" in for \"{}\": {}", next.string(), live.string(),
               std::strerror(errno));
  base::remove_tree(retired_folder());
  rename_or_fail(live, retired_folder());
  rename_or_fail(next, live);
}

// Files are never rewritten in place, so the next folder may share them with the staging and the live
// folders; a file system without links gets a copy.
void link_into(const fs::path& from, const fs::path& to) {
  base::create_folders(to.parent_path());
  before_change(to);
  std::error_code error;
  fs::create_hard_link(from, to, error);
  if (!error) return;
  const base::Bytes bytes = base::read_file_bytes(from);
  base::write_file_atomic(to, base::ByteView(bytes));
}

}  // namespace

bool PatchMgr::UpdateVersion() {
  trace("UpdateVersion begin");
  const fs::path live = fs::path(get_PatchPath()).parent_path(), staging = get_PatchStagingPath(),
                 next = next_folder();
  const ChecksumMap records = patch_format::patched_against(m_LocalChecksumInfo, m_RemoteFinalChecksumInfo);
  const std::string version = patch_format::local_version_text(m_RemoteGameVersion, m_RemotePatchVersion);
  try {
    base::remove_tree(next);
    base::create_folders(next);
    for (const auto& [name, record] : records) {
      if (record.IsDeleted()) continue;
      const std::string relative = base::ascii_lower(name);
      const fs::path fetched = staging / relative, kept = live / relative;
      if (base::file_exists(fetched)) {
        link_into(fetched, next / relative);
      } else if (base::file_exists(kept)) {
        link_into(kept, next / relative);
      } else {
        D::LogError(reflect::Value("the patch folder lacks " + relative));
      }
    }
    // The list before the version: a version file names a patch only once its list is in place.
    const base::Bytes list = patch_format::encode_checksum_file(records);
    if (!WriteAllBytes((next / CHECKSUM_FILENAME).string(), base::ByteView(list))) return false;
    if (!WriteAllBytes((next / VERSION_FILENAME).string(), base::as_bytes(version))) return false;
    sync_folder(next);
    before_change(live);
    swap_in(next, live);
    sync_folder(live.parent_path());
  } catch (const base::Failure& failure) {
    D::LogException(failure);
    return false;
  }
  D::Log(reflect::Value("patch version file content:" + version));
  m_LocalGameVersion = m_RemoteGameVersion;
  m_LocalPatchVersion = m_RemotePatchVersion;
  try {
    for (const fs::path& aside : {next, retired_folder(), staging}) base::remove_tree(aside);
  } catch (const base::Failure& failure) {
    D::LogException(failure);  // the next landing or start removes it
  }
  trace("UpdateVersion end");
  return true;
}

void PatchMgr::finish_interrupted_landing() const {
  const fs::path live = fs::path(get_PatchPath()).parent_path(), next = next_folder();
  try {
    if (!base::path_exists(live) && base::file_exists(next / VERSION_FILENAME)) {
      D::Log(reflect::Value("finishing the landing of " + next.string()));
      rename_or_fail(next, live);
      base::remove_tree(get_PatchStagingPath());
    }
    base::remove_tree(next);
    base::remove_tree(retired_folder());
  } catch (const base::Failure& failure) {
    D::LogException(failure);
  }
}

void PatchMgr::prune_staging(const std::set<std::string>& staged) const {
  const fs::path staging = get_PatchStagingPath();
  std::error_code error;
  if (!fs::is_directory(staging, error)) return;
  std::vector<fs::path> stale;
  for (auto it = fs::recursive_directory_iterator(staging, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_directory(error)) continue;
    if (!staged.count(base::ascii_lower(fs::relative(it->path(), staging).generic_string())))
      stale.push_back(it->path());
  }
  for (const fs::path& file : stale) fs::remove(file, error);
}

}  // namespace VUSK::Engine

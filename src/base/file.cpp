/*
 * Reads and replaces whole files, creates and removes folders, and answers questions about paths,
 * with POSIX calls where flushing, links or exact errors matter and std::filesystem elsewhere. A
 * write goes to a temporary file that takes the target's name only once its bytes are flushed, and
 * then clears what dead writers left behind. The yes-or-no queries swallow errors and answer
 * false. The counter that names temporaries is the only state shared between calls.
 */
#include "base/file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <utility>

#include "base/failure.h"

namespace base {

namespace fs = std::filesystem;

namespace {

// The default argument is evaluated at the call, so errno must still hold the failing call's error
// there. Where cleanup comes first, the caller saves the error and passes it.
[[noreturn]] void io_failure(std::string_view what, const fs::path& path, int error = errno) {
  fail(FailureKind::IO, "{} \"{}\": {}", what, path.string(), std::strerror(error));
}

// Closes its descriptor on scope exit, exceptions included. Copies are deleted because two owners
// would close the same number twice, and the second close could hit a file opened in between.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// write may take fewer bytes than asked, so the loop advances by the count it returned: if 4 of 10
// bytes are taken, 6 remain for the next call.
void write_all(int fd, const std::uint8_t* data, std::size_t size, const fs::path& path) {
  while (size > 0) {
    ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      io_failure("cannot write", path);
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

// Removes the entries of an open folder, then the folder itself, staying on descriptors so that a link
// swapped in underneath is never followed.
std::uintmax_t remove_below(int parent, const char* name, const fs::path& shown) {
  struct stat info;
  if (::fstatat(parent, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return 0;
    io_failure("cannot inspect", shown);
  }
  std::uintmax_t removed = 0;
  if (S_ISDIR(info.st_mode)) {
    int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) io_failure("cannot open folder", shown);
    DIR* folder = ::fdopendir(fd);
    if (!folder) {
      // close may overwrite errno, so the error is kept first. Once fdopendir succeeds, the stream
      // owns fd and closedir closes it.
      int error = errno;
      ::close(fd);
      io_failure("cannot read folder", shown, error);
    }
    try {
      while (true) {
        // readdir returns null both at the end and on an error, and sets errno only for the error,
        // so errno must be cleared before each call.
        errno = 0;
        dirent* entry = ::readdir(folder);
        if (!entry) {
          if (errno != 0) io_failure("cannot read folder", shown);
          break;
        }
        std::string_view child = entry->d_name;
        if (child == "." || child == "..") continue;
        removed += remove_below(::dirfd(folder), entry->d_name, shown / child);
      }
    } catch (...) {
      ::closedir(folder);
      throw;
    }
    ::closedir(folder);
    if (::unlinkat(parent, name, AT_REMOVEDIR) != 0 && errno != ENOENT)
      io_failure("cannot remove folder", shown);
  } else if (::unlinkat(parent, name, 0) != 0 && errno != ENOENT) {
    io_failure("cannot remove", shown);
  }
  // Counts the entry itself on top of what was below it: a folder holding two files gives 3.
  return removed + 1;
}

}  // namespace

Bytes read_file_bytes(const fs::path& path) {
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) io_failure("cannot open", path);
  struct stat info;
  if (::fstat(fd.get(), &info) != 0) io_failure("cannot inspect", path);
  if (S_ISDIR(info.st_mode)) fail(FailureKind::IO, "cannot read \"{}\": a folder", path.string());
  Bytes bytes;
  // The size is only a hint, since a file may grow meanwhile or report 0, so the loop reads until
  // read returns 0.
  if (info.st_size > 0) bytes.reserve(static_cast<std::size_t>(info.st_size));
  std::uint8_t buffer[64 * 1024];
  while (true) {
    ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      io_failure("cannot read", path);
    }
    if (got == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  return bytes;
}

std::string read_file_text(const fs::path& path) {
  Bytes bytes = read_file_bytes(path);
  std::string text(as_text(bytes));
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  return text;
}

void write_file_atomic(const fs::path& path, std::string_view text) {
  write_file_atomic(path, as_bytes(text));
}

void write_file_atomic(const fs::path& path, ByteView bytes) {
  static std::atomic<unsigned> counter{0};
  fs::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  fs::path temporary = path;
  // The pid keeps processes apart and the counter keeps writes within one process apart: the first
  // write of a.txt by process 812 uses a.txt.tmp-812-0. remove_stale_temporaries parses this form,
  // so the two must change together.
  temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  Descriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (fd.get() < 0) io_failure("cannot create", temporary);
  try {
    write_all(fd.get(), bytes.data(), bytes.size(), temporary);
    if (::fsync(fd.get()) != 0) io_failure("cannot flush", temporary);
    // Ownership is released first so that the destructor does not close the number again. Closing
    // here also lets an error reach the caller.
    if (::close(fd.release()) != 0) io_failure("cannot close", temporary);
    if (::rename(temporary.c_str(), path.c_str()) != 0) io_failure("cannot replace", path);
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
  // The rename is durable only once the folder is flushed.
  Descriptor folder_fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder_fd.get() < 0) io_failure("cannot open folder", folder);
  // EINVAL is accepted because some file systems cannot flush a folder. The new content is already
  // in place here, so a failure does not mean the old file is still there.
  if (::fsync(folder_fd.get()) != 0 && errno != EINVAL) io_failure("cannot flush folder", folder);
  remove_stale_temporaries(path);
}

void remove_stale_temporaries(const fs::path& path) {
  const std::string prefix = path.filename().string() + ".tmp-";
  fs::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  DIR* entries = ::opendir(folder.c_str());
  if (!entries) return;
  while (const dirent* entry = ::readdir(entries)) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with(prefix)) continue;
    // "<pid>-<n>", both decimal, and nothing else.
    const std::string_view rest = name.substr(prefix.size());
    const std::size_t dash = rest.find('-');
    const auto digits = [](std::string_view text) {
      return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    // The limit of nine pid digits keeps stol and the cast to pid_t from overflowing.
    if (dash == std::string_view::npos || !digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1)) ||
        dash > 9)
      continue;
    const auto pid = static_cast<pid_t>(std::stol(std::string(rest.substr(0, dash))));
    // Signal 0 delivers nothing and only probes the process. ESRCH alone proves that it is gone;
    // EPERM means it exists under another user.
    if (pid <= 0 || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
    ::unlinkat(::dirfd(entries), entry->d_name, 0);
  }
  ::closedir(entries);
}

void create_folders(const fs::path& path) {
  std::error_code error;
  fs::create_directories(path, error);
  if (error) fail(FailureKind::IO, "cannot create folder \"{}\": {}", path.string(), error.message());
  if (!fs::is_directory(path))
    fail(FailureKind::IO, "cannot create folder \"{}\": a file is in the way", path.string());
}

std::uintmax_t remove_tree(const fs::path& given) {
  // A trailing slash leaves the filename empty, so "a/b/" is first turned into "a/b".
  fs::path path = given.has_filename() ? given : given.parent_path();
  fs::path parent = path.parent_path();
  fs::path name = path.filename();
  if (name.empty() || name == "." || name == "..") {
    fail(FailureKind::Argument, "remove_tree needs a named path, not \"{}\"", path.string());
  }
  Descriptor parent_fd(::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (parent_fd.get() < 0) {
    if (errno == ENOENT) return 0;
    io_failure("cannot open folder", parent);
  }
  return remove_below(parent_fd.get(), name.c_str(), path);
}

bool path_exists(const fs::path& path) {
  std::error_code error;
  // Looks at the link itself, so a link whose target is missing still exists.
  return fs::exists(fs::symlink_status(path, error));
}

bool file_exists(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

bool folder_exists(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

std::uint64_t file_size(const fs::path& path) {
  std::error_code error;
  auto size = fs::file_size(path, error);
  if (error) fail(FailureKind::IO, "cannot size \"{}\": {}", path.string(), error.message());
  return size;
}

}  // namespace base

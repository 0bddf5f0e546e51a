/*
 * Replaces a file by writing a sibling temporary, flushing it and renaming it over the target, so
 * that opening the path gives the old contents or the complete new ones.
 */
#include "engine/storage/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "base/failure.h"

namespace engine::storage {

namespace {

[[noreturn]] void fail_io(const char* what, const std::filesystem::path& path) {
  base::fail(base::FailureKind::IO, "{} {}: {}", what, path.string(), std::strerror(errno));
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

void write_all(int fd, std::string_view bytes, const std::filesystem::path& path) {
  // A write may take only part: if 4 of 10 bytes go out, the loop continues with the other 6.
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      fail_io("Cannot write", path);
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace

void write_file_atomic(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::path temporary = path;
  // Appended to the full name, save.dat becoming save.dat.tmp, in the same folder because rename
  // cannot cross filesystems.
  temporary += ".tmp";
  {
    Descriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (file.get() < 0) fail_io("Cannot create", temporary);
    write_all(file.get(), bytes, temporary);
    // Must precede the rename, or a crash could leave the new name pointing at data that never
    // reached the disk.
    if (::fsync(file.get()) != 0) fail_io("Cannot flush", temporary);
    // Closed by hand so an error is reported; release() keeps the destructor from closing it
    // again.
    if (::close(file.release()) != 0) fail_io("Cannot close", temporary);
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    // Saved because unlink may overwrite the errno that fail_io reports.
    const int error = errno;
    ::unlink(temporary.c_str());
    errno = error;
    fail_io("Cannot replace", path);
  }
  // The rename itself lasts only once the folder's entry is on disk.
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

}  // namespace engine::storage

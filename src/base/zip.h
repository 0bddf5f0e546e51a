#pragma once
// Zip archives, read from a file or memory and written to either.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytes.h"
#include "base/date_time.h"
#include "base/text.h"

namespace base {

struct ZipEntry {
  std::string name;
  std::uint64_t size = 0;  ///< uncompressed, as the archive claims
  std::uint64_t compressed_size = 0;
  std::uint32_t crc = 0;
  DateTime modified;  ///< Utc, to the two seconds zip dates keep
  bool encrypted = false;
};

/// One reader is used by one thread at a time; readers of the same file or buffer on other threads are
/// independent. A damaged archive throws Parse (or IO for an unreadable file), an entry that needs a
/// password it lacks or has a wrong one throws Argument.
class ZipReader {
 public:
  static constexpr std::uint64_t kDefaultEntryLimit = std::uint64_t{1} << 30;

  static ZipReader open_file(const std::filesystem::path& path, const NullableText& password = {});
  /// The buffer is shared so that readers on several threads need one copy.
  static ZipReader open_memory(std::shared_ptr<const Bytes> data, const NullableText& password = {});
  static ZipReader open_memory(Bytes data, const NullableText& password = {});

  ZipReader(ZipReader&&) noexcept;
  ZipReader& operator=(ZipReader&&) noexcept;
  ~ZipReader();

  /// Entries in archive order.
  const std::vector<ZipEntry>& entries() const;
  std::vector<std::string> names() const;
  std::optional<std::size_t> find(std::string_view name, bool ignore_case = false) const;

  /// An entry larger than `limit` throws Parse before anything is read; the data is checked against its
  /// size and CRC. Throws IndexOutOfRange / NotFound for a missing entry.
  Bytes read(std::size_t index, std::uint64_t limit = kDefaultEntryLimit);
  Bytes read(std::string_view name, std::uint64_t limit = kDefaultEntryLimit);

 private:
  struct State;
  explicit ZipReader(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

struct ZipEntryOptions {
  int level = -1;  ///< -1 the default, 0 stored, 1..9 deflated
  std::optional<DateTime> modified;
  NullableText password;
};

class ZipWriter {
 public:
  /// The file is written at finish(), through a temporary beside it.
  static ZipWriter to_file(const std::filesystem::path& path);
  static ZipWriter to_memory();

  ZipWriter(ZipWriter&&) noexcept;
  ZipWriter& operator=(ZipWriter&&) noexcept;
  /// Discards the archive when finish() was not called.
  ~ZipWriter();

  /// The data is copied. A repeated name throws Argument.
  void add(std::string_view name, ByteView data, const ZipEntryOptions& options = {});
  /// Writes the archive; returns its bytes for a memory target, nothing for a file.
  Bytes finish();

 private:
  struct State;
  explicit ZipWriter(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace base

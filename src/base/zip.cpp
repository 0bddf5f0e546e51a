/*
 * Reads and writes zip archives through libzip and turns its error codes into Failure. Opening for
 * reading fills a State with the archive handle, then the constructor copies the directory into
 * entries, so listing and lookup need no library call and read alone goes back to the handle.
 * Writing gathers entries with add, and the archive is produced when finish closes it; after that,
 * add and finish both throw. Each State owns its handles and releases them in its destructor, so a
 * throw halfway leaks none.
 */
#include "base/zip.h"

#include <ctime>

#include <zip.h>

#include <cstdlib>
#include <cstring>

#include "base/failure.h"
#include "base/file.h"

namespace base {

namespace {

// File system trouble is IO; a password problem, a duplicate name or an invalid argument is
// Argument; lack of memory is General. Any other code, such as a CRC mismatch, falls to the
// default and reads as a damaged archive.
FailureKind kind_of(int code) {
  switch (code) {
    case ZIP_ER_NOENT:
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
    case ZIP_ER_WRITE:
    case ZIP_ER_SEEK:
    case ZIP_ER_TMPOPEN:
    case ZIP_ER_RENAME:
    case ZIP_ER_CLOSE:
    case ZIP_ER_REMOVE:
      return FailureKind::IO;
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
    case ZIP_ER_EXISTS:
    case ZIP_ER_INVAL:
    case ZIP_ER_ENCRNOTSUPP:
      return FailureKind::Argument;
    case ZIP_ER_MEMORY:
      return FailureKind::General;
    default:
      return FailureKind::Parse;
  }
}

// The error still belongs to the archive, file or source it came from, so it is read here but not
// finalised.
[[noreturn]] void zip_failure(std::string_view what, zip_error_t* error) {
  int code = zip_error_code_zip(error);
  std::string message = zip_error_strerror(error);
  fail(kind_of(code), "{}: {}", what, message);
}

// For callers left with a bare code. The temporary error object owns the message text, so the text
// is copied and the object released before fail throws.
[[noreturn]] void zip_failure(std::string_view what, int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string message = zip_error_strerror(&error);
  zip_error_fini(&error);
  fail(kind_of(code), "{}: {}", what, message);
}

}  // namespace

// The zip library converts entry dates through the C library's time zone, whose first setting up is
// not safe from two threads at once: do it once, before any archive is opened.
void prepare_time_zone() {
  // A local static is initialised once even when several threads arrive together; the late ones
  // wait until tzset has returned.
  static const bool ready = (tzset(), true);
  (void)ready;
}

struct ZipReader::State {
  State() { prepare_time_zone(); }
  std::shared_ptr<const Bytes> data;  // kept alive for a memory archive
  zip_t* archive = nullptr;
  std::vector<ZipEntry> entries;
  std::string label;

  // The body runs before the members are destroyed, so the archive is gone before data, whose
  // bytes it may still point at.
  ~State() {
    if (archive) zip_discard(archive);
  }
};

// Keeps the archive's order, so a position in entries is also the library index that read passes
// to zip_fopen_index.
ZipReader::ZipReader(std::unique_ptr<State> state) : state_(std::move(state)) {
  zip_t* archive = state_->archive;
  zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t info;
    zip_stat_init(&info);
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &info) != 0) {
      zip_failure(state_->label, zip_get_error(archive));
    }
    ZipEntry entry;
    // A field of info means something only when its valid bit is set. Without ZIP_STAT_SIZE, for
    // instance, the size becomes 0, and read then rejects the entry if it holds any byte.
    entry.name = (info.valid & ZIP_STAT_NAME) && info.name ? info.name : "";
    entry.size = info.valid & ZIP_STAT_SIZE ? info.size : 0;
    entry.compressed_size = info.valid & ZIP_STAT_COMP_SIZE ? info.comp_size : 0;
    entry.crc = info.valid & ZIP_STAT_CRC ? info.crc : 0;
    entry.encrypted = (info.valid & ZIP_STAT_ENCRYPTION_METHOD) && info.encryption_method != ZIP_EM_NONE;
    if (info.valid & ZIP_STAT_MTIME) {
      try {
        entry.modified = DateTime::from_unix_milliseconds(static_cast<std::int64_t>(info.mtime) * 1000);
      } catch (const Failure&) {
        entry.modified = DateTime(0, DateKind::Utc);  // a date outside the calendar reads as the first day
      }
    }
    state_->entries.push_back(std::move(entry));
  }
}

// Defaulted where State is complete, as unique_ptr needs that to delete it. A moved-from reader
// has no State and may only be assigned to or destroyed.
ZipReader::ZipReader(ZipReader&&) noexcept = default;
ZipReader& ZipReader::operator=(ZipReader&&) noexcept = default;
ZipReader::~ZipReader() = default;

ZipReader ZipReader::open_file(const std::filesystem::path& path, const NullableText& password) {
  auto state = std::make_unique<State>();
  state->label = "zip \"" + path.string() + "\"";
  // A missing file sets error and so gets past the empty check; zip_open then reports it as IO.
  std::error_code error;
  // The library takes an empty file for an empty archive; a real one has at least its end record.
  if (std::filesystem::file_size(path, error) == 0 && !error)
    fail(FailureKind::Parse, "{}: empty file", state->label);
  int code = 0;
  // ZIP_CHECKCONS makes opening fail when the archive's headers and directory disagree.
  state->archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (!state->archive) zip_failure(state->label, code);
  // This only stores the password. A wrong one shows up when read opens an encrypted entry.
  if (password && zip_set_default_password(state->archive, password->c_str()) != 0) {
    zip_failure(state->label, zip_get_error(state->archive));
  }
  return ZipReader(std::move(state));
}

ZipReader ZipReader::open_memory(std::shared_ptr<const Bytes> data, const NullableText& password) {
  if (!data) fail(FailureKind::Argument, "zip in memory: no buffer");
  auto state = std::make_unique<State>();
  state->label = "zip in memory";
  if (data->empty()) fail(FailureKind::Parse, "{}: no bytes", state->label);
  // Stored before the source is created: the 0 passed below tells the library not to free the
  // buffer, so it merely points at these bytes.
  state->data = std::move(data);
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(state->data->data(), state->data->size(), 0, &error);
  if (!source) {
    std::string message = zip_error_strerror(&error);
    zip_error_fini(&error);
    fail(FailureKind::General, "{}: {}", state->label, message);
  }
  state->archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (!state->archive) {
    // A successful open hands the source to the archive; after a failed one it is still ours to
    // free.
    zip_source_free(source);
    int code = zip_error_code_zip(&error);
    zip_error_fini(&error);
    zip_failure(state->label, code);
  }
  zip_error_fini(&error);
  if (password && zip_set_default_password(state->archive, password->c_str()) != 0) {
    zip_failure(state->label, zip_get_error(state->archive));
  }
  return ZipReader(std::move(state));
}

ZipReader ZipReader::open_memory(Bytes data, const NullableText& password) {
  return open_memory(std::make_shared<const Bytes>(std::move(data)), password);
}

const std::vector<ZipEntry>& ZipReader::entries() const { return state_->entries; }

std::vector<std::string> ZipReader::names() const {
  std::vector<std::string> names;
  names.reserve(state_->entries.size());
  for (const auto& entry : state_->entries) names.push_back(entry.name);
  return names;
}

// Scans in archive order and returns the first match, so among duplicate names the later ones can
// be reached by index alone. When ignoring case, "A.txt" can likewise hide a later "a.txt".
std::optional<std::size_t> ZipReader::find(std::string_view name, bool ignore_case) const {
  for (std::size_t i = 0; i < state_->entries.size(); ++i) {
    const std::string& candidate = state_->entries[i].name;
    if (ignore_case ? equals_ignore_case(candidate, name) : candidate == name) return i;
  }
  return std::nullopt;
}

Bytes ZipReader::read(std::string_view name, std::uint64_t limit) {
  auto index = find(name);
  if (!index) fail(FailureKind::NotFound, "{}: no entry \"{}\"", state_->label, name);
  return read(*index, limit);
}

// Returns the entry whole or throws; a partial result never gets out.
Bytes ZipReader::read(std::size_t index, std::uint64_t limit) {
  if (index >= state_->entries.size()) {
    fail(FailureKind::IndexOutOfRange, "{}: entry {} of {}", state_->label, index, state_->entries.size());
  }
  const ZipEntry& entry = state_->entries[index];
  std::string what = state_->label + " entry \"" + entry.name + "\"";
  // Compared before the buffer is allocated, so a huge claimed size costs no memory. A size equal
  // to the limit passes.
  if (entry.size > limit)
    fail(FailureKind::Parse, "{}: {} bytes exceed the {} byte limit", what, entry.size, limit);
  zip_file_t* file = zip_fopen_index(state_->archive, index, 0);
  if (!file) zip_failure(what, zip_get_error(state_->archive));
  // Closes the entry on every way out, including the throws below, which read the file's error
  // while it is still open.
  struct Close {
    zip_file_t* f;
    ~Close() { zip_fclose(f); }
  } close{file};
  Bytes out(static_cast<std::size_t>(entry.size));
  std::uint64_t got = 0;
  // One zip_fread may deliver less than asked, so reading resumes at got. A 0 means the data ended
  // early: 60 bytes of a claimed 100 leave got at 60, and the final size test fails.
  while (got < entry.size) {
    zip_int64_t n = zip_fread(file, out.data() + got, entry.size - got);
    if (n < 0) zip_failure(what, zip_file_get_error(file));
    if (n == 0) break;
    got += static_cast<std::uint64_t>(n);
  }
  // Reading one byte more makes the library check the CRC and exposes data beyond the claimed size.
  std::uint8_t extra;
  zip_int64_t more = zip_fread(file, &extra, 1);
  if (more < 0) zip_failure(what, zip_file_get_error(file));
  if (got != entry.size || more != 0) fail(FailureKind::Parse, "{}: size does not match the directory", what);
  return out;
}

struct ZipWriter::State {
  State() { prepare_time_zone(); }
  zip_source_t* memory = nullptr;  // the target buffer of a memory archive
  zip_t* archive = nullptr;
  std::filesystem::path path;
  std::string label;
  // Lets finish recognise an archive without entries, which it must build itself.
  std::size_t added = 0;
  bool finished = false;

  // A writer dropped before finish discards its entries unwritten. The archive gives up its own
  // reference to memory first, then ours is freed; after a successful finish only memory remains.
  ~State() {
    if (archive) zip_discard(archive);
    if (memory) zip_source_free(memory);
  }
};

ZipWriter::ZipWriter(std::unique_ptr<State> state) : state_(std::move(state)) {}
ZipWriter::ZipWriter(ZipWriter&&) noexcept = default;
ZipWriter& ZipWriter::operator=(ZipWriter&&) noexcept = default;
ZipWriter::~ZipWriter() = default;

ZipWriter ZipWriter::to_file(const std::filesystem::path& path) {
  auto state = std::make_unique<State>();
  state->label = "zip \"" + path.string() + "\"";
  state->path = path;
  int code = 0;
  // ZIP_TRUNCATE ignores what an existing file holds, but the library replaces that file only on
  // closing, so an abandoned writer leaves it as it was.
  state->archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!state->archive) zip_failure(state->label, code);
  return ZipWriter(std::move(state));
}

ZipWriter ZipWriter::to_memory() {
  auto state = std::make_unique<State>();
  state->label = "zip in memory";
  zip_error_t error;
  zip_error_init(&error);
  state->memory = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (state->memory) {
    state->archive = zip_open_from_source(state->memory, ZIP_TRUNCATE, &error);
    if (state->archive) zip_source_keep(state->memory);  // the archive takes a reference; keep ours
  }
  // Covers both a missing source and a failed open. In the second case memory holds the sole
  // reference, and State frees it during unwinding.
  if (!state->archive) {
    int code = zip_error_code_zip(&error);
    zip_error_fini(&error);
    zip_failure(state->label, code);
  }
  zip_error_fini(&error);
  return ZipWriter(std::move(state));
}

void ZipWriter::add(std::string_view name, ByteView data, const ZipEntryOptions& options) {
  if (!state_->archive || state_->finished)
    fail(FailureKind::InvalidOperation, "{}: already finished", state_->label);
  if (options.level < -1 || options.level > 9)
    fail(FailureKind::Argument, "zip level {} outside -1..9", options.level);
  std::string what = state_->label + " entry \"" + std::string(name) + "\"";
  // The library reads entry data when the archive is written, so it gets its own copy to free.
  void* copy = nullptr;
  if (!data.empty()) {
    copy = std::malloc(data.size());
    if (!copy) fail(FailureKind::General, "{}: out of memory", what);
    std::memcpy(copy, data.data(), data.size());
  }
  // The flag 1 hands the copy to the library, which frees it with the source; empty data has no
  // copy and passes 0. If the call fails, the copy is still ours.
  zip_source_t* source = zip_source_buffer(state_->archive, copy, data.size(), copy ? 1 : 0);
  if (!source) {
    std::free(copy);
    zip_failure(what, zip_get_error(state_->archive));
  }
  // Supplies the terminating zero that a string_view may lack.
  std::string owned_name(name);
  // Without an overwrite flag, a name already added fails with ZIP_ER_EXISTS, which becomes
  // Argument. The archive owns the source only after success.
  zip_int64_t index = zip_file_add(state_->archive, owned_name.c_str(), source, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    zip_source_free(source);
    zip_failure(what, zip_get_error(state_->archive));
  }
  ++state_->added;
  auto entry = static_cast<zip_uint64_t>(index);
  // Level 0 stores, 1 to 9 deflate at that level, and -1 deflates with flags 0, the library's
  // default.
  int method = options.level == 0 ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
  zip_uint32_t flags = options.level > 0 ? static_cast<zip_uint32_t>(options.level) : 0;
  if (zip_set_file_compression(state_->archive, entry, method, flags) != 0) {
    zip_failure(what, zip_get_error(state_->archive));
  }
  if (options.modified) {
    // Integer division drops any fraction of a second.
    auto seconds = static_cast<time_t>((options.modified->ticks() - kUnixEpochTicks) / kTicksPerSecond);
    if (zip_file_set_mtime(state_->archive, entry, seconds, 0) != 0) {
      zip_failure(what, zip_get_error(state_->archive));
    }
  }
  if (options.password) {
    if (zip_file_set_encryption(state_->archive, entry, ZIP_EM_AES_256, options.password->c_str()) != 0) {
      zip_failure(what, zip_get_error(state_->archive));
    }
  }
}

Bytes ZipWriter::finish() {
  if (!state_->archive || state_->finished)
    fail(FailureKind::InvalidOperation, "{}: already finished", state_->label);
  // A failed zip_close leaves the handle alive, so archive stays set for State to discard. Success
  // frees it, and clearing the pointer prevents a second release.
  if (zip_close(state_->archive) != 0) zip_failure(state_->label, zip_get_error(state_->archive));
  state_->archive = nullptr;
  state_->finished = true;
  if (state_->added == 0) {
    // The library writes nothing for no entries; an empty archive is its end record alone.
    Bytes empty(22, 0);
    // After these four signature bytes, the 18 zeros give no entries, no sizes and no comment.
    empty[0] = 'P', empty[1] = 'K', empty[2] = 5, empty[3] = 6;
    if (state_->memory) return empty;
    write_file_atomic(state_->path, empty);
    return {};
  }
  Bytes out;
  // The archive's own reference went with zip_close; the one kept in to_memory is what makes the
  // bytes readable here. A file writer skips this and returns empty Bytes.
  if (zip_source_t* source = state_->memory) {
    zip_stat_t info;
    zip_stat_init(&info);
    if (zip_source_stat(source, &info) != 0 || zip_source_open(source) != 0) {
      zip_failure(state_->label, zip_source_error(source));
    }
    out.resize(static_cast<std::size_t>(info.size));
    zip_int64_t got = zip_source_read(source, out.data(), out.size());
    zip_source_close(source);
    if (got < 0 || static_cast<std::uint64_t>(got) != info.size)
      zip_failure(state_->label, zip_source_error(source));
  }
  return out;
}

}  // namespace base

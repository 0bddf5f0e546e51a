#pragma once
// Whole-file reads, crash-safe replacement of a file, and folder helpers. Failures throw IO naming the path.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/bytes.h"

namespace base {

Bytes read_file_bytes(const std::filesystem::path& path);
/// The file's bytes as text, without a leading UTF-8 byte order mark.
std::string read_file_text(const std::filesystem::path& path);

/// Writes a temporary file beside the target, flushes it to the disk, renames it over the target and flushes
/// the folder. A reader, or a restart after a crash, sees the old file or the new one, never part of one.
/// A writer killed midway leaves a "<name>.tmp-<pid>-<n>" file beside the target, which the next write of
/// the same file removes.
void write_file_atomic(const std::filesystem::path& path, ByteView bytes);
void write_file_atomic(const std::filesystem::path& path, std::string_view text);
/// Removes the temporaries of `path` whose writing process is gone. Those of a live process, which may be
/// writing at this moment, stay; so does everything else in the folder. Failures are ignored.
void remove_stale_temporaries(const std::filesystem::path& path);

/// Creates the folder and its missing parents; an existing folder is fine.
void create_folders(const std::filesystem::path& path);
/// Removes a file or a folder tree. Symbolic links are removed, never followed, so nothing outside the tree
/// is touched. Returns the number of entries removed; a missing path removes nothing.
std::uintmax_t remove_tree(const std::filesystem::path& path);

bool path_exists(const std::filesystem::path& path);  ///< without following a final symbolic link
bool file_exists(const std::filesystem::path& path);  ///< a regular file, after following links
bool folder_exists(const std::filesystem::path& path);
std::uint64_t file_size(const std::filesystem::path& path);

}  // namespace base

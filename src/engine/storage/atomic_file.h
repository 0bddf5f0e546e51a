#pragma once
// Replacing a file so that whoever reads it, even after a crash, finds the old or the new content.
// (Private to storage until the base layer's own file helpers take its place.)
#include <filesystem>
#include <string_view>

namespace engine::storage {

/// Writes a sibling temporary file, flushes it to disk, renames it over `path` and flushes the
/// folder. Throws base::Failure (kind IO) and leaves `path` as it was when any of that fails.
void write_file_atomic(const std::filesystem::path& path, std::string_view bytes);

}  // namespace engine::storage

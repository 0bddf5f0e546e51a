#pragma once
// vusk-pack build: content folders to an application package (the layout is in docs/content.md).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pack {

/// Later sources override earlier ones file by file. Throws base::Failure naming the file and the
/// reason for a broken template, material, data asset or scene, an unknown class or field, a reference to
/// an asset that is not packed, or a bad version. The same input writes the same bytes.
void build_package(const std::vector<std::filesystem::path>& sources, const std::filesystem::path& output,
                   const std::optional<std::string>& version);

}  // namespace pack

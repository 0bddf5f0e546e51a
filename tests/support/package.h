#pragma once
// Content written by a test and packed by the real packer into a package the client runs on.
#include <filesystem>
#include <string>
#include <string_view>

namespace test_support {

class PackagedContent {
 public:
  /// A fresh source folder below the test's data root.
  PackagedContent();
  /// Writes `bytes` at `relative` in the source folder ("assets/Res/UI/A.prefab", "lua/main.lua").
  void put(const std::string& relative, std::string_view bytes) const;
  /// Packs into a fresh package folder, makes it the packaged folder and starts bundle mode on its
  /// manifest and route, as start-up does. Returns the package folder.
  std::filesystem::path install() const;

  std::filesystem::path source;
};

}  // namespace test_support

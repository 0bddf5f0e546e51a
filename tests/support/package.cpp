/*
 * Gives a test its own source folder, fills it with files and turns it into an installed package.
 * Installing packs first, then points the current folders at the result, and only then starts the
 * resource manager.
 */
#include "support/package.h"

#include "base/file.h"
#include "engine/storage/folders.h"
#include "launch/patch_mgr.h"
#include "package_builder.h"

namespace test_support {

namespace {

// One counter serves all stems in the process, so names never repeat within a run: content-1, then
// package-2. The folder is only named here, not created.
std::filesystem::path fresh(const char* stem) {
  static int counter = 0;
  return std::filesystem::path(engine::Folders::current().persistent()) /
         (std::string(stem) + "-" + std::to_string(++counter));
}

}  // namespace

PackagedContent::PackagedContent() : source(fresh("content")) { std::filesystem::create_directories(source); }

void PackagedContent::put(const std::string& relative, std::string_view bytes) const {
  const auto file = source / relative;
  base::create_folders(file.parent_path());
  base::write_file_atomic(file, bytes);
}

std::filesystem::path PackagedContent::install() const {
  const auto package = fresh("package");
  pack::build_package({source}, package, std::nullopt);
  engine::Folders::current().set_packaged(package);
  VUSK::Engine::PatchMgr::Inst().InitializeResourceManager();
  return package;
}

}  // namespace test_support

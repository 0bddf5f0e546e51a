/*
 * Works out the folders the client writes to, from the XDG variables or from one given root, and
 * keeps them as cleaned text until create() makes them on disk.
 */
#include "engine/storage/folders.h"

#include <cstdlib>
#include <system_error>

#include "base/failure.h"

namespace engine {

namespace {

// An XDG base folder: the variable when it holds an absolute path, else the fallback under $HOME,
// else under the working folder.
std::filesystem::path xdg_folder(const char* variable, const char* under_home) {
  const char* value = std::getenv(variable);
  // An empty value or a relative path such as "data" fails this test and is passed over like an
  // unset variable.
  if (value && value[0] == '/') return value;
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::filesystem::path(home) / under_home;
  return std::filesystem::current_path() / under_home;
}

}  // namespace

Folders::Folders()
    : persistent_(clean(xdg_folder("XDG_DATA_HOME", ".local/share") / "vusk")),
      cache_(clean(xdg_folder("XDG_CACHE_HOME", ".cache") / "vusk")) {}

void Folders::use_data_root(const std::filesystem::path& root) {
  // Made absolute first, so a later change of the working folder does not move the data.
  const std::filesystem::path absolute = std::filesystem::absolute(root);
  persistent_ = clean(absolute / "data");
  cache_ = clean(absolute / "cache");
}

std::string Folders::clean(const std::filesystem::path& path) {
  // "/a/./b/" normalises to "/a/b/" and the loop then takes off the last slash; a lone "/" stays.
  std::string text = path.lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

void Folders::create() const {
  for (const std::string* folder : {&persistent_, &cache_}) {
    std::error_code error;
    std::filesystem::create_directories(*folder, error);
    if (error) base::fail(base::FailureKind::IO, "Cannot create {}: {}", *folder, error.message());
  }
}

}  // namespace engine

#pragma once
// Where the client keeps its files: persistent data, a temporary cache, and the packaged
// (read-only) content it was shipped with.
#include <filesystem>
#include <string>

#include "engine/current.h"

namespace engine {

/// Paths are UTF-8 text without a trailing "/", as callers append "/name" to them; a doubled "/"
/// from such joins names the same file.
class Folders {
 public:
  /// From the environment: $XDG_DATA_HOME/vusk and $XDG_CACHE_HOME/vusk (each defaulting under
  /// $HOME as the XDG rules say); no packaged folder.
  Folders();
  static Folders& current() { return Current<Folders>::get(); }

  /// One folder for everything written (the --data option): ROOT/data and ROOT/cache.
  void use_data_root(const std::filesystem::path& root);
  void set_persistent(const std::filesystem::path& path) { persistent_ = clean(path); }
  void set_temporary_cache(const std::filesystem::path& path) { cache_ = clean(path); }
  void set_packaged(const std::filesystem::path& path) { packaged_ = clean(path); }

  const std::string& persistent() const { return persistent_; }
  const std::string& temporary_cache() const { return cache_; }
  const std::string& packaged() const { return packaged_; }

  /// Makes the writable folders if they are missing; throws base::Failure (IO) if it cannot.
  void create() const;

 private:
  static std::string clean(const std::filesystem::path& path);
  std::string persistent_, cache_, packaged_;
};

}  // namespace engine

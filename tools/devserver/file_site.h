#pragma once
// The development server's file half: one folder served over HTTP on the loopback address, with
// byte ranges and entity tags, so the client's downloads, resumes and 304s can be tried locally.
#include <filesystem>
#include <memory>

#include "loopback_server.h"

namespace devserver {

class FileSite {
 public:
  /// Listens on 127.0.0.1:`port` (0 picks a free port) before returning, and answers on threads of
  /// its own until destroyed. A missing folder or a port it cannot bind throws std::runtime_error.
  FileSite(std::filesystem::path root, int port);
  ~FileSite();
  FileSite(const FileSite&) = delete;
  FileSite& operator=(const FileSite&) = delete;

  int port() const { return server_->port(); }
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
  std::unique_ptr<LoopbackServer> server_;
};

}  // namespace devserver

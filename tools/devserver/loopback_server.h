#pragma once
// An HTTP server on 127.0.0.1 that answers on a thread of its own from construction to destruction.
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

namespace httplib {
class Server;
}

namespace devserver {

/// A folder to serve, with links resolved; one that is missing throws std::runtime_error.
std::filesystem::path canonical_folder(const std::filesystem::path& folder);

class LoopbackServer {
 public:
  using Routes = std::function<void(httplib::Server&)>;

  /// Adds the routes, then listens on `port` (0 picks a free port) before returning. A port it
  /// cannot bind throws std::runtime_error.
  LoopbackServer(int port, const Routes& routes);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const { return port_; }

 private:
  std::unique_ptr<httplib::Server> server_;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace devserver

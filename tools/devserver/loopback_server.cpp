#include "loopback_server.h"

#include <httplib.h>

#include <stdexcept>
#include <string>

namespace devserver {

std::filesystem::path canonical_folder(const std::filesystem::path& folder) {
  std::error_code failed;
  std::filesystem::path found = std::filesystem::canonical(folder, failed);
  if (failed || !std::filesystem::is_directory(found))
    throw std::runtime_error("no such folder: " + folder.string());
  return found;
}

LoopbackServer::LoopbackServer(int port, const Routes& routes)
    : server_(std::make_unique<httplib::Server>()) {
  routes(*server_);
  // A kept-alive connection would hold the server's stop for seconds.
  server_->set_keep_alive_max_count(1);
  if (port < 0 || port > 65535) throw std::runtime_error("no such port: " + std::to_string(port));
  port_ = port == 0 ? server_->bind_to_any_port("127.0.0.1")
                    : (server_->bind_to_port("127.0.0.1", port) ? port : -1);
  if (port_ <= 0) throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port));
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() is lost on a server that has not begun to listen.
  while (!server_->is_running()) std::this_thread::yield();
}

LoopbackServer::~LoopbackServer() {
  server_->stop();
  thread_.join();
}

}  // namespace devserver

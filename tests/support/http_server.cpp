/*
 * Runs an httplib server on its own thread at a free loopback port, over plain HTTP or TLS, and
 * records each request before it is routed. One lock guards the record and the closing flag, which
 * server threads share with the test's thread. Stalled requests wait until the destructor sets
 * that flag.
 */
#include "http_server.h"

#include <stdexcept>

namespace test_support {

HttpServer::HttpServer() : server_(std::make_unique<httplib::Server>()) { listen(); }

HttpServer::HttpServer(const std::string& certificate_file, const std::string& key_file)
    : server_(std::make_unique<httplib::SSLServer>(certificate_file.c_str(), key_file.c_str())), tls_(true) {
  // Thrown before the thread starts, so there is nothing to stop or join.
  if (!server_->is_valid()) throw std::runtime_error("the test server cannot load its certificate");
  listen();
}

void HttpServer::listen() {
  server_->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
    std::lock_guard guard(lock_);
    seen_.push_back({request.method, request.path, request.headers});
    // Lets routing go on as usual, so requests for paths with no route are recorded too.
    return httplib::Server::HandlerResponse::Unhandled;
  });
  // One request a connection: a kept-alive connection would hold the server's stop for seconds.
  server_->set_keep_alive_max_count(1);
  // Binding on the caller's thread means the port is known before anyone asks for a URL.
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("the test server cannot bind a loopback port");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() is lost on a server that has not begun to listen, so wait for it here.
  while (!server_->is_running()) std::this_thread::yield();
}

HttpServer::~HttpServer() {
  {
    std::lock_guard guard(lock_);
    // Set under the lock, so a stalled handler cannot check the flag, miss the wake-up and then
    // sleep for good.
    closing_ = true;
  }
  // Has to come before the join, which would otherwise wait for handlers that are still stalled.
  released_.notify_all();
  server_->stop();
  thread_.join();
}

std::string HttpServer::url(const std::string& path) const {
  return (tls_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_) + path;
}

std::vector<HttpServer::Seen> HttpServer::seen() const {
  std::lock_guard guard(lock_);
  // Returns a copy, as the server may add to the list once the lock is gone.
  return seen_;
}

int HttpServer::hits(const std::string& path) const {
  std::lock_guard guard(lock_);
  int count = 0;
  for (const auto& s : seen_) count += s.path == path;
  return count;
}

void HttpServer::stall(const std::string& path) {
  server_->Get(path, [this](const httplib::Request&, httplib::Response& response) {
    std::unique_lock guard(lock_);
    released_.wait(guard, [this] { return closing_; });
    response.status = 503;
  });
}

}  // namespace test_support

#pragma once
// An HTTP server on the loopback address, for tests that talk to a real socket. It listens
// before the constructor returns and answers on its own threads until it is destroyed.
//
//   test_support::HttpServer server;
//   server.routes().Get("/a.png", [](const httplib::Request&, httplib::Response& res) {
//     res.set_content(png, "image/png");
//   });
//   auto request = engine::WebRequest::Get(server.url("/a.png"));
#include <httplib.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

class HttpServer {
 public:
  /// What the server was asked, in arrival order, recorded before the handler runs.
  struct Seen {
    std::string method;
    std::string path;
    httplib::Headers headers;
  };

  /// Plain HTTP.
  HttpServer();
  /// HTTPS with the certificate and key of these PEM files.
  HttpServer(const std::string& certificate_file, const std::string& key_file);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  httplib::Server& routes() { return *server_; }
  int port() const { return port_; }
  /// "http://127.0.0.1:PORT" (https for a TLS server) followed by `path`.
  std::string url(const std::string& path) const;

  std::vector<Seen> seen() const;
  /// Requests seen for the path, any method.
  int hits(const std::string& path) const;

  /// GETs of `path` get no answer until the server is destroyed, for tests of waiting clients.
  void stall(const std::string& path);

 private:
  void listen();

  std::unique_ptr<httplib::Server> server_;
  bool tls_ = false;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex lock_;
  std::condition_variable released_;
  bool closing_ = false;
  std::vector<Seen> seen_;
};

}  // namespace test_support

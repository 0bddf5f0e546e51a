#include "file_site.h"

#include <httplib.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "base/digest.h"
#include "base/text.h"

namespace devserver {

namespace fs = std::filesystem;

namespace {

/// The file a request path names, when it is a regular file inside the root once links are followed.
std::optional<fs::path> file_for(const fs::path& root, const std::string& request_path) {
  const fs::path relative = fs::path(request_path).relative_path().lexically_normal();
  if (relative.empty() || *relative.begin() == "..") return std::nullopt;
  std::error_code failed;
  const fs::path target = fs::canonical(root / relative, failed);
  if (failed || !fs::is_regular_file(target, failed)) return std::nullopt;
  const fs::path inside = target.lexically_relative(root);
  if (inside.empty() || *inside.begin() == "..") return std::nullopt;
  return target;
}

/// Whether an If-None-Match list names the tag (or is "*"); a weak tag matches its strong form.
bool matches(std::string_view if_none_match, std::string_view tag) {
  for (const auto& item : base::split(if_none_match, ",")) {
    std::string_view candidate = base::trim(item);
    if (candidate.starts_with("W/")) candidate.remove_prefix(2);
    if (candidate == "*" || candidate == tag) return true;
  }
  return false;
}

void serve(const fs::path& root, const httplib::Request& request, httplib::Response& response) {
  const auto file = file_for(root, request.path);
  if (!file) {
    response.status = 404;
    response.set_content("not found", "text/plain");
    return;
  }
  std::ifstream in(*file, std::ios::binary);
  std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) {
    response.status = 500;
    return;
  }
  const std::string tag = "\"" + base::digest_hex(base::DigestKind::Sha1, base::as_bytes(body)) + "\"";
  response.set_header("ETag", tag);
  response.set_header("Accept-Ranges", "bytes");
  if (request.has_header("If-None-Match") && matches(request.get_header_value("If-None-Match"), tag)) {
    response.status = 304;
    return;
  }
  // The library cuts the body to the requested ranges (206, or 416 for ranges it cannot satisfy).
  response.set_content(std::move(body), "application/octet-stream");
}

}  // namespace

FileSite::FileSite(fs::path root, int port) : server_(std::make_unique<httplib::Server>()) {
  std::error_code failed;
  root_ = fs::canonical(root, failed);
  if (failed || !fs::is_directory(root_)) throw std::runtime_error("no such folder: " + root.string());
  server_->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
    serve(root_, request, response);
  });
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

FileSite::~FileSite() {
  server_->stop();
  thread_.join();
}

}  // namespace devserver

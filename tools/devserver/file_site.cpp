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

FileSite::FileSite(fs::path root, int port) : root_(canonical_folder(root)) {
  server_ = std::make_unique<LoopbackServer>(port, [this](httplib::Server& server) {
    server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
      serve(root_, request, response);
    });
  });
}

FileSite::~FileSite() = default;

}  // namespace devserver

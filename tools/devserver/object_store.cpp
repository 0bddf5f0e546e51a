#include "object_store.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <ctime>
#include <optional>
#include <regex>
#include <set>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "base/file.h"
#include "base/json.h"

namespace devserver {

namespace fs = std::filesystem;
using s3_verifier::answer_error;
using s3_verifier::xml_escaped;

namespace {

constexpr const char* kXmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
constexpr int kMaxListed = 1000;

bool plain_bucket(const std::string& bucket) {
  static const std::regex name("[a-z0-9][a-z0-9.-]{1,61}[a-z0-9]");
  return std::regex_match(bucket, name) && bucket.find("..") == std::string::npos;
}

/// Whether `path` is `root` or below it once every link on the way is followed.
bool stays_inside(const fs::path& root, const fs::path& path) {
  std::error_code failed;
  const fs::path resolved = fs::weakly_canonical(path, failed);
  if (failed) return false;
  const fs::path inside = resolved.lexically_relative(root);
  return !inside.empty() && *inside.begin() != "..";
}

/// The file of an object, or none for a key that could name anything outside its bucket's folder:
/// empty, absolute, with a NUL, an empty segment, "." or "..".
std::optional<fs::path> object_file(const fs::path& root, const std::string& bucket, const std::string& key) {
  if (!plain_bucket(bucket) || key.empty() || key.front() == '/' || key.find('\0') != std::string::npos)
    return std::nullopt;
  fs::path path = root / bucket;
  size_t from = 0;
  while (true) {
    const size_t slash = key.find('/', from);
    const std::string_view segment = std::string_view(key).substr(from, slash - from);
    if (segment.empty() || segment == "." || segment == "..") return std::nullopt;
    path /= segment;
    if (slash == std::string::npos) break;
    from = slash + 1;
  }
  if (!stays_inside(root / bucket, path)) return std::nullopt;
  return path;
}

std::string iso_time(fs::file_time_type when) {
  const auto system = std::chrono::file_clock::to_sys(when);
  const std::time_t seconds = std::chrono::system_clock::to_time_t(system);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.000Z", &utc);
  return text;
}

/// The keys of a bucket's folder, sorted; links and other odd files are left out.
std::set<std::string> keys_of(const fs::path& folder) {
  std::set<std::string> keys;
  std::error_code failed;
  for (auto it = fs::recursive_directory_iterator(folder, failed); !failed && it != fs::end(it);
       it.increment(failed)) {
    if (it->is_regular_file() && !it->is_symlink())
      keys.insert(it->path().lexically_relative(folder).generic_string());
  }
  return keys;
}

/// Empty folders left by a delete go too, up to the bucket's own.
void remove_empty_parents(const fs::path& bucket_folder, fs::path file) {
  std::error_code failed;
  for (fs::path folder = file.parent_path(); folder != bucket_folder && fs::is_empty(folder, failed);
       folder = folder.parent_path()) {
    if (!fs::remove(folder, failed)) break;
  }
}

void refuse_key(httplib::Response& response) {
  answer_error(response, 400, "InvalidArgument", "The key or bucket names a place outside the store.");
}

}  // namespace

s3_verifier::Credentials ObjectStore::keys_from_settings(const fs::path& settings) {
  const base::Json document = base::parse_json(base::read_file_text(settings));
  const base::Json storage =
      document.is_object() ? document.value("object_storage", base::Json::object()) : base::Json::object();
  const auto text = [&](const char* name, std::string fallback = {}) {
    return storage.is_object() && storage.contains(name) && storage[name].is_string()
               ? storage[name].get<std::string>()
               : fallback;
  };
  return {text("access_key_id"), text("secret_access_key"), text("region", "cn-northwest-1")};
}

ObjectStore::ObjectStore(fs::path root, s3_verifier::Credentials keys, int port)
    : root_(canonical_folder(root)), keys_(std::move(keys)) {
  if (keys_.access_key_id.empty() || keys_.secret_access_key.empty() || keys_.region.empty())
    throw std::runtime_error("the object store needs an access key id, a secret access key and a region");
  server_ = std::make_unique<LoopbackServer>(port, [this](httplib::Server& server) {
    const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
      handle(request, response);
    };
    // Every path reaches one handler, which reads the raw target itself, not the library's decoded path.
    server.Get(".*", handler);
    server.Post(".*", handler);
    server.Put(".*", handler);
    server.Delete(".*", handler);
  });
}

ObjectStore::~ObjectStore() = default;

void ObjectStore::handle(const httplib::Request& request, httplib::Response& response) {
  const s3_verifier::Target target = s3_verifier::parse_target(request.target);
  const bool form = target.form(request.method);
  const std::string refusal = form ? s3_verifier::check_form(request, target.bucket, keys_)
                                   : s3_verifier::check_signature(request, keys_);
  if (!refusal.empty())
    return answer_error(response, 403, form ? "AccessDenied" : "SignatureDoesNotMatch", refusal);

  std::lock_guard guard(lock_);
  const fs::path bucket_folder = root_ / target.bucket;
  if (form) {
    const std::string key = request.get_file_value("key").content;
    const auto file = object_file(root_, target.bucket, key);
    if (!file) return refuse_key(response);
    base::create_folders(file->parent_path());
    base::write_file_atomic(*file, std::string_view(request.get_file_value("file").content));
    response.status = 204;
  } else if (request.method == "POST") {
    if (!s3_verifier::body_digest_holds(request))
      return answer_error(response, 400, "InvalidDigest", "The Content-MD5 you specified was invalid.");
    std::string answer = std::string(kXmlHead) + "<DeleteResult>";
    for (const std::string& key : s3_verifier::listed_keys(request.body)) {
      const auto file = object_file(root_, target.bucket, key);
      std::error_code failed;
      if (!file || (fs::remove(*file, failed), failed)) {
        answer += "<Error><Key>" + xml_escaped(key) +
                  "</Key><Code>InvalidArgument</Code><Message>Not deleted</Message></Error>";
        continue;
      }
      remove_empty_parents(bucket_folder, *file);
      answer += "<Deleted><Key>" + xml_escaped(key) + "</Key></Deleted>";
    }
    response.set_content(answer + "</DeleteResult>", "application/xml");
  } else if (request.method == "DELETE" && target.names_object) {
    const auto file = object_file(root_, target.bucket, target.key);
    if (!file) return refuse_key(response);
    std::error_code failed;
    fs::remove(*file, failed);
    remove_empty_parents(bucket_folder, *file);
    response.status = 204;
  } else if (request.method != "GET") {
    answer_error(response, 405, "MethodNotAllowed",
                 "The specified method is not allowed against this resource.");
  } else if (target.bucket.empty()) {
    std::string answer = std::string(kXmlHead) + "<ListAllMyBucketsResult><Buckets>";
    std::error_code failed;
    for (const auto& entry : fs::directory_iterator(root_, failed)) {
      const std::string name = entry.path().filename().string();
      if (!entry.is_directory() || entry.is_symlink() || !plain_bucket(name)) continue;
      answer += "<Bucket><Name>" + xml_escaped(name) + "</Name><CreationDate>" +
                iso_time(entry.last_write_time()) + "</CreationDate></Bucket>";
    }
    response.set_content(answer + "</Buckets></ListAllMyBucketsResult>", "application/xml");
  } else if (!target.names_object) {
    if (!plain_bucket(target.bucket) || !fs::is_directory(bucket_folder) || fs::is_symlink(bucket_folder))
      return answer_error(response, 404, "NoSuchBucket", "The specified bucket does not exist.");
    const auto param = [&](const char* name) {
      const auto it = target.params.find(name);
      return it == target.params.end() ? std::string() : it->second;
    };
    if (!param("list-type").empty() && param("list-type") != "2")
      return answer_error(response, 400, "InvalidArgument", "Only listings of type 2 are served.");
    int most = kMaxListed;
    if (const std::string given = param("max-keys"); !given.empty()) {
      if (given.find_first_not_of("0123456789") != std::string::npos || given.size() > 4)
        return answer_error(response, 400, "InvalidArgument", "max-keys must be a number up to 1000.");
      most = std::min(std::stoi(given), kMaxListed);
    }
    const std::string prefix = param("prefix");
    const std::string after =
        param("continuation-token").empty() ? param("start-after") : param("continuation-token");
    std::string answer = std::string(kXmlHead) + "<ListBucketResult><Name>" + xml_escaped(target.bucket) +
                         "</Name><Prefix>" + xml_escaped(prefix) + "</Prefix>";
    int listed = 0;
    std::string last;
    bool truncated = false;
    for (const std::string& key : keys_of(bucket_folder)) {
      if (!key.starts_with(prefix) || (!after.empty() && key <= after)) continue;
      if (listed == most) {
        truncated = true;
        break;
      }
      std::error_code failed;
      const auto file = bucket_folder / key;
      answer += "<Contents><Key>" + xml_escaped(key) + "</Key><LastModified>" +
                iso_time(fs::last_write_time(file, failed)) + "</LastModified><Size>" +
                std::to_string(fs::file_size(file, failed)) + "</Size></Contents>";
      last = key;
      ++listed;
    }
    answer +=
        "<KeyCount>" + std::to_string(listed) + "</KeyCount><MaxKeys>" + std::to_string(most) + "</MaxKeys>";
    answer += truncated ? "<IsTruncated>true</IsTruncated><NextContinuationToken>" + xml_escaped(last) +
                              "</NextContinuationToken>"
                        : "<IsTruncated>false</IsTruncated>";
    response.set_content(answer + "</ListBucketResult>", "application/xml");
  } else if (const auto file = object_file(root_, target.bucket, target.key); !file) {
    refuse_key(response);
  } else if (std::error_code failed; fs::is_regular_file(*file, failed)) {
    response.set_content(base::read_file_text(*file), "application/octet-stream");
  } else {
    answer_error(response, 404, "NoSuchKey", "The specified key does not exist.");
  }
}

}  // namespace devserver

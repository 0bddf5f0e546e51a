#pragma once
// A small S3-compatible store on a loopback port: it checks every signature it is shown (header
// signatures rebuilt from the request as it arrived, form policies and their fields), keeps
// objects in memory and answers in the store's XML.
#include <map>
#include <mutex>
#include <string>

#include "../support/certificate.h"
#include "../support/http_server.h"
#include "platform/s3/signing.h"

namespace s3_test {

inline const s3::Credentials kKeys{"AKIAVUSKTESTKEY00001", "vuskTestSecret/0123456789+abcdefghijABCDE"};
inline constexpr const char* kRegion = "cn-northwest-1";

struct StoredObject {
  std::string body;
  std::string acl;
  std::string content_type;
};

class FakeStore {
 public:
  FakeStore();
  /// The same store over HTTPS with this certificate.
  explicit FakeStore(const test_support::SelfSigned& tls);

  std::string endpoint() const { return server.url(""); }
  /// Objects by "bucket/key".
  std::map<std::string, StoredObject> objects() const;
  void put(const std::string& bucket, const std::string& key, std::string body);
  /// Requests refused for a bad signature or policy.
  int refused() const;

  test_support::HttpServer server;

 private:
  void add_routes();
  /// Empty when the header signature holds; otherwise why not.
  std::string check_signature(const httplib::Request& request) const;
  std::string check_form(const httplib::Request& request, const std::string& bucket) const;
  void refuse(httplib::Response& response, int status, const std::string& code, const std::string& why);

  mutable std::mutex lock_;
  std::map<std::string, StoredObject> objects_;
  int refused_ = 0;
};

}  // namespace s3_test

#pragma once
// A small S3-compatible store on a loopback port. It checks every request with the development
// server's Signature Version 4 verifier (none of the client's code). It keeps objects in memory,
// each with an optional stored Content-Encoding, lists them two to a page so that listings must
// follow the token, refuses to delete the key "locked", records every request it is sent, and
// answers in the store's XML.
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "../support/certificate.h"
#include "../support/http_server.h"
#include "s3_verifier.h"

namespace s3_test {

inline constexpr const char* kAccessKeyId = "AKIAVUSKTESTKEY00001";
inline constexpr const char* kSecretAccessKey = "vuskTestSecret/0123456789+abcdefghijABCDE";
inline constexpr const char* kRegion = "cn-northwest-1";

/// The key pair and region the store accepts.
inline const s3_verifier::Credentials kKeys{kAccessKeyId, kSecretAccessKey, kRegion};

struct StoredObject {
  std::string body;
  std::string acl;
  std::string content_type;
  std::string content_encoding;  ///< sent back as the object's Content-Encoding when set
};

/// A request as the store received it, and what it made of it.
struct Received {
  std::string method;
  std::string target;   ///< the raw path and query
  std::string refusal;  ///< empty when the request was accepted
};

class FakeStore {
 public:
  FakeStore();
  /// The same store over HTTPS with this certificate.
  explicit FakeStore(const test_support::SelfSigned& tls);

  std::string endpoint() const { return server.url(""); }
  /// Objects by "bucket/key".
  std::map<std::string, StoredObject> objects() const;
  void put(const std::string& bucket, const std::string& key, std::string body,
           std::string content_encoding = "");
  /// Every request in arrival order.
  std::vector<Received> requests() const;
  /// Requests refused for a bad signature or policy.
  int refused() const;

 private:
  void add_routes();
  void handle(const httplib::Request& request, httplib::Response& response);

  mutable std::mutex lock_;
  std::map<std::string, StoredObject> objects_;
  std::vector<Received> requests_;

 public:
  // Last, so that it stops, and its handlers end, before what they touch goes.
  test_support::HttpServer server;
};

}  // namespace s3_test

#pragma once
// A small S3-compatible store on a loopback port. It checks every request with a Signature
// Version 4 verifier of its own, written from the protocol's public description and OpenSSL alone
// (none of the client's code): header signatures over the request as it came off the wire, its
// path neither decoded nor resolved first, and browser-form policies with their fields. It keeps
// objects in memory, each with an optional stored Content-Encoding, records every request it is
// sent, and answers in the store's XML.
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "../support/certificate.h"
#include "../support/http_server.h"

namespace s3_test {

inline constexpr const char* kAccessKeyId = "AKIAVUSKTESTKEY00001";
inline constexpr const char* kSecretAccessKey = "vuskTestSecret/0123456789+abcdefghijABCDE";
inline constexpr const char* kRegion = "cn-northwest-1";

/// The verifier's steps, public so that a test can hold them to the documented examples.
namespace sigv4 {

std::string hex(std::string_view bytes);
std::string sha256_hex(std::string_view data);
/// The day's key: HMAC chain of "AWS4" + secret over the date, region, service and "aws4_request".
std::string signing_key(std::string_view secret, std::string_view day, std::string_view region,
                        std::string_view service);
/// Hex HMAC-SHA256 of `text` under the day's key.
std::string sign(std::string_view secret, std::string_view day, std::string_view region,
                 std::string_view text);

/// Each segment of the raw path percent-decoded and encoded again the canonical way (unreserved
/// characters kept, every other byte as upper-case %XX); "." and ".." stay as they are.
std::string canonical_uri(std::string_view raw_path);
/// The raw query's pairs, decoded, encoded the canonical way and sorted by name, then value.
std::string canonical_query(std::string_view raw_query);

struct Header {
  std::string name;  ///< lower case
  std::string value;
};
/// `headers` holds the signed headers only, each once, its values joined with ",".
std::string canonical_request(std::string_view method, std::string_view raw_target,
                              const std::vector<Header>& headers, std::string_view payload_hash);
std::string string_to_sign(std::string_view timestamp, std::string_view scope,
                           std::string_view canonical_request);

}  // namespace sigv4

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

  test_support::HttpServer server;

 private:
  void add_routes();
  void handle(const httplib::Request& request, httplib::Response& response);
  /// Empty when the header signature holds; otherwise why not.
  std::string check_signature(const httplib::Request& request) const;
  /// Empty when the form's policy is signed and allows each field; otherwise why not.
  std::string check_form(const httplib::Request& request, const std::string& bucket) const;

  mutable std::mutex lock_;
  std::map<std::string, StoredObject> objects_;
  std::vector<Received> requests_;
};

}  // namespace s3_test

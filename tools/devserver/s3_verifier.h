#pragma once
// Checks S3 requests as a store does: Signature Version 4 header signatures over the request as it
// came off the wire (its path neither decoded nor resolved first), and browser-form uploads whose
// policy is signed and allows each field. Written from the protocol's public description and
// OpenSSL alone, apart from the client's own signing, so that each holds the other to the protocol.
// Also the pieces of the store's wire format that every store here shares.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace s3_verifier {

/// The one key pair a store accepts, and the region requests must be signed for.
struct Credentials {
  std::string access_key_id;
  std::string secret_access_key;
  std::string region;
};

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

/// Empty when the request's Authorization header signature holds for `keys`; otherwise why not.
std::string check_signature(const httplib::Request& request, const Credentials& keys);
/// Empty when the form's policy is signed with `keys`, unexpired and allows each field; otherwise why not.
std::string check_form(const httplib::Request& request, const std::string& bucket, const Credentials& keys);

/// A path-style request: "/bucket/key?query", the bucket and key decoded and taken literally.
struct Target {
  std::string bucket;
  std::string key;
  bool names_object = false;  ///< the path goes past the bucket
  std::map<std::string, std::string> params;
  /// A POST other than a multi-object delete: a browser-form upload.
  bool form(std::string_view method) const { return method == "POST" && !params.contains("delete"); }
};
Target parse_target(const std::string& raw_target);

std::string percent_decoded(std::string_view text);
std::string xml_escaped(std::string_view text);
/// The keys a multi-object delete's body lists, unescaped.
std::vector<std::string> listed_keys(const std::string& delete_body);
/// Whether the request's Content-MD5 is its body's.
bool body_digest_holds(const httplib::Request& request);
/// An error document as the store sends it.
void answer_error(httplib::Response& response, int status, const std::string& code,
                  const std::string& message);

}  // namespace s3_verifier

#pragma once
// Request signing for S3-compatible object stores (Signature Version 4, HMAC-SHA256): the
// canonical request, the string to sign, the derived key, and the header that carries them.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/bytes.h"
#include "base/date_time.h"

namespace s3 {

/// The signature scheme every request and upload form names.
inline constexpr std::string_view kAlgorithm = "AWS4-HMAC-SHA256";

struct Credentials {
  std::string access_key_id;
  std::string secret_access_key;
};

using Pairs = std::vector<std::pair<std::string, std::string>>;

/// The parts of a request that its signature covers.
struct SignedRequest {
  std::string method;
  std::string path;  ///< already encoded with uri_encode(..., true), "/bucket/key"
  Pairs query;       ///< names and values as they are, not yet encoded
  Pairs headers;     ///< lower-case names, trimmed values; every header sent that must be signed
  std::string payload_hash;
};

/// Percent-encodes every byte but A-Z a-z 0-9 - . _ ~ (and "/" when `keep_slash`), upper-case hex.
std::string uri_encode(std::string_view text, bool keep_slash);
/// "20261229T001500Z" and its date "20261229".
std::string amz_date(const base::DateTime& utc);
std::string credential_scope(std::string_view date, std::string_view region);

std::string canonical_request(const SignedRequest& request);
std::string string_to_sign(std::string_view amz_date, std::string_view region, std::string_view canonical);
base::Bytes signing_key(std::string_view secret, std::string_view date, std::string_view region);
/// Lower-case hex of the HMAC of `text` with the key of that day and region.
std::string signature(const Credentials& credentials, std::string_view amz_date, std::string_view region,
                      std::string_view text);

/// The Authorization header's value for the request signed at `amz_date`.
std::string authorization(const Credentials& credentials, std::string_view amz_date, std::string_view region,
                          const SignedRequest& request);

/// The hex SHA-256 of an empty payload.
inline constexpr std::string_view kEmptyPayloadHash =
    "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

}  // namespace s3

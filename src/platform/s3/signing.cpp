#include "platform/s3/signing.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/digest.h"
#include "base/text.h"

namespace s3 {

namespace {

constexpr std::string_view kService = "s3";

base::Bytes hmac(base::ByteView key, std::string_view text) {
  return base::hmac(base::DigestKind::Sha256, key, base::as_bytes(text));
}

std::string signed_header_names(const Pairs& sorted) {
  std::string names;
  for (const auto& [name, value] : sorted) names += (names.empty() ? "" : ";") + name;
  return names;
}

Pairs sorted_headers(Pairs headers) {
  for (auto& [name, value] : headers) name = base::ascii_lower(name);
  std::sort(headers.begin(), headers.end());
  return headers;
}

}  // namespace

std::string uri_encode(std::string_view text, bool keep_slash) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
        c == '-' || c == '.' || c == '_' || c == '~' || (keep_slash && c == '/')) {
      out.push_back(c);
    } else {
      out += fmt::format("%{:02X}", byte);
    }
  }
  return out;
}

std::string amz_date(const base::DateTime& utc) {
  return fmt::format("{:04}{:02}{:02}T{:02}{:02}{:02}Z", utc.year(), utc.month(), utc.day(), utc.hour(),
                     utc.minute(), utc.second());
}

std::string credential_scope(std::string_view date, std::string_view region) {
  return fmt::format("{}/{}/{}/aws4_request", date.substr(0, 8), region, kService);
}

std::string canonical_request(const SignedRequest& request) {
  Pairs query;
  for (const auto& [name, value] : request.query)
    query.emplace_back(uri_encode(name, false), uri_encode(value, false));
  std::sort(query.begin(), query.end());
  std::string query_text;
  for (const auto& [name, value] : query) query_text += (query_text.empty() ? "" : "&") + name + "=" + value;

  const Pairs headers = sorted_headers(request.headers);
  std::string header_text;
  for (const auto& [name, value] : headers) header_text += name + ":" + std::string(base::trim(value)) + "\n";

  return fmt::format("{}\n{}\n{}\n{}\n{}\n{}", request.method, request.path.empty() ? "/" : request.path,
                     query_text, header_text, signed_header_names(headers), request.payload_hash);
}

std::string string_to_sign(std::string_view amz_date, std::string_view region, std::string_view canonical) {
  return fmt::format("{}\n{}\n{}\n{}", kAlgorithm, amz_date, credential_scope(amz_date, region),
                     base::digest_hex(base::DigestKind::Sha256, base::as_bytes(canonical)));
}

base::Bytes signing_key(std::string_view secret, std::string_view date, std::string_view region) {
  const std::string seed = "AWS4" + std::string(secret);
  base::Bytes key = hmac(base::as_bytes(seed), date.substr(0, 8));
  key = hmac(key, region);
  key = hmac(key, kService);
  return hmac(key, "aws4_request");
}

std::string signature(const Credentials& credentials, std::string_view amz_date, std::string_view region,
                      std::string_view text) {
  return base::hex_lower(hmac(signing_key(credentials.secret_access_key, amz_date, region), text));
}

std::string authorization(const Credentials& credentials, std::string_view amz_date, std::string_view region,
                          const SignedRequest& request) {
  const std::string canonical = canonical_request(request);
  return fmt::format("{} Credential={}/{}, SignedHeaders={}, Signature={}", kAlgorithm,
                     credentials.access_key_id, credential_scope(amz_date, region),
                     signed_header_names(sorted_headers(request.headers)),
                     signature(credentials, amz_date, region, string_to_sign(amz_date, region, canonical)));
}

}  // namespace s3

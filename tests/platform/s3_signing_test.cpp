// Request signing, checked against a signature worked out here step by step from the published
// algorithm: the canonical request written out by hand, its digest, the day's derived key.
#include <gtest/gtest.h>

#include "base/date_time.h"
#include "base/digest.h"
#include "platform/s3/signing.h"
#include "s3_fake.h"

namespace {

std::string hmac_hex(const base::Bytes& key, const std::string& text) {
  return base::hex_lower(base::hmac(base::DigestKind::Sha256, key, base::as_bytes(text)));
}

base::Bytes hmac(const base::Bytes& key, const std::string& text) {
  return base::hmac(base::DigestKind::Sha256, key, base::as_bytes(text));
}

TEST(S3Signing, TheAuthorizationHeaderFollowsThePublishedAlgorithm) {
  const s3::Credentials keys{"AKIDEXAMPLE000000000", "wJalrXUtnFEMI/K7MDENG+bPxRfiCYEXAMPLEKEY"};
  const std::string empty_hash(s3::kEmptyPayloadHash);
  s3::SignedRequest request;
  request.method = "GET";
  request.path = "/example-bucket/photos/" + s3::uri_encode("a b+ü.jpg", false);
  request.query = {{"prefix", "x/y"}, {"list-type", "2"}, {"marker", ""}};  // not in order, one empty
  request.headers = {{"x-amz-date", "20130524T000000Z"},
                     {"Range", "  bytes=0-9 "},
                     {"host", "s3.example.com:9000"},
                     {"x-amz-content-sha256", empty_hash}};
  request.payload_hash = empty_hash;

  const std::string canonical =
      "GET\n"
      "/example-bucket/photos/a%20b%2B%C3%BC.jpg\n"
      "list-type=2&marker=&prefix=x%2Fy\n"
      "host:s3.example.com:9000\n"
      "range:bytes=0-9\n"
      "x-amz-content-sha256:" +
      empty_hash +
      "\n"
      "x-amz-date:20130524T000000Z\n"
      "\n"
      "host;range;x-amz-content-sha256;x-amz-date\n" +
      empty_hash;
  EXPECT_EQ(s3::canonical_request(request), canonical);

  const std::string to_sign =
      "AWS4-HMAC-SHA256\n20130524T000000Z\n20130524/cn-northwest-1/s3/aws4_request\n" +
      base::digest_hex(base::DigestKind::Sha256, base::as_bytes(canonical));
  EXPECT_EQ(s3::string_to_sign("20130524T000000Z", "cn-northwest-1", canonical), to_sign);

  const std::string seed = "AWS4" + keys.secret_access_key;
  base::Bytes key = hmac(base::Bytes(seed.begin(), seed.end()), "20130524");
  key = hmac(hmac(hmac(key, "cn-northwest-1"), "s3"), "aws4_request");
  EXPECT_EQ(s3::signing_key(keys.secret_access_key, "20130524T000000Z", "cn-northwest-1"), key);

  EXPECT_EQ(s3::authorization(keys, "20130524T000000Z", "cn-northwest-1", request),
            "AWS4-HMAC-SHA256 Credential=AKIDEXAMPLE000000000/20130524/cn-northwest-1/s3/aws4_request, "
            "SignedHeaders=host;range;x-amz-content-sha256;x-amz-date, Signature=" +
                hmac_hex(key, to_sign));
}

// The GET Object example of the Signature Version 4 documentation, for the client's signer and for
// the test store's own verifier alike.
TEST(S3Signing, TheDocumentedGetObjectExample) {
  const s3::Credentials keys{"AKIAIOSFODNN7EXAMPLE", "wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY"};
  const std::string empty_hash(s3::kEmptyPayloadHash);
  const std::string canonical =
      "GET\n/test.txt\n\nhost:examplebucket.s3.amazonaws.com\nrange:bytes=0-9\nx-amz-content-sha256:" +
      empty_hash + "\nx-amz-date:20130524T000000Z\n\nhost;range;x-amz-content-sha256;x-amz-date\n" +
      empty_hash;
  const std::string to_sign =
      "AWS4-HMAC-SHA256\n20130524T000000Z\n20130524/us-east-1/s3/aws4_request\n"
      "7344ae5b7ee6c3e7e6b0fe0640412a37625d1fbfff95c48bbb2dc43964946972";
  const std::string signature = "f0e8bdb87c964420e857bd35b5d6ed310bd44f0170aba48dd91039c6036bdb41";

  namespace v = s3_verifier::sigv4;
  EXPECT_EQ(v::canonical_request("GET", "/test.txt",
                                 {{"x-amz-date", "20130524T000000Z"},
                                  {"host", "examplebucket.s3.amazonaws.com"},
                                  {"range", "bytes=0-9"},
                                  {"x-amz-content-sha256", empty_hash}},
                                 empty_hash),
            canonical);
  EXPECT_EQ(v::string_to_sign("20130524T000000Z", "20130524/us-east-1/s3/aws4_request", canonical), to_sign);
  EXPECT_EQ(v::sign(keys.secret_access_key, "20130524", "us-east-1", to_sign), signature);

  s3::SignedRequest request{"GET", "/test.txt", {}, {}, empty_hash};
  request.headers = {{"host", "examplebucket.s3.amazonaws.com"},
                     {"range", "bytes=0-9"},
                     {"x-amz-content-sha256", empty_hash},
                     {"x-amz-date", "20130524T000000Z"}};
  EXPECT_EQ(s3::canonical_request(request), canonical);
  EXPECT_EQ(s3::authorization(keys, "20130524T000000Z", "us-east-1", request),
            "AWS4-HMAC-SHA256 Credential=AKIAIOSFODNN7EXAMPLE/20130524/us-east-1/s3/aws4_request, "
            "SignedHeaders=host;range;x-amz-content-sha256;x-amz-date, Signature=" +
                signature);
}

TEST(S3Signing, TheStoresCanonicalPathAndQuery) {
  namespace v = s3_verifier::sigv4;
  const struct {
    const char* raw;
    const char* canonical;
  } paths[] = {
      {"", "/"},
      {"/", "/"},
      {"/b/a%20b%2Bc", "/b/a%20b%2Bc"},
      {"/b/a%2fb", "/b/a%2Fb"},            // an encoded slash stays inside its segment
      {"/b/x/../y/./z", "/b/x/../y/./z"},  // nothing resolved
      {"/b/(a)!", "/b/%28a%29%21"},
  };
  for (const auto& c : paths) EXPECT_EQ(v::canonical_uri(c.raw), c.canonical) << c.raw;
  EXPECT_EQ(v::canonical_query("prefix=x%2Fy&list-type=2&delete&a=%7e"),
            "a=~&delete=&list-type=2&prefix=x%2Fy");
}

TEST(S3Signing, EncodingAndDates) {
  const struct {
    const char* text;
    bool keep_slash;
    const char* encoded;
  } cases[] = {
      {"AZaz09-._~", false, "AZaz09-._~"},
      {"voices/u1_8.ogg", true, "voices/u1_8.ogg"},
      {"voices/u1_8.ogg", false, "voices%2Fu1_8.ogg"},
      {"a b+c=d&e", false, "a%20b%2Bc%3Dd%26e"},
      {"\xe4\xb8\xad", true, "%E4%B8%AD"},
  };
  for (const auto& c : cases) EXPECT_EQ(s3::uri_encode(c.text, c.keep_slash), c.encoded) << c.text;
  EXPECT_EQ(s3::amz_date(base::DateTime::from_parts(2026, 12, 29, 0, 5, 9, 0, base::DateKind::Utc)),
            "20261229T000509Z");
  EXPECT_EQ(s3::credential_scope("20261229T000509Z", "cn-northwest-1"),
            "20261229/cn-northwest-1/s3/aws4_request");
}

}  // namespace

/*
 * Computes digests and HMACs through OpenSSL and renders them as lower-case hex. The kind is
 * mapped to a method object for plain digests and to a name for HMACs and error messages, so both
 * mappings must agree. Results are written to a buffer of the largest digest size and then cut to
 * the length OpenSSL reports.
 */
#include "base/digest.h"

#include <openssl/evp.h>

#include "base/failure.h"

namespace base {

namespace {

const char* digest_name(DigestKind kind) {
  switch (kind) {
    case DigestKind::Md5:
      return "MD5";
    case DigestKind::Sha1:
      return "SHA1";
    case DigestKind::Sha256:
      return "SHA256";
  }
  // Reached only by a value outside the enumerators; digest_method falls back to the same
  // algorithm.
  return "SHA256";
}

const EVP_MD* digest_method(DigestKind kind) {
  switch (kind) {
    case DigestKind::Md5:
      return EVP_md5();
    case DigestKind::Sha1:
      return EVP_sha1();
    case DigestKind::Sha256:
      return EVP_sha256();
  }
  return EVP_sha256();
}

}  // namespace

Bytes digest(DigestKind kind, ByteView data) {
  Bytes out(EVP_MAX_MD_SIZE);
  unsigned size = 0;
  if (EVP_Digest(data.data(), data.size(), out.data(), &size, digest_method(kind), nullptr) != 1) {
    fail(FailureKind::General, "{} digest failed", digest_name(kind));
  }
  out.resize(size);
  return out;
}

std::string digest_hex(DigestKind kind, ByteView data) { return hex_lower(digest(kind, data)); }

Bytes md5_range(ByteView data, std::size_t offset, std::size_t count) {
  // Testing the offset first keeps the subtraction from wrapping, as offset + count could. An
  // offset equal to the size with a count of 0 passes and hashes no bytes.
  if (offset > data.size() || count > data.size() - offset) {
    fail(FailureKind::IndexOutOfRange, "range {}+{} outside {} bytes", offset, count, data.size());
  }
  return digest(DigestKind::Md5, data.subspan(offset, count));
}

Bytes hmac(DigestKind kind, ByteView key, ByteView data) {
  Bytes out(EVP_MAX_MD_SIZE);
  std::size_t size = 0;
  // A zero-length key is valid for HMAC; OpenSSL wants a non-null pointer for it.
  static const std::uint8_t kEmpty = 0;
  // EVP_Q_mac returns a null pointer on failure, unlike the status code of EVP_Digest.
  if (!EVP_Q_mac(nullptr, "HMAC", nullptr, digest_name(kind), nullptr, key.empty() ? &kEmpty : key.data(),
                 key.size(), data.data(), data.size(), out.data(), out.size(), &size)) {
    fail(FailureKind::General, "HMAC-{} failed", digest_name(kind));
  }
  out.resize(size);
  return out;
}

std::string hmac_hex(DigestKind kind, ByteView key, ByteView data) {
  return hex_lower(hmac(kind, key, data));
}

std::string hex_lower(ByteView bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    // The high half comes first, so byte 175 gives "af".
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

}  // namespace base

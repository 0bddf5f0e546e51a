#pragma once
// Message digests and HMACs.
#include <cstddef>
#include <string>

#include "base/bytes.h"

namespace base {

enum class DigestKind { Md5, Sha1, Sha256 };

Bytes digest(DigestKind kind, ByteView data);
std::string digest_hex(DigestKind kind, ByteView data);  ///< lower-case
/// MD5 of bytes [offset, offset + count); throws IndexOutOfRange when the range leaves the data.
Bytes md5_range(ByteView data, std::size_t offset, std::size_t count);

Bytes hmac(DigestKind kind, ByteView key, ByteView data);
std::string hmac_hex(DigestKind kind, ByteView key, ByteView data);

std::string hex_lower(ByteView bytes);

}  // namespace base

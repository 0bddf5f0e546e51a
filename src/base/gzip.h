#pragma once
// gzip and zlib streams.
#include <cstddef>

#include "base/bytes.h"

namespace base {

/// Levels are -1 (the library's default) or 0..9; others throw Argument.
Bytes gzip_compress(ByteView data, int level = -1);
/// Reads one or more concatenated gzip members. A corrupt or cut stream, or output beyond `max_output`
/// bytes, throws Parse; the limit bounds memory whatever the input claims.
Bytes gzip_decompress(ByteView data, std::size_t max_output);

Bytes zlib_compress(ByteView data, int level = -1);
Bytes zlib_decompress(ByteView data, std::size_t max_output);

}  // namespace base

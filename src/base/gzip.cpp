/*
 * Compresses and decompresses whole buffers in memory with zlib, in gzip or zlib wrapping. The
 * four public functions only choose the wrapper and the name used in messages; compress and
 * decompress do the work, feeding input in pieces and growing the output as needed. Decompression
 * stops with a Parse failure when the output passes the caller's limit or the data is corrupt or
 * incomplete.
 */
#include "base/gzip.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

#include "base/failure.h"

namespace base {

namespace {

// Adding 16 to the window bits makes zlib use the gzip wrapper in place of its own.
constexpr int kGzipBits = 16 + MAX_WBITS;
constexpr int kZlibBits = MAX_WBITS;
// zlib counts in uInt; larger buffers are fed in pieces.
constexpr std::size_t kChunk = std::numeric_limits<uInt>::max() / 2;

Bytes compress(ByteView data, int level, int bits, const char* name) {
  if (level < -1 || level > 9) fail(FailureKind::Argument, "{} level {} outside -1..9", name, level);
  z_stream stream{};
  if (deflateInit2(&stream, level, Z_DEFLATED, bits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    fail(FailureKind::General, "{} compressor failed to start", name);
  }
  // Large enough for the first piece in the worst case; longer input makes the loop double the
  // buffer.
  Bytes out(deflateBound(&stream, static_cast<uLong>(std::min(data.size(), kChunk))) + 64);
  std::size_t fed = 0;
  int result = Z_OK;
  while (result != Z_STREAM_END) {
    if (stream.avail_in == 0 && fed < data.size()) {
      std::size_t piece = std::min(kChunk, data.size() - fed);
      stream.next_in = const_cast<Bytef*>(data.data() + fed);
      stream.avail_in = static_cast<uInt>(piece);
      fed += piece;
    }
    // The write position is worked out anew on each pass, because resize may have moved the
    // buffer.
    std::size_t used = stream.total_out;
    if (out.size() - used < 1024) out.resize(out.size() * 2);
    stream.next_out = out.data() + used;
    stream.avail_out = static_cast<uInt>(std::min(out.size() - used, kChunk));
    // Z_FINISH is passed only once all input has been fed and consumed. From then on neither
    // condition changes, so it is repeated until zlib reports Z_STREAM_END, as zlib requires.
    result = deflate(&stream, fed == data.size() && stream.avail_in == 0 ? Z_FINISH : Z_NO_FLUSH);
    if (result == Z_STREAM_ERROR) {
      deflateEnd(&stream);
      fail(FailureKind::General, "{} compression failed", name);
    }
  }
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

Bytes decompress(ByteView data, std::size_t max_output, int bits, const char* name) {
  z_stream stream{};
  if (inflateInit2(&stream, bits) != Z_OK)
    fail(FailureKind::General, "{} decompressor failed to start", name);
  // Frees zlib's state on every way out, the throws below included.
  struct End {
    z_stream* s;
    ~End() { inflateEnd(s); }
  } end{&stream};
  // One byte past the limit tells "exactly at the limit" from "over it".
  const std::size_t cap = max_output < std::numeric_limits<std::size_t>::max() ? max_output + 1 : max_output;
  // Starts from a guess of four times the input, at least 1024 bytes and never above the cap: 100
  // bytes of input start with 1024.
  Bytes out(std::min<std::size_t>(std::max<std::size_t>(data.size() * 4, 1024), cap));
  std::size_t produced = 0;
  std::size_t consumed = 0;
  while (true) {
    if (stream.avail_in == 0) {
      std::size_t piece = std::min(kChunk, data.size() - consumed);
      stream.next_in = const_cast<Bytef*>(data.data() + consumed);
      stream.avail_in = static_cast<uInt>(piece);
      consumed += piece;
    }
    if (produced == out.size()) {
      if (produced > max_output)
        fail(FailureKind::Parse, "{} data exceeds the {} byte limit", name, max_output);
      out.resize(std::min(out.size() * 2, cap));
    }
    std::size_t room = std::min(out.size() - produced, kChunk);
    stream.next_out = out.data() + produced;
    stream.avail_out = static_cast<uInt>(room);
    int result = inflate(&stream, Z_NO_FLUSH);
    produced += room - stream.avail_out;
    // produced runs on across gzip members, so the limit covers their total and not each one.
    if (produced > max_output)
      fail(FailureKind::Parse, "{} data exceeds the {} byte limit", name, max_output);
    if (result == Z_STREAM_END) {
      bool more = stream.avail_in > 0 || consumed < data.size();
      if (!more) break;
      // gzip allows members one after another; zlib data must end with its stream.
      if (bits != kGzipBits) fail(FailureKind::Parse, "{} data has bytes after its end", name);
      // The reset leaves next_in and avail_in alone, so the next member starts at the first unread
      // byte.
      if (inflateReset(&stream) != Z_OK) fail(FailureKind::Parse, "{} data is corrupt", name);
      continue;
    }
    if (result == Z_NEED_DICT || result == Z_DATA_ERROR || result == Z_MEM_ERROR) {
      fail(FailureKind::Parse, "{} data is corrupt: {}", name, stream.msg ? stream.msg : "bad stream");
    }
    // With all input consumed and output room left, no progress means the stream has not reached
    // its end; empty input lands here too. When the output is full instead, the loop goes round
    // and grows it.
    if (result == Z_BUF_ERROR && stream.avail_in == 0 && consumed == data.size() && stream.avail_out > 0) {
      fail(FailureKind::Parse, "{} data is cut short", name);
    }
  }
  out.resize(produced);
  return out;
}

}  // namespace

Bytes gzip_compress(ByteView data, int level) { return compress(data, level, kGzipBits, "gzip"); }
Bytes gzip_decompress(ByteView data, std::size_t max_output) {
  return decompress(data, max_output, kGzipBits, "gzip");
}
Bytes zlib_compress(ByteView data, int level) { return compress(data, level, kZlibBits, "zlib"); }
Bytes zlib_decompress(ByteView data, std::size_t max_output) {
  return decompress(data, max_output, kZlibBits, "zlib");
}

}  // namespace base

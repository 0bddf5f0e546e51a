/*
 * Builds a PNG file in memory from computed pixels. The rows are laid out raw, compressed as one
 * zlib stream and wrapped in the chunks a reader expects: header, data, end. The checksum and
 * big-endian helpers serve the chunk writer, and the same size and seed give the same pixels.
 */
#include "png_picture.h"

#include <array>
#include <string_view>

#include "base/gzip.h"

namespace bench {

namespace {

uint32_t crc32(base::ByteView bytes, uint32_t crc = 0) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  // Inverted on the way in and out, so a crc returned earlier can be passed back to continue over
  // more bytes.
  crc = ~crc;
  for (const uint8_t b : bytes) crc = table[(crc ^ b) & 0xff] ^ (crc >> 8);
  return ~crc;
}

void put32(base::Bytes& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void chunk(base::Bytes& out, std::string_view type, const base::Bytes& data) {
  put32(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  // The checksum covers the type and the data but not the length, so it starts after the length.
  put32(out, crc32(base::ByteView(out.data() + start, out.size() - start)));
}

}  // namespace

base::Bytes png_picture(int32_t size, uint32_t seed) {
  const auto side = static_cast<size_t>(size);
  base::Bytes rows;
  // Each row is a filter byte and four bytes a pixel: 1025 bytes at size 256.
  rows.reserve(side * (side * 4 + 1));
  // The 1 keeps seed 0 from starting the shifts at zero, where they would stay.
  uint32_t noise = seed * 2654435761u + 1;
  for (size_t y = 0; y < side; ++y) {
    rows.push_back(0);  // no filter
    for (size_t x = 0; x < side; ++x) {
      noise ^= noise << 13;
      noise ^= noise >> 17;
      noise ^= noise << 5;
      rows.push_back(static_cast<uint8_t>(x * 255 / side + (noise & 3)));
      rows.push_back(static_cast<uint8_t>(y * 255 / side));
      rows.push_back(static_cast<uint8_t>((x + y + seed) & 0xff));
      rows.push_back(255);
    }
  }
  base::Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  base::Bytes header;
  put32(header, static_cast<uint32_t>(size));
  put32(header, static_cast<uint32_t>(size));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, deflate, no filter choice, no interlace
  chunk(png, "IHDR", header);
  chunk(png, "IDAT", base::zlib_compress(base::ByteView(rows), 6));
  chunk(png, "IEND", {});
  return png;
}

}  // namespace bench

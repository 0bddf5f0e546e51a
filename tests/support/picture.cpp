/*
 * Writes a one-colour PNG by hand: signature, header chunk, one zlib-compressed data chunk and end
 * chunk.
 */
#include "support/picture.h"

#include <zlib.h>

#include <vector>

namespace test_support {

namespace {

void put32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xff));
}

// The length counts the data alone, while the CRC covers the type and the data but not the length.
void chunk(std::string& out, const char* type, const std::string& data) {
  put32(out, static_cast<uint32_t>(data.size()));
  const std::string body = std::string(type, 4) + data;
  out += body;
  put32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}

}  // namespace

std::string png(int width, int height, uint32_t rgba) {
  std::string header;
  put32(header, static_cast<uint32_t>(width));
  put32(header, static_cast<uint32_t>(height));
  header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, no interlace
  std::string rows;
  for (int y = 0; y < height; ++y) {
    // Each row starts with its filter byte, so a 2 by 2 picture is 2 * (1 + 8) = 18 bytes before
    // compression.
    rows.push_back('\0');  // no filter
    // The highest byte is red: 0xff0000ff gives ff 00 00 ff, opaque red.
    for (int x = 0; x < width; ++x) put32(rows, rgba);
  }
  // compressBound is the worst case, so one call is enough; size then shrinks to the bytes really
  // used.
  std::vector<Bytef> packed(compressBound(rows.size()));
  uLongf size = packed.size();
  compress(packed.data(), &size, reinterpret_cast<const Bytef*>(rows.data()), rows.size());
  std::string out("\x89PNG\r\n\x1a\n", 8);
  chunk(out, "IHDR", header);
  chunk(out, "IDAT", std::string(reinterpret_cast<const char*>(packed.data()), size));
  chunk(out, "IEND", "");
  return out;
}

}  // namespace test_support

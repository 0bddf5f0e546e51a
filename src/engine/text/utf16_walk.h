#pragma once
// Walks UTF-8 text by code point, counting UTF-16 units as scripts do. A bad byte reads as U+FFFD.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

/// Calls fn(code_point, utf16_index, byte_offset, byte_length) for each code point.
template <class F>
void walk_utf16(std::string_view text, F&& fn) {
  size_t units = 0;
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<uint8_t>(text[i]);
    char32_t c = 0xFFFD;
    size_t length = 1;
    auto cont = [&](size_t k) {
      return i + k < text.size() && (static_cast<uint8_t>(text[i + k]) & 0xC0) == 0x80;
    };
    auto at = [&](size_t k) { return static_cast<char32_t>(static_cast<uint8_t>(text[i + k]) & 0x3F); };
    if (b < 0x80) {
      c = b;
    } else if (b >= 0xC2 && b < 0xE0 && cont(1)) {
      c = (char32_t{b} & 0x1F) << 6 | at(1);
      length = 2;
    } else if (b >= 0xE0 && b < 0xF0 && cont(1) && cont(2)) {
      const char32_t v = (char32_t{b} & 0x0F) << 12 | at(1) << 6 | at(2);
      if (v >= 0x800 && (v < 0xD800 || v > 0xDFFF)) {
        c = v;
        length = 3;
      }
    } else if (b >= 0xF0 && b < 0xF5 && cont(1) && cont(2) && cont(3)) {
      const char32_t v = (char32_t{b} & 0x07) << 18 | at(1) << 12 | at(2) << 6 | at(3);
      if (v >= 0x10000 && v <= 0x10FFFF) {
        c = v;
        length = 4;
      }
    }
    fn(c, units, i, length);
    units += c >= 0x10000 ? 2 : 1;
    i += length;
  }
}

}  // namespace engine

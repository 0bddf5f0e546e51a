/*
 * Reads UTF-8 markup by byte position. decode_at turns bytes into code points for the white space
 * and digit scanners, which return the position where their run ends, or the start if there is
 * none. The word searches compare bytes and fold ASCII letters only.
 */
#include "ui/widgets/markup_scan.h"

#include "base/regex.h"
#include "base/text.h"

namespace VUSK::UI::markup {

// The caller must keep i below text.size(), as the first byte is read unchecked.
char32_t decode_at(std::string_view text, size_t i, size_t& length) {
  const auto b = static_cast<uint8_t>(text[i]);
  length = 1;
  if (b < 0x80) return b;
  const auto cont = [&](size_t k) {
    return i + k < text.size() && (static_cast<uint8_t>(text[i + k]) & 0xC0) == 0x80;
  };
  const auto at = [&](size_t k) { return static_cast<char32_t>(static_cast<uint8_t>(text[i + k]) & 0x3F); };
  // Lead bytes 0xC0 and 0xC1 could only begin overlong forms, so they are refused. Bytes C3 A9
  // give 0x03 << 6 | 0x29 = 0xE9.
  if (b >= 0xC2 && b < 0xE0 && cont(1)) {
    length = 2;
    return (char32_t{b} & 0x1F) << 6 | at(1);
  }
  if (b >= 0xE0 && b < 0xF0 && cont(1) && cont(2)) {
    const char32_t v = (char32_t{b} & 0x0F) << 12 | at(1) << 6 | at(2);
    // Refuses overlong three-byte forms and the surrogate range, which then read as U+FFFD of
    // length 1.
    if (v >= 0x800 && (v < 0xD800 || v > 0xDFFF)) {
      length = 3;
      return v;
    }
  } else if (b >= 0xF0 && b < 0xF5 && cont(1) && cont(2) && cont(3)) {
    const char32_t v = (char32_t{b} & 0x07) << 18 | at(1) << 12 | at(2) << 6 | at(3);
    if (v >= 0x10000 && v <= 0x10FFFF) {
      length = 4;
      return v;
    }
  }
  return 0xFFFD;
}

bool is_space(char32_t c) {
  if (c == ' ' || (c >= '\t' && c <= '\r')) return true;
  if (c < 0x85) return false;
  return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
         c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

size_t skip_spaces(std::string_view text, size_t i) {
  while (i < text.size()) {
    size_t length = 0;
    if (!is_space(decode_at(text, i, length))) break;
    i += length;
  }
  return i;
}

size_t skip_digits(std::string_view text, size_t i) {
  while (i < text.size()) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      ++i;
      continue;
    }
    if (static_cast<uint8_t>(c) < 0x80) break;
    size_t length = 0;
    if (!base::is_decimal_digit(decode_at(text, i, length))) break;
    i += length;
  }
  return i;
}

bool at_ignore_case(std::string_view text, size_t i, std::string_view word) {
  // The first test keeps the unsigned subtraction from wrapping when i lies past the end.
  if (i > text.size() || text.size() - i < word.size()) return false;
  for (size_t k = 0; k < word.size(); ++k)
    if (base::ascii_lower(text[i + k]) != base::ascii_lower(word[k])) return false;
  return true;
}

size_t find_ignore_case(std::string_view text, std::string_view word, size_t from) {
  // An empty word matches at the start position itself, provided that is not past the end.
  if (word.empty()) return from <= text.size() ? from : std::string_view::npos;
  const char first = base::ascii_lower(word[0]);
  for (size_t i = from; i + word.size() <= text.size(); ++i)
    if (base::ascii_lower(text[i]) == first && at_ignore_case(text, i, word)) return i;
  return std::string_view::npos;
}

}  // namespace VUSK::UI::markup

/*
 * Converts bytes to padded Base64 text and back. Both directions rest on kAlphabet: encoding
 * indexes it directly, and decoding uses the reverse table computed from it at compile time. Text
 * that cannot be decoded ends in a Parse failure, and empty input gives empty output.
 */
#include "base/base64.h"

#include <array>

#include "base/failure.h"

namespace base {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Characters outside the alphabet map to -1. That includes "=", so padding before the end is
// refused as a bad character.
constexpr std::array<std::int8_t, 256> make_values() {
  std::array<std::int8_t, 256> values{};
  for (auto& v : values) v = -1;
  for (int i = 0; i < 64; ++i) values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
  return values;
}

constexpr auto kValues = make_values();

}  // namespace

std::string base64_encode(ByteView bytes) {
  std::string out;
  // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // Three bytes form 24 bits, cut into four 6-bit indexes: "Man" gives 19, 22, 5 and 46, so
    // "TWFu".
    std::uint32_t n = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
    for (int shift : {18, 12, 6, 0}) out += kAlphabet[(n >> shift) & 63];
  }
  std::size_t rest = bytes.size() - i;
  // One left-over byte gives two characters and two "=", as "M" gives "TQ=="; two bytes give three
  // and one.
  if (rest > 0) {
    std::uint32_t n = bytes[i] << 16 | (rest == 2 ? bytes[i + 1] << 8 : 0);
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

Bytes base64_decode(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  // Blanks and line breaks go before the length check, so wrapped text decodes. Positions in error
  // messages count without them.
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    clean += c;
  }
  if (clean.size() % 4 != 0)
    fail(FailureKind::Parse, "Base64 length {} is not a multiple of 4", clean.size());
  // Counts at most two; a third "=" stays among the data and fails there.
  std::size_t padding = 0;
  while (padding < 2 && padding < clean.size() && clean[clean.size() - 1 - padding] == '=') ++padding;
  Bytes out;
  out.reserve(clean.size() / 4 * 3);
  std::uint32_t n = 0;
  std::size_t data_chars = clean.size() - padding;
  for (std::size_t i = 0; i < data_chars; ++i) {
    std::int8_t value = kValues[static_cast<unsigned char>(clean[i])];
    if (value < 0) fail(FailureKind::Parse, "Base64 has '{}' at {}", clean[i], i);
    n = n << 6 | static_cast<std::uint32_t>(value);
    if (i % 4 == 3) {
      out.push_back(static_cast<std::uint8_t>(n >> 16));
      out.push_back(static_cast<std::uint8_t>(n >> 8));
      out.push_back(static_cast<std::uint8_t>(n));
      n = 0;
    }
  }
  // Three last characters hold 18 bits, of which the low 2 are filler; two hold 12 bits with 4 of
  // filler. For "TQ==" n is 19 * 64 + 16 = 1232, and shifting by 4 gives 77, the "M".
  if (padding == 1) {
    out.push_back(static_cast<std::uint8_t>(n >> 10));
    out.push_back(static_cast<std::uint8_t>(n >> 2));
  } else if (padding == 2) {
    out.push_back(static_cast<std::uint8_t>(n >> 4));
  }
  return out;
}

}  // namespace base

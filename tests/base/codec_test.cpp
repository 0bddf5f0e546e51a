/*
 * Tests digests, HMAC, Base64 and the gzip and zlib formats against fixed vectors and by round
 * trips. Bad input goes through expect_kind, which demands a base::Failure of one given kind,
 * while hex_bytes turns expected values written as hex into bytes. The tests share no state, and
 * the random input has a fixed seed, so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <random>

#include "base/base64.h"
#include "base/digest.h"
#include "base/failure.h"
#include "base/gzip.h"

namespace {

using base::as_bytes;
using base::DigestKind;

// Reads two digits at a time, so "1f8b" gives 0x1F, 0x8B. An odd last digit is dropped: "abc"
// gives the single byte 0xAB.
base::Bytes hex_bytes(std::string_view hex) {
  base::Bytes out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return out;
}

// Only base::Failure is caught here; another exception type escapes to the test framework, which
// fails the test.
void expect_kind(base::FailureKind kind, const auto& action) {
  try {
    action();
    ADD_FAILURE() << "no failure";
  } catch (const base::Failure& failure) {
    EXPECT_EQ(failure.kind(), kind) << failure.what();
  }
}

TEST(Digest, KnownVectors) {
  struct Case {
    DigestKind kind;
    const char* data;
    const char* hex;
  };
  const Case cases[] = {
      {DigestKind::Md5, "", "d41d8cd98f00b204e9800998ecf8427e"},
      {DigestKind::Md5, "abc", "900150983cd24fb0d6963f7d28e17f72"},
      {DigestKind::Sha1, "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {DigestKind::Sha1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {DigestKind::Sha256, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(base::digest_hex(c.kind, as_bytes(c.data)), c.hex) << c.hex;
    EXPECT_EQ(base::digest(c.kind, as_bytes(c.data)), hex_bytes(c.hex));
  }
  const char* fox = "The quick brown fox jumps over the lazy dog";
  EXPECT_EQ(base::hmac_hex(DigestKind::Sha1, as_bytes("key"), as_bytes(fox)),
            "de7c9b85b8b78aa6bc8a7a36f70a90701c9db4d9");
  EXPECT_EQ(base::hmac_hex(DigestKind::Sha256, as_bytes("key"), as_bytes(fox)),
            "f7bc83f430538424b13298e6aa6fb143ef4d59a14946175997479dbc2d1a3cd8");
  EXPECT_EQ(base::hmac_hex(DigestKind::Sha256, {}, {}),
            "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad");
  // The range is an offset and a length: 2 and 3 pick "abc" out of "xxabcyy".
  EXPECT_EQ(base::md5_range(as_bytes("xxabcyy"), 2, 3), hex_bytes("900150983cd24fb0d6963f7d28e17f72"));
  // An offset equal to the size is valid with length 0, as the range ends exactly at the end.
  EXPECT_EQ(base::hex_lower(base::md5_range(as_bytes("abc"), 3, 0)), "d41d8cd98f00b204e9800998ecf8427e");
  // 2 + 2 = 4 runs past the 3 bytes. The next case starts past the end, which fails even though
  // its length is 0.
  expect_kind(base::FailureKind::IndexOutOfRange, [] { base::md5_range(as_bytes("abc"), 2, 2); });
  expect_kind(base::FailureKind::IndexOutOfRange, [] { base::md5_range(as_bytes("abc"), 4, 0); });
}

TEST(Base64, StandardVectorsAndBadInput) {
  const std::pair<const char*, const char*> cases[] = {{"", ""},
                                                       {"f", "Zg=="},
                                                       {"fo", "Zm8="},
                                                       {"foo", "Zm9v"},
                                                       {"foob", "Zm9vYg=="},
                                                       {"fooba", "Zm9vYmE="},
                                                       {"foobar", "Zm9vYmFy"}};
  for (auto [plain, encoded] : cases) {
    EXPECT_EQ(base::base64_encode(as_bytes(plain)), encoded);
    EXPECT_EQ(base::as_text(base::base64_decode(encoded)), plain);
  }
  // Covers the 256 byte values, and as 256 = 85 * 3 + 1 the last group also needs padding.
  base::Bytes all(256);
  for (int i = 0; i < 256; ++i) all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  EXPECT_EQ(base::base64_decode(base::base64_encode(all)), all);
  // Spaces and line breaks are skipped by the decoder, both around the text and inside it.
  EXPECT_EQ(base::as_text(base::base64_decode(" Zm9v\r\nYmFy ")), "foobar");
  // In order: a missing last character, padding inside a group, a character outside the alphabet,
  // padding alone, one character before padding, the URL alphabet's "-" and "_", and leading
  // padding.
  for (const char* bad : {"Zm9", "Zm=v", "Zm9v!A==", "====", "Z===", "Zm9v-_==", "=Zm9"}) {
    expect_kind(base::FailureKind::Parse, [&] { base::base64_decode(bad); });
  }
}

TEST(Gzip, RoundTripsBothFormats) {
  std::mt19937 random(7);
  base::Bytes noise(70'000);
  for (auto& b : noise) b = static_cast<std::uint8_t>(random());
  base::Bytes pattern(300'000);
  for (std::size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<std::uint8_t>("abcab"[i % 5]);
  // The inputs range from empty and one byte to noise that hardly compresses and a pattern
  // repeating after 5 bytes that compresses well.
  const base::Bytes inputs[] = {{}, {42}, noise, pattern};
  for (const auto& input : inputs) {
    for (int level : {-1, 0, 1, 9}) {
      base::Bytes gz = base::gzip_compress(input, level);
      ASSERT_GE(gz.size(), 2u);
      EXPECT_EQ(gz[0], 0x1F);
      EXPECT_EQ(gz[1], 0x8B);
      // The second argument limits the output size and is inclusive: the exact size must pass,
      // which for the empty input is a limit of 0.
      EXPECT_EQ(base::gzip_decompress(gz, input.size()), input);
      base::Bytes z = base::zlib_compress(input, level);
      // Only the first header byte is compared, since the second one varies with the level.
      EXPECT_EQ(z[0], 0x78);
      EXPECT_EQ(base::zlib_decompress(z, input.size()), input);
    }
  }
  // Ready-made bytes test the decoder apart from this encoder; a round trip alone would miss an
  // error that both share.
  EXPECT_EQ(base::as_text(base::zlib_decompress(hex_bytes("789ccb48cdc9c90700062c0215"), 100)), "hello");
  base::Bytes two = base::gzip_compress(as_bytes("ab"));
  base::Bytes more = base::gzip_compress(as_bytes("cd"));
  // Two gzip members in a row decode to their joined contents, "ab" and "cd" to "abcd".
  two.insert(two.end(), more.begin(), more.end());
  EXPECT_EQ(base::as_text(base::gzip_decompress(two, 100)), "abcd");
  expect_kind(base::FailureKind::Argument, [] { base::gzip_compress(as_bytes("x"), 10); });
}

TEST(Gzip, DamagedStreamsAndBombsFail) {
  base::Bytes text(50'000);
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<std::uint8_t>(i % 251);
  base::Bytes gz = base::gzip_compress(text);
  base::Bytes z = base::zlib_compress(text);
  // Takes a copy, so the good stream stays usable. The middle of a stream this long lies in the
  // compressed data, well past the header.
  auto flipped = [](base::Bytes bytes) {
    bytes[bytes.size() / 2] ^= 0x55;
    return bytes;
  };
  // Five bytes cut into the 8-byte gzip trailer, but remove the whole 4-byte zlib checksum and one
  // byte before it.
  auto cut = [](base::Bytes bytes) {
    bytes.resize(bytes.size() - 5);
    return bytes;
  };
  // The last entry is a valid zlib stream: the gzip reader must refuse the other format, not
  // detect it. The zlib list below does the reverse with gz.
  const base::Bytes bad_gzip[] = {flipped(gz), cut(gz), {}, {1, 2, 3, 4, 5, 6, 7, 8}, z};
  for (const auto& bad : bad_gzip) {
    expect_kind(base::FailureKind::Parse, [&] { base::gzip_decompress(bad, 1 << 20); });
  }
  // A zlib stream must end where its data ends; one extra byte is a failure.
  base::Bytes trailing = z;
  trailing.push_back(0);
  const base::Bytes bad_zlib[] = {flipped(z), cut(z), {}, gz, trailing};
  for (const auto& bad : bad_zlib) {
    expect_kind(base::FailureKind::Parse, [&] { base::zlib_decompress(bad, 1 << 20); });
  }
  // 20 MiB of zeros shrink to under 100,000 bytes, so the input size says nothing about the
  // output. The limit must stop decoding at 1 MiB and at one byte too few, and let the exact size
  // through.
  base::Bytes zeros(20 << 20, 0);
  base::Bytes bomb = base::gzip_compress(zeros, 9);
  EXPECT_LT(bomb.size(), 100'000u);
  expect_kind(base::FailureKind::Parse, [&] { base::gzip_decompress(bomb, 1 << 20); });
  expect_kind(base::FailureKind::Parse, [&] { base::gzip_decompress(bomb, zeros.size() - 1); });
  EXPECT_EQ(base::gzip_decompress(bomb, zeros.size()).size(), zeros.size());
}

}  // namespace

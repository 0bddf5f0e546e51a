#pragma once
// The design-data file's text scrambling, shared by the client's readers and the tool that writes
// the file. It hides texts from a casual look; it protects nothing, so it is a plain constant.
#include <array>
#include <cstdint>
#include <span>

namespace design_data {

inline constexpr std::array<std::uint8_t, 16> kKey = {0x5a, 0x13, 0xc7, 0x2e, 0x91, 0x48, 0xb6, 0x0d,
                                                      0xe3, 0x7f, 0x24, 0x9c, 0x61, 0xd8, 0x3a, 0xf5};

/// Scrambles or unscrambles in place: the byte at absolute file position q is combined with key byte
/// q mod 16. `position` is the file position of bytes[0].
inline void scramble(std::span<std::uint8_t> bytes, std::int64_t position) {
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] ^= kKey[static_cast<std::size_t>((position + static_cast<std::int64_t>(i)) % 16)];
}

}  // namespace design_data

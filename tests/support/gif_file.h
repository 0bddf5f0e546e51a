#pragma once
// GIF files written with giflib's own encoder, for the decoder's tests and benchmark.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/bytes.h"

namespace test_support {

using GifColour = std::array<uint8_t, 3>;

struct GifFrameSpec {
  int32_t left = 0, top = 0, width = 0, height = 0;
  std::vector<uint8_t> indexes;  ///< width x height colour indexes, top row first
  int32_t delay = 0;             ///< hundredths of a second
  int32_t disposal = 0;          ///< 0 unspecified, 1 keep, 2 background, 3 previous
  int32_t transparent = -1;
  std::vector<GifColour> palette;  ///< a local colour table; empty uses the global one
  bool interlaced = false;
};

struct GifSpec {
  int32_t width = 0, height = 0;
  std::vector<GifColour> palette;  ///< the global colour table; may be empty
  std::optional<int32_t> loops;    ///< the looping block's count; none writes no block
  std::vector<GifFrameSpec> frames;
};

/// The file's bytes. Colour tables are padded to a power of two with black.
base::Bytes write_gif(const GifSpec& spec);

/// A frame of one colour index over the given rectangle.
GifFrameSpec gif_fill(int32_t left, int32_t top, int32_t width, int32_t height, uint8_t index);

}  // namespace test_support

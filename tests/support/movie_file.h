#pragma once
// MP4 movies made at test time with the encoders of libavcodec: a run of solid colours, each for
// a second (or as set), over a sine tone, so that pictures and sound can be checked as they play.
#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace test_support {

struct Movie {
  int width = 160, height = 96;
  int fps = 30;
  std::vector<std::array<uint8_t, 3>> colours = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  double seconds_per_colour = 1;
  double tone_hz = 440;  ///< 0: no sound track
  float amplitude = 0.5f;
};

/// MPEG-4 pictures and AAC sound in an MP4 file; false when it cannot be written.
bool write_movie(const std::filesystem::path& path, const Movie& movie = {});

}  // namespace test_support

#pragma once
// Sound and movie files for content written by tests: real headers, silent or empty payloads.
#include <cstdint>
#include <string>

namespace test_support {

/// A RIFF WAVE of 16-bit PCM silence.
std::string wav(int channels, int rate, int samples);
/// Two Ogg pages: the Vorbis identification header, and a last page whose granule position is
/// `samples`.
std::string ogg_vorbis(int channels, int rate, int64_t samples);
/// An MP4 holding a movie header (time scale, duration) and one video track of `frames` samples.
std::string mp4(int width, int height, uint32_t timescale, uint32_t duration, uint32_t frames);

}  // namespace test_support

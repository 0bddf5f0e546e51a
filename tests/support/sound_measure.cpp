/*
 * Turns interleaved stereo samples into a level, a pitch or the strength of one tone, so a test
 * can compare sound by number. The three measures index frames[2 * i + channel] directly, so the
 * caller keeps `to` within the buffer's frame count; an empty range gives 0.
 */
#include "support/sound_measure.h"

#include <sndfile.h>

#include <numbers>

namespace test_support {

double rms(const std::vector<float>& frames, size_t from, size_t to, int channel) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double(frames[2 * i + channel]) * frames[2 * i + channel];
  return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

double frequency(const std::vector<float>& frames, size_t from, size_t to, int channel) {
  long first = -1, last = -1, crossings = 0;
  for (size_t i = from + 1; i < to; ++i) {
    if (frames[2 * (i - 1) + channel] < 0 && frames[2 * i + channel] >= 0) {
      if (first < 0) first = long(i);
      last = long(i);
      ++crossings;
    }
  }
  // n crossings span n - 1 periods: crossings at frames 100, 580 and 1060 give 2 * 48000 / 960 =
  // 100 Hz.
  return crossings > 1 ? (crossings - 1) * 48000.0 / double(last - first) : 0;
}

double amplitude_at(const std::vector<float>& frames, size_t from, size_t to, double hz, int channel) {
  const double w = 2 * std::numbers::pi * hz / 48000, k = 2 * std::cos(w);
  double s1 = 0, s2 = 0;
  for (size_t i = from; i < to; ++i) {
    const double s = frames[2 * i + channel] + k * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  const double power = s1 * s1 + s2 * s2 - k * s1 * s2;
  // A sine of amplitude A over N frames has a magnitude near A * N / 2, hence the factor 2 / N.
  return to > from ? 2 * std::sqrt(std::max(power, 0.0)) / double(to - from) : 0;
}

std::vector<float> read_sound_file(const std::string& path, int* rate) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) return {};
  std::vector<float> frames(size_t(info.frames) * info.channels);
  sf_readf_float(file, frames.data(), info.frames);
  sf_close(file);
  if (rate) *rate = info.samplerate;
  // Mono is copied to both sides; beyond two channels, the first alone is kept.
  if (info.channels == 2) return frames;
  std::vector<float> stereo(size_t(info.frames) * 2);
  for (size_t i = 0; i < size_t(info.frames); ++i)
    stereo[2 * i] = stereo[2 * i + 1] = frames[i * info.channels];
  return stereo;
}

}  // namespace test_support

#pragma once
// Measures what the mixer put out: interleaved stereo at 48 kHz.
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace test_support {

/// One channel's root mean square over frames [from, to).
double rms(const std::vector<float>& frames, size_t from, size_t to, int channel = 0);
/// The frequency of one channel over frames [from, to), from its rising zero crossings.
double frequency(const std::vector<float>& frames, size_t from, size_t to, int channel = 0);
/// The energy at `hz` of one channel over frames [from, to) (Goertzel), as an amplitude.
double amplitude_at(const std::vector<float>& frames, size_t from, size_t to, double hz, int channel = 0);
/// A WAV file's frames as stereo floats, with its rate; empty when it cannot be read.
std::vector<float> read_sound_file(const std::string& path, int* rate = nullptr);
inline double decibels(double ratio) { return 20 * std::log10(ratio); }

}  // namespace test_support

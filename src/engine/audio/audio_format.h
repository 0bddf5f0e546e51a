#pragma once
// The one format the mixer works in: 48 kHz, two interleaved float channels.

namespace engine::audio_format {

constexpr int kRate = 48000;
constexpr int kChannels = 2;
constexpr int kFrameBytes = kChannels * static_cast<int>(sizeof(float));

/// A linear volume as decibels: 1 is 0 dB, 0.0001 and below -80 dB, above 1 still 0 dB.
float to_decibels(float volume);
/// Decibels as a linear gain; -80 dB and below are silence.
float to_gain(float decibels);

}  // namespace engine::audio_format

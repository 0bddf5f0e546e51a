#pragma once
// Sound and movie files for content written by tests: silent WAVs, tones, and movies with real
// headers and empty payloads.
#include <cstdint>
#include <string>

namespace test_support {

/// A RIFF WAVE of 16-bit PCM silence.
std::string wav(int channels, int rate, int samples);
/// An Ogg Vorbis file of a quiet 440 Hz tone, `samples` long.
std::string ogg_vorbis(int channels, int rate, int64_t samples);

enum class ToneFile { Wav, Vorbis, Opus };
/// A sine tone of `amplitude` on every channel, as a file of 32-bit float WAV, Ogg Vorbis or Ogg Opus.
std::string tone(int channels, int rate, double hz, double seconds, float amplitude,
                 ToneFile kind = ToneFile::Wav);
/// An MP4 holding a movie header (time scale, duration) and one video track of `frames` samples.
std::string mp4(int width, int height, uint32_t timescale, uint32_t duration, uint32_t frames);

}  // namespace test_support

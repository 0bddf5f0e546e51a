#pragma once
// The player's voice: mono floats at the mixer's rate, from the sound device's capture, or from a
// sound file read as if it were captured, in step with the mixer's clock (on the frame clock a frame
// of 33 ms yields 33 ms of samples, so runs repeat).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/audio_format.h"

namespace engine {

class Microphone {
 public:
  static constexpr int kRate = audio_format::kRate;

  /// The default capture device through SDL. Throws base::Failure (NotFound) where none opens;
  /// SDL's silent driver counts as none.
  static std::unique_ptr<Microphone> open_device();
  /// `path` from its first sample on, from the mixer's present frame; past its end, silence.
  /// Throws base::Failure (IO) for a file that does not open as sound.
  static std::unique_ptr<Microphone> open_file(const std::string& path);

  virtual ~Microphone() = default;
  /// Frames captured since it opened; any thread.
  virtual int64_t captured() const = 0;
  /// Takes up to `frames` of the captured frames not yet taken, oldest first, and gives their count.
  /// One reader at a time, on any thread.
  virtual int read(float* out, int frames) = 0;
};

}  // namespace engine

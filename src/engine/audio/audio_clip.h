#pragma once
// A sound asset: decoded once on a loader thread into the mixer's own format (48 kHz stereo float),
// or, past kWholeSeconds, kept as its file's bytes and decoded while it plays.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "reflect/object.h"

namespace engine {

/// Decodes and resamples a streamed clip a slice at a time; main thread only.
class ClipStream {
 public:
  virtual ~ClipStream() = default;
  /// Up to `frames` frames of 48 kHz stereo into `out`; fewer only at the end of the clip.
  virtual int read(float* out, int frames) = 0;
  /// Back to the first frame.
  virtual void rewind() = 0;
};

class AudioClip : public reflect::Object {
 public:
  /// Clips up to this long are decoded whole; longer ones stream.
  static constexpr double kWholeSeconds = 10;

  /// Decodes a WAV, Ogg Vorbis or Ogg Opus file; none for anything else or a file that does not decode.
  static reflect::Ref<AudioClip> parse(base::ByteView bytes, std::string name);
  /// A clip of 48 kHz stereo frames made in code.
  static reflect::Ref<AudioClip> from_frames(std::vector<float> frames, std::string name);

  std::string name;
  std::string format;     ///< "wav", "ogg" (Vorbis) or "opus"
  int32_t channels = 0;   ///< of the file
  int32_t frequency = 0;  ///< of the file: samples per second and channel
  int64_t samples = 0;    ///< per channel, as decoded
  /// Seconds.
  float length() const { return frequency > 0 ? static_cast<float>(samples) / frequency : 0.f; }
  bool streamed() const { return bytes_ != nullptr; }

  /// A whole clip's 48 kHz stereo frames, interleaved; empty for a streamed one.
  const std::vector<float>& frames() const { return frames_; }
  /// A streamed clip's decoder, or null for a whole one.
  std::unique_ptr<ClipStream> open_stream() const;

 private:
  std::vector<float> frames_;
  std::shared_ptr<const base::Bytes> bytes_;
};

}  // namespace engine

#pragma once
// Writes mixed frames to a WAV file of 32-bit floats, 48 kHz stereo, as they come.
#include <string>

namespace engine {

class AudioFileWriter {
 public:
  /// Check ok() for whether the file opened.
  explicit AudioFileWriter(const std::string& path);
  ~AudioFileWriter();
  AudioFileWriter(const AudioFileWriter&) = delete;

  bool ok() const { return file_ != nullptr; }
  void write(const float* frames, int count);
  /// Closes the file; false when any write failed.
  bool finish();

 private:
  void* file_ = nullptr;
  bool failed_ = false;
};

}  // namespace engine

#pragma once
// A sound asset as far as its header tells: format, channels, rate and length. Nothing plays it.
#include <cstdint>
#include <string>

#include "base/bytes.h"
#include "reflect/object.h"

namespace engine {

class AudioClip : public reflect::Object {
 public:
  /// Reads a RIFF WAVE or an Ogg Vorbis header; none for anything else or a header cut short.
  static reflect::Ref<AudioClip> parse(base::ByteView bytes, std::string name);

  std::string name;
  std::string format;  ///< "wav" or "ogg"
  int32_t channels = 0;
  int32_t frequency = 0;  ///< samples per second and channel
  int64_t samples = 0;    ///< per channel
  /// Seconds.
  float length() const { return frequency > 0 ? static_cast<float>(samples) / frequency : 0.f; }
};

}  // namespace engine

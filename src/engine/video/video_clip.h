#pragma once
// A video asset as far as its container tells: length, picture size and frame count. Nothing plays it.
#include <cstdint>
#include <string>

#include "base/bytes.h"
#include "reflect/object.h"

namespace engine {

class VideoClip : public reflect::Object {
 public:
  /// Reads an MP4 (ISO media) movie header and its first video track; none for anything else.
  static reflect::Ref<VideoClip> parse(base::ByteView bytes, std::string name);

  std::string name;
  double length = 0;  ///< seconds
  int32_t width = 0;
  int32_t height = 0;
  int64_t frameCount = 0;
  double frameRate() const { return length > 0 ? static_cast<double>(frameCount) / length : 0; }
};

}  // namespace engine

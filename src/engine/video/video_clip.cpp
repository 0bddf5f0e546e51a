#include "engine/video/video_clip.h"

#include <cstring>
#include <functional>
#include <string_view>

#include "reflect/builder.h"

namespace engine {

namespace {

uint64_t big(base::ByteView bytes, size_t at, size_t width) {
  uint64_t value = 0;
  for (size_t i = 0; i < width; ++i) value = (value << 8) | bytes[at + i];
  return value;
}

struct Box {
  std::string_view type;
  base::ByteView body;
};

/// The boxes directly inside `bytes`; false when one runs past the end.
bool each_box(base::ByteView bytes, const std::function<bool(const Box&)>& visit) {
  for (size_t at = 0; at + 8 <= bytes.size();) {
    uint64_t size = big(bytes, at, 4);
    size_t header = 8;
    if (size == 1) {  // a 64-bit size follows the type
      if (at + 16 > bytes.size()) return false;
      size = big(bytes, at + 8, 8);
      header = 16;
    } else if (size == 0) {  // to the end of the enclosing space
      size = bytes.size() - at;
    }
    if (size < header || size > bytes.size() - at) return false;
    const std::string_view type(reinterpret_cast<const char*>(bytes.data() + at + 4), 4);
    if (!visit({type, bytes.subspan(at + header, size - header)})) return false;
    at += size;
  }
  return true;
}

/// Movie header: version and flags, then the creation and change times, the time scale and the
/// duration, 32 or 64 bits wide by version.
bool read_movie_header(base::ByteView body, VideoClip& clip) {
  if (body.empty()) return false;
  const bool wide = body[0] == 1;
  const size_t scale_at = wide ? 20 : 12;
  if (body.size() < scale_at + (wide ? 12 : 8)) return false;
  const uint64_t scale = big(body, scale_at, 4);
  const uint64_t duration = big(body, scale_at + 4, wide ? 8 : 4);
  if (scale == 0) return false;
  clip.length = static_cast<double>(duration) / static_cast<double>(scale);
  return true;
}

/// A track: its header ends with the picture size in 16.16 fixed point (zero for sound), and its
/// sample sizes box counts its samples, which for a video track are its frames.
bool read_track(base::ByteView trak, VideoClip& clip) {
  int32_t width = 0, height = 0;
  int64_t samples = 0;
  std::function<bool(const Box&)> visit = [&](const Box& box) {
    if (box.type == "tkhd") {
      if (box.body.size() < 84) return false;
      width = static_cast<int32_t>(big(box.body, box.body.size() - 8, 4) >> 16);
      height = static_cast<int32_t>(big(box.body, box.body.size() - 4, 4) >> 16);
    } else if (box.type == "mdia" || box.type == "minf" || box.type == "stbl") {
      return each_box(box.body, visit);
    } else if (box.type == "stsz") {
      if (box.body.size() < 12) return false;
      samples = static_cast<int64_t>(big(box.body, 8, 4));
    }
    return true;
  };
  if (!each_box(trak, visit)) return false;
  if (width > 0 && height > 0 && clip.width == 0) {
    clip.width = width;
    clip.height = height;
    clip.frameCount = samples;
  }
  return true;
}

}  // namespace

reflect::Ref<VideoClip> VideoClip::parse(base::ByteView bytes, std::string name) {
  if (bytes.size() < 8 || std::memcmp(bytes.data() + 4, "ftyp", 4) != 0) return {};
  auto clip = reflect::make<VideoClip>();
  clip->name = std::move(name);
  bool movie = false;
  const bool whole = each_box(bytes, [&](const Box& box) {
    if (box.type != "moov") return true;
    return each_box(box.body, [&](const Box& inner) {
      if (inner.type == "mvhd") return movie = read_movie_header(inner.body, *clip);
      if (inner.type == "trak") return read_track(inner.body, *clip);
      return true;
    });
  });
  if (!whole || !movie || clip->width == 0) return {};
  return clip;
}

}  // namespace engine

VUSK_CLASS(engine::VideoClip, reflect::Object) {
  type.field("name", &Self::name);
  type.field("length", &Self::length);
  type.field("width", &Self::width);
  type.field("height", &Self::height);
  type.field("frameCount", &Self::frameCount);
  type.property("frameRate", &Self::frameRate);
}

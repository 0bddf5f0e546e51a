#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "reflect/builder.h"

namespace engine {

namespace {

uint64_t little(base::ByteView bytes, size_t at, size_t width) {
  uint64_t value = 0;
  for (size_t i = 0; i < width; ++i) value |= uint64_t(bytes[at + i]) << (8 * i);
  return value;
}

bool has(base::ByteView bytes, size_t at, std::string_view tag) {
  return at + tag.size() <= bytes.size() && std::memcmp(bytes.data() + at, tag.data(), tag.size()) == 0;
}

bool read_wave(base::ByteView bytes, AudioClip& clip) {
  if (!has(bytes, 0, "RIFF") || !has(bytes, 8, "WAVE")) return false;
  uint32_t block_align = 0;
  bool have_format = false;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const uint64_t size = little(bytes, at + 4, 4);
    const size_t body = at + 8;
    if (has(bytes, at, "fmt ")) {
      if (size < 16 || body + 16 > bytes.size()) return false;
      clip.channels = static_cast<int32_t>(little(bytes, body + 2, 2));
      clip.frequency = static_cast<int32_t>(little(bytes, body + 4, 4));
      block_align = static_cast<uint32_t>(little(bytes, body + 12, 2));
      have_format = true;
    } else if (has(bytes, at, "data")) {
      if (!have_format || block_align == 0) return false;
      // A stream cut short counts what it holds.
      const uint64_t held = std::min<uint64_t>(size, bytes.size() - body);
      clip.samples = static_cast<int64_t>(held / block_align);
      clip.format = "wav";
      return clip.channels > 0 && clip.frequency > 0;
    }
    at = body + size + (size & 1);  // chunks are padded to even lengths
  }
  return false;
}

// Ogg pages: "OggS", version, flags, granule position (8), serial, sequence, checksum, segment count
// and table. The first packet is the Vorbis identification header; the last page's granule position
// is the stream's length in samples.
bool read_vorbis(base::ByteView bytes, AudioClip& clip) {
  if (!has(bytes, 0, "OggS") || bytes.size() < 27) return false;
  const size_t packet = 27 + bytes[26];
  if (!has(bytes, packet, "\x01vorbis") || packet + 16 > bytes.size()) return false;
  clip.channels = bytes[packet + 11];
  clip.frequency = static_cast<int32_t>(little(bytes, packet + 12, 4));
  for (size_t at = bytes.size() - 4; at > 0; --at) {
    if (!has(bytes, at, "OggS") || at + 14 > bytes.size()) continue;
    clip.samples = static_cast<int64_t>(little(bytes, at + 6, 8));
    break;
  }
  clip.format = "ogg";
  return clip.channels > 0 && clip.frequency > 0;
}

}  // namespace

reflect::Ref<AudioClip> AudioClip::parse(base::ByteView bytes, std::string name) {
  auto clip = reflect::make<AudioClip>();
  clip->name = std::move(name);
  if (read_wave(bytes, *clip) || read_vorbis(bytes, *clip)) return clip;
  return {};
}

}  // namespace engine

VUSK_CLASS(engine::AudioClip, reflect::Object) {
  type.field("name", &Self::name);
  type.field("format", &Self::format);
  type.field("channels", &Self::channels);
  type.field("frequency", &Self::frequency);
  type.field("samples", &Self::samples);
  type.property("length", &Self::length);
}

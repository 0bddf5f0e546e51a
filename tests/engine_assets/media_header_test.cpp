// Sound and movie assets read from their headers: what a well-formed file gives, and that a file cut
// short, lying about its sizes or of another format gives none instead of reading past its end.
#include <gtest/gtest.h>

#include <string>

#include "base/bytes.h"
#include "engine/audio/audio_clip.h"
#include "engine/video/video_clip.h"
#include "support/media.h"

namespace {

using test_support::mp4;
using test_support::ogg_vorbis;
using test_support::wav;

// Feeds media files built in memory to the clip parsers and checks either the fields they give or
// that they give nothing. The helpers sound and movie turn a byte string into a parse call, and
// the damaged inputs are mostly one good file cut short or patched by with_u32, so that a case
// differs from a readable file in a single respect.
reflect::Ref<engine::AudioClip> sound(const std::string& bytes) {
  return engine::AudioClip::parse(base::as_bytes(bytes), "s");
}
reflect::Ref<engine::VideoClip> movie(const std::string& bytes) {
  return engine::VideoClip::parse(base::as_bytes(bytes), "m");
}

// Takes the string by value, so the caller's good file stays whole for the next case. Needs at + 4
// bytes to exist. Big-endian 0x7fffffff is written as 7f ff ff ff, little-endian as ff ff ff 7f.
std::string with_u32(std::string bytes, size_t at, uint32_t value, bool big_endian) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * (big_endian ? 3 - i : i)));
  return bytes;
}

TEST(MediaHeaders, SoundsGiveTheirFormatAndLength) {
  const auto clip = sound(wav(1, 22050, 11025));
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->format, "wav");
  EXPECT_EQ(clip->samples, 11025);
  EXPECT_FLOAT_EQ(clip->length(), 0.5f);
  // A data chunk cut short counts the whole samples it holds.
  const std::string whole = wav(2, 8000, 100);
  // Seven bytes off 100 four-byte stereo frames leave 393 bytes: 98 whole frames and one stray
  // byte.
  EXPECT_EQ(sound(whole.substr(0, whole.size() - 7))->samples, 98);
  const auto vorbis = sound(ogg_vorbis(2, 48000, 96000));
  ASSERT_TRUE(vorbis);
  EXPECT_EQ(vorbis->format, "ogg");
  EXPECT_EQ(vorbis->channels, 2);
  EXPECT_FLOAT_EQ(vorbis->length(), 2.f);

  struct Case {
    const char* name;
    std::string bytes;
  };
  // In this WAV layout the format chunk's size is at 16, its sample rate at 24, and the chunk ends
  // at 36.
  const std::string good = wav(1, 8000, 10);
  const Case bad[] = {
      {"empty", ""},
      {"header cut inside the format chunk", good.substr(0, 30)},
      {"no data chunk", good.substr(0, 36)},
      {"format chunk claiming 4 GB", with_u32(good, 16, 0xffffffff, false)},
      {"zero sample rate", with_u32(good, 24, 0, false)},
      {"Ogg without a Vorbis header", "OggS" + std::string(40, '\0')},
      {"a movie", mp4(2, 2, 1, 1, 1)},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(sound(c.bytes));
  }
}

TEST(MediaHeaders, MoviesGiveTheirLengthPictureSizeAndFrames) {
  const auto clip = movie(mp4(1920, 1080, 600, 3000, 150));
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->width, 1920);
  EXPECT_EQ(clip->height, 1080);
  // 3000 units at 600 a second make 5 s, and 150 frames over them 30 a second.
  EXPECT_DOUBLE_EQ(clip->length, 5.0);
  EXPECT_EQ(clip->frameCount, 150);
  EXPECT_DOUBLE_EQ(clip->frameRate(), 30.0);

  struct Case {
    const char* name;
    std::string bytes;
  };
  const std::string good = mp4(4, 4, 10, 10, 1);
  const Case bad[] = {
      {"empty", ""},
      {"cut inside the movie box", good.substr(0, 60)},
      {"movie box longer than the file", with_u32(good, 16, 0x7fffffff, true)},
      {"no video track", mp4(0, 0, 10, 10, 1)},
      {"zero time scale", mp4(4, 4, 0, 10, 1)},
      {"a sound", wav(1, 8000, 10)},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(movie(c.bytes));
  }
}

}  // namespace

// The engine's mixer: clips decoded and resampled to 48 kHz stereo, sources routed through a mixer's
// group tree, volumes in decibels, the compressor, and the frame clock, measured on the samples that
// come out.
#include <gtest/gtest.h>

#include "../engine_core/support.h"
#include "base/bytes.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template_loader.h"
#include "engine/scene/world.h"
#include "support/media.h"
#include "support/sound_measure.h"

namespace {

using test_support::amplitude_at;
using test_support::decibels;
using test_support::frequency;
using test_support::rms;
using test_support::tone;
using test_support::ToneFile;

// Synthesises tones of known pitch and level, decodes or plays them, and measures the samples that
// result. In the playing tests time moves only when play_for advances the engine, and a listener
// appends each rendered block to one growing buffer. play_for returns the frame where the new
// sound starts, and the measuring windows are counted from there. The audio engine is a single
// shared instance, so the fixture sets it up before each test and closes it afterwards.
reflect::Ref<engine::AudioClip> clip_of(const std::string& bytes) {
  return engine::AudioClip::parse(base::as_bytes(bytes), "tone");
}

TEST(AudioClips, DecodeEachFormatToTheMixersRateAndKeepTheirPitchAndLevel) {
  struct Case {
    const char* name;
    ToneFile kind;
    int channels, rate;
    const char* format;
  };
  const Case cases[] = {
      {"stereo WAV at the mixer's rate", ToneFile::Wav, 2, 48000, "wav"},
      {"mono WAV at 22.05 kHz", ToneFile::Wav, 1, 22050, "wav"},
      {"Ogg Vorbis at 44.1 kHz", ToneFile::Vorbis, 2, 44100, "ogg"},
      {"Ogg Opus", ToneFile::Opus, 1, 48000, "opus"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto clip = clip_of(tone(c.channels, c.rate, 440, 1.0, 0.5f, c.kind));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->format, c.format);
    EXPECT_EQ(clip->channels, c.channels);
    EXPECT_EQ(clip->frequency, c.rate);
    EXPECT_NEAR(clip->length(), 1.0, 0.02);
    EXPECT_FALSE(clip->streamed());
    const auto& frames = clip->frames();
    // Samples are interleaved stereo whatever the file held, so half their number is the frame
    // count: about 48000 for one second, also from mono or 22.05 kHz.
    ASSERT_NEAR(frames.size() / 2.0, 48000, 1000);
    for (int channel : {0, 1}) {
      // Leaves out the first and last tenth of a second, so edge effects of decoding and
      // resampling do not disturb the measurement.
      EXPECT_NEAR(frequency(frames, 4800, 43200, channel), 440, 1);
      // The RMS of a sine is its peak divided by the square root of two, so a peak of 0.5 that is
      // kept reads as 0 dB.
      EXPECT_NEAR(decibels(rms(frames, 4800, 43200, channel) / (0.5 / std::sqrt(2))), 0, 0.5);
    }
  }
  EXPECT_FALSE(clip_of("RIFF, but not a sound"));
}

struct Mixing : ::testing::Test {
  core_test::LogCapture log;
  engine::World world;
  engine::AudioEngine& audio = engine::AudioEngine::instance();
  // "global" and "volume" name no target and set a group's volume; "squash" moves the threshold of
  // the compressor on Master/Music. That threshold starts at 0 dB, where a tone below full scale
  // passes unchanged.
  reflect::Ref<engine::AudioMixer> mixer =
      engine::load_object(
          R"({"fields": {"groups": ["Master", "Master/Music", "Master/Sound"],
          "parameters": [{"name": "global", "group": "Master"}, {"name": "volume", "group": "Master/Sound"},
                         {"name": "squash", "group": "Master/Music", "target": "threshold"}],
          "compressors": [{"group": "Master/Music", "threshold": 0, "ratio": 4, "attack": 1, "release": 50}]}})",
          reflect::type_of<engine::AudioMixer>(), "test.mixer")
          .as<engine::AudioMixer>();
  std::vector<float> out;

  Mixing() {
    audio.use_frame_clock();
    // n counts frames of two floats each, hence 2 * n.
    audio.set_listener([this](const float* frames, int n) { out.insert(out.end(), frames, frames + 2 * n); });
  }
  ~Mixing() override {
    // The listener captures this fixture while the engine outlives it, so it has to go before out
    // is destroyed.
    audio.set_listener({});
    audio.close();
  }
  reflect::Ref<engine::AudioSource> source(const std::string& bytes, const std::string& group,
                                           float volume = 1) {
    auto s = world.create_object("Source")->AddComponent<engine::AudioSource>();
    s->set_playOnAwake(false);
    s->set_clip(clip_of(bytes));
    s->set_outputAudioMixerGroup(mixer->group(group));
    s->set_volume(volume);
    return s;
  }
  /// Renders `seconds` more; returns the index of the first new frame.
  size_t play_for(double seconds) {
    const size_t from = out.size() / 2;
    audio.advance(seconds);
    return from;
  }
};

TEST_F(Mixing, GroupVolumesInDecibelsScaleWhatTheirSoundsPlay) {
  auto a = source(tone(2, 48000, 440, 1.0, 0.5f), "Master/Sound", 0.5f);
  a->Play();
  size_t at = play_for(0.25);
  // A peak of 0.5 at source volume 0.5 gives 0.25. The window skips the first 10 ms and ends with
  // the 12000 frames that 0.25 s renders.
  EXPECT_NEAR(decibels(rms(out, at + 480, at + 12000) / (0.25 / std::sqrt(2))), 0, 0.05) << "source volume";

  // -6.0206 dB is a factor of 0.5, which takes the peak from 0.25 to 0.125.
  ASSERT_TRUE(mixer->SetFloat("volume", -6.0206f));
  float read = 0;
  EXPECT_TRUE(mixer->GetFloat("volume", read));
  EXPECT_FLOAT_EQ(read, -6.0206f);
  at = play_for(0.25);
  EXPECT_NEAR(decibels(rms(out, at + 480, at + 12000) / (0.125 / std::sqrt(2))), 0, 0.05) << "the group's";
  // The parent's gain reaches its children; -80 dB is silence.
  ASSERT_TRUE(mixer->SetFloat("global", -80));
  at = play_for(0.25);
  // Exactly zero is asked for: the plain decibel formula would still leave a factor of 0.0001 at
  // -80 dB.
  EXPECT_EQ(rms(out, at + 480, at + 12000), 0);

  // Parameter names are matched with their case, and an unknown one gives false.
  for (const char* unknown : {"", "Volume", "nothing"}) {
    SCOPED_TRACE(unknown);
    EXPECT_FALSE(mixer->SetFloat(unknown, 0));
    EXPECT_FALSE(mixer->GetFloat(unknown, read));
  }
  EXPECT_EQ(mixer->FindMatchingGroups("Sound").size(), 1u);
  EXPECT_EQ(mixer->FindMatchingGroups("").size(), 3u);
  EXPECT_EQ(mixer->group("Master/Music")->audioMixer(), mixer);
}

TEST_F(Mixing, TheCompressorPullsALoudGroupDownOnlyPastItsThreshold) {
  auto loud = source(tone(2, 48000, 440, 2.0, 0.9f), "Master/Music");
  loud->Play();
  size_t at = play_for(0.5);
  const double open = rms(out, at + 4800, at + 24000);
  EXPECT_NEAR(decibels(open / (0.9 / std::sqrt(2))), 0, 0.1) << "below a 0 dB threshold nothing changes";

  ASSERT_TRUE(mixer->SetFloat("squash", -20));
  // The same sound plays on, and the window again starts 0.1 s in, well past the 1 ms attack, so
  // the gain has settled.
  at = play_for(0.5);
  // 0.9 peaks at -0.9 dB: 19.1 dB over, a quarter of that left at 4:1.
  const double squashed = rms(out, at + 4800, at + 24000);
  // At 4:1 the 19.1 dB above the threshold shrink to about 4.8, so the level falls by about 14.3
  // dB.
  EXPECT_NEAR(decibels(squashed / open), -19.1 * 0.75, 1.0);
  EXPECT_NEAR(frequency(out, at + 4800, at + 24000), 440, 1);
}

TEST_F(Mixing, OneShotsEndWhereTheirClipEndsAndLoopsGoOn) {
  auto once = source(tone(1, 48000, 440, 0.2, 0.5f), "Master/Sound");
  auto looped = source(tone(1, 24000, 660, 0.2, 0.5f), "Master/Sound");
  looped->set_loop(true);
  once->Play();
  looped->Play();
  play_for(0.1);
  EXPECT_TRUE(once->get_isPlaying());
  // 0.25 s have now been rendered, past the end of both 0.2 s clips, so only the looping one may
  // still play.
  play_for(0.15);
  EXPECT_FALSE(once->get_isPlaying());
  EXPECT_TRUE(looped->get_isPlaying());
  const size_t at = play_for(0.4);
  // 0.4 s are 19200 frames, two passes of the loop. One pass holds 132 whole cycles of 660 Hz, so
  // the joins are smooth and the full amplitude of 0.5 is expected.
  EXPECT_NEAR(amplitude_at(out, at, at + 19200, 660), 0.5, 0.02);
  EXPECT_LT(amplitude_at(out, at, at + 19200, 440), 0.01);
  // A paused source keeps its place.
  looped->Pause();
  EXPECT_FALSE(looped->get_isPlaying());
  EXPECT_TRUE(looped->paused());
  const float kept = looped->get_time();
  play_for(0.1);
  EXPECT_EQ(looped->get_time(), kept);
  looped->UnPause();
  EXPECT_TRUE(looped->get_isPlaying());
}

TEST_F(Mixing, ClipsLongerThanTenSecondsStreamAndPlayToTheirEnd) {
  auto clip = clip_of(tone(2, 44100, 440, 11.0, 0.5f, ToneFile::Vorbis));
  ASSERT_TRUE(clip);
  EXPECT_TRUE(clip->streamed());
  EXPECT_NEAR(clip->length(), 11.0, 0.01);
  auto s = world.create_object("Long")->AddComponent<engine::AudioSource>();
  s->set_clip(clip);
  s->Play();
  // Steps the size of a game frame make the streamed clip decode bit by bit, as in play. At 10.56
  // s of 11 the source must still be going.
  for (int i = 0; i < 320; ++i) play_for(0.033);  // 10.56 s in frames
  EXPECT_TRUE(s->get_isPlaying());
  const size_t end = out.size() / 2;
  EXPECT_NEAR(frequency(out, end - 24000, end), 440, 1);
  EXPECT_NEAR(decibels(rms(out, end - 24000, end) / (0.5 / std::sqrt(2))), 0, 0.5);
  // Another 0.66 s bring the total to 11.22 s, past the end of the clip.
  for (int i = 0; i < 20; ++i) play_for(0.033);
  EXPECT_FALSE(s->get_isPlaying());
}

}  // namespace

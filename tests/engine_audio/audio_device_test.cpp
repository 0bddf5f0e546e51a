// The mixer on SDL's audio thread: where no device opens it warns once and keeps time on the silent
// driver, so sounds still end; on the disk driver the file holds what was played.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "../engine_core/support.h"
#include "base/bytes.h"
#include "base/file.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/world.h"
#include "engine/storage/folders.h"
#include "support/frame_driver.h"
#include "support/media.h"
#include "support/sound_measure.h"

namespace {

struct Driver {
  explicit Driver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
  ~Driver() { unsetenv("SDL_AUDIODRIVER"); }
};

struct Device : ::testing::Test {
  core_test::LogCapture log;
  engine::World world;
  engine::AudioEngine& audio = engine::AudioEngine::instance();
  ~Device() override { audio.close(); }

  /// Plays a tone on whatever drives the mixer and waits in real time for it to end.
  bool tone_ends(double seconds) {
    auto source = world.create_object("Tone")->AddComponent<engine::AudioSource>();
    source->set_clip(
        engine::AudioClip::parse(base::as_bytes(test_support::tone(1, 48000, 440, seconds, 0.5f)), "a"));
    source->Play();
    if (!source->get_isPlaying()) return false;
    return test_support::frames_until_settled([] {}, [&] { return !source->get_isPlaying(); },
                                              std::chrono::milliseconds(5000));
  }
};

TEST_F(Device, WithoutASoundDeviceOneWarningAndSoundsStillEnd) {
  Driver none("no-such-driver");
  EXPECT_EQ(audio.open_device(), "dummy");
  EXPECT_EQ(log.count(engine::LogType::Warning), 1u);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(tone_ends(0.2));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150)) << "in real time";
}

TEST_F(Device, TheDiskDriverWritesWhatWasPlayed) {
  Driver disk("disk");
  const std::string file = engine::Folders::current().persistent() + "/sdlaudio.raw";
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  ASSERT_EQ(audio.open_device(), "disk");
  EXPECT_TRUE(tone_ends(0.3));
  audio.close();
  unsetenv("SDL_DISKAUDIOFILE");
  const base::Bytes raw = base::read_file_bytes(file);
  std::vector<float> frames(raw.size() / sizeof(float));
  std::memcpy(frames.data(), raw.data(), frames.size() * sizeof(float));
  size_t first = 0;
  while (first < frames.size() / 2 && frames[2 * first] == 0) ++first;
  ASSERT_LT(first + 12000, frames.size() / 2);
  EXPECT_NEAR(test_support::frequency(frames, first + 1200, first + 12000), 440, 1);
  EXPECT_NEAR(test_support::rms(frames, first + 1200, first + 12000), 0.5 / std::sqrt(2), 0.02);
}

}  // namespace

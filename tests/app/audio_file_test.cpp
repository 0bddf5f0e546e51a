// The client binary writing what it mixed: a one-shot sound played from the scripts lands in the
// --audio-file at its pitch and volume for its length, and two runs on the frame clock write the same
// bytes.
#include <gtest/gtest.h>

#include "app/client_package.h"
#include "support/media.h"
#include "support/sound_measure.h"

namespace {

using apptest::Package;
namespace fs = std::filesystem;

TEST(AudioFile, AOneShotFromTheScriptsIsWrittenAtItsVolumeAndTwoRunsAgree) {
  Package package;
  fs::create_directories(package.content / "assets/Res/Audio");
  base::write_file_atomic(package.content / "assets/Res/Audio/A440.wav",
                          test_support::tone(1, 48000, 440, 0.5, 0.5f));
  // The clip is loaded ahead and the sound starts at a fixed frame, so that neither run depends on how
  // soon the loader threads answer.
  package.lua(R"(
    function StartUp()
      print("started at frame " .. Host.Engine.Time.frameCount)
      local S, clip = Host.RoviraDezeri.Engine.NewSoundManager, "Assets/Res/Audio/A440.wav"
      Host.RoviraDezeri.Engine.SoundCacheManager.Instance:OnPlaySound(clip)
      S.Inst:RegLuaGlobalFunctions(function(handle) print("sound ended " .. handle) end)
      Host.CTickMgr.RegisterUpdateTick_lua(function()
        if Host.Engine.Time.frameCount == 700 then
          S.limitSoundGroup:PlayOneShot2DSound(7, clip, 0, function(ok) print("sound started " .. tostring(ok)) end, 0.5)
        end
      end, 0)
    end)");
  std::string bytes[2];
  for (int run = 0; run < 2; ++run) {
    const fs::path file = package.data / ("out" + std::to_string(run) + ".wav");
    const auto outcome = apptest::run_client(
        "--package " + package.root.string() + " --data " + package.data.string() +
        " --headless --development --fixed-step 33 --frames 760 --audio-file " + file.string());
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    const auto count = [&](const std::string& text) {
      size_t n = 0;
      for (size_t at = outcome.output.find(text); at != std::string::npos;
           at = outcome.output.find(text, at + 1))
        ++n;
      return n;
    };
    EXPECT_EQ(count("sound started true"), 1u) << outcome.output;
    EXPECT_EQ(count("sound ended 7"), 1u) << outcome.output;
    int rate = 0;
    const auto frames = test_support::read_sound_file(file.string(), &rate);
    EXPECT_EQ(rate, 48000);
    EXPECT_EQ(frames.size() / 2, 760u * 1584u) << "33 ms of frames a frame";
    size_t first = 0;
    while (first < frames.size() / 2 && frames[2 * first] == 0) ++first;
    ASSERT_LT(first + 24000, frames.size() / 2) << "the sound plays";
    EXPECT_NEAR(test_support::frequency(frames, first + 2400, first + 21600), 440, 1);
    EXPECT_NEAR(
        test_support::decibels(test_support::rms(frames, first + 2400, first + 21600) / (0.5 / std::sqrt(2))),
        -6.02, 0.5);
    EXPECT_GT(test_support::rms(frames, first + 23000, first + 24000), 0.1);
    EXPECT_EQ(test_support::rms(frames, first + 24000, frames.size() / 2), 0);
    bytes[run] = base::read_file_text(file);
  }
  EXPECT_TRUE(bytes[0] == bytes[1]) << "the frame clock repeats exactly";
}

}  // namespace

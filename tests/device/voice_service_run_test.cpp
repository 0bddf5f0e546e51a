// The voice service in the client binary, from the scripts, on the frame clock and the engine's own
// background threads: a microphone file recorded for 60 frames of 33 ms lands as an Ogg Opus file
// of that length, and playing it back puts its tone, and then silence, in the --audio-file.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <nlohmann/json.hpp>

#include "app/client_package.h"
#include "base/file.h"
#include "support/media.h"
#include "support/sound_measure.h"

namespace {

using apptest::Package;
namespace fs = std::filesystem;

TEST(VoiceServiceRun, ARecordingFromTheScriptsPlaysBackIntoTheAudioFile) {
  Package package;
  const fs::path microphone = package.data / "microphone.wav";
  base::write_file_atomic(microphone, test_support::tone(1, 48000, 300, 3.0, 0.5f));
  const fs::path settings = package.data / "settings.json";
  base::write_file_atomic(
      settings,
      base::Json{{"device",
                  {{"microphone_file", microphone.string()}, {"permissions", {{"granted", {"Microphone"}}}}}}}
          .dump());
  const fs::path recorded = package.data / "cache/voice_record/1.opus";
  package.lua(R"(
    function StartUp()
      local U, voice = Host.Utilities, "com.corvane.vusk.VoiceService"
      Host.CTickMgr.RegisterUpdateTick_lua(function()
        local frame = Host.Engine.Time.frameCount
        if frame == 400 then U.CallStatic(voice, "StartRecord", {"activity"}) print("recording") end
        if frame == 460 then U.CallStatic(voice, "StopRecord", {}) end
        if frame == 500 then U.CallStatic(voice, "StartPlay", {")" +
              recorded.string() + R"(", "activity"}) print("playing") end
      end, 0)
    end)");
  const fs::path sound = package.data / "out.wav";
  const auto outcome = apptest::run_client(
      "--package " + package.root.string() + " --data " + package.data.string() + " --settings " +
      settings.string() + " --headless --development --fixed-step 33 --frames 760 --audio-file " +
      sound.string());
  ASSERT_EQ(outcome.status, 0) << outcome.output;
  ASSERT_EQ(apptest::occurrences(outcome.output, "playing"), 1u) << outcome.output;

  SF_INFO info{};
  SNDFILE* file = sf_open(recorded.c_str(), SFM_READ, &info);
  ASSERT_TRUE(file) << outcome.output;
  sf_close(file);
  EXPECT_EQ(info.format, SF_FORMAT_OGG | SF_FORMAT_OPUS);
  EXPECT_NEAR(static_cast<double>(info.frames) / info.samplerate, 60 * 0.033, 0.034) << "within a frame";

  const auto frames = test_support::read_sound_file(sound.string());
  // The mixer advances after each frame, so the 499 frames before the one that starts the file hold
  // 499 frames of sound: it can start no sooner.
  const size_t start = 499 * 1584;
  ASSERT_GT(frames.size() / 2, start + 96000);
  EXPECT_EQ(test_support::rms(frames, 0, start), 0) << "nothing plays before";
  size_t first = start;
  while (first < frames.size() / 2 && frames[2 * first] == 0) ++first;
  // On the frame clock the file is decoded at once, so it sounds from the frame that starts it.
  ASSERT_LT(first, start + 2 * 1584) << "it plays in the frame it is started";
  EXPECT_NEAR(test_support::frequency(frames, first + 4800, first + 86400), 300, 2);
  EXPECT_NEAR(test_support::rms(frames, first + 4800, first + 86400), 0.5 / std::sqrt(2), 0.03);
  EXPECT_EQ(test_support::rms(frames, first + 96000, frames.size() / 2), 0) << "and ends with the recording";
}

}  // namespace

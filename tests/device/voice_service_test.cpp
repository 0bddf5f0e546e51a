// The desktop's voice service through the gateway, on the mixer's frame clock: a microphone file is
// recorded to Ogg Opus files that decode back to what was captured, loudness comes every 0.1 s, a
// recording ends itself at 60 s, stops and cancels while idle say nothing, voice files play on the
// mixer and end once, and the microphone permission is answered from the settings.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "base/file.h"
#include "base/json.h"
#include "device/desktop/voice_service_plugin.h"
#include "device/facts.h"
#include "device/gateway.h"
#include "engine/audio/audio_engine.h"
#include "engine/scene/world.h"
#include "engine/storage/folders.h"
#include "reflect/builder.h"
#include "support/frame_driver.h"
#include "support/media.h"
#include "support/sound_measure.h"

namespace {

/// Everything "VoiceListener" hears, as "Method" and argument, in order.
class VoiceListenerProbe : public engine::Component {
 public:
  // Kept as one list over all methods, because the tests compare the order of different messages
  // and not only their number.
  std::vector<std::pair<std::string, std::string>> heard;
// #name turns the method's name into text, so each recorded entry carries exactly the name the
// message was sent to.
#define VUSK_HEARS(name) \
  void name(std::string argument) { heard.emplace_back(#name, std::move(argument)); }
  VUSK_HEARS(OnRecordStart)
  VUSK_HEARS(OnRecordSuccess)
  VUSK_HEARS(OnRecordFailed)
  VUSK_HEARS(OnRecordCancel)
  VUSK_HEARS(OnRecordReachedMaxTime)
  VUSK_HEARS(OnUpdateRecordVolume)
  VUSK_HEARS(OnUpdateRecordPermission)
  VUSK_HEARS(OnPlayPrepare)
  VUSK_HEARS(OnPlayCompletion)
  VUSK_HEARS(OnPlayInterrupt)
  VUSK_HEARS(OnPlayError)
#undef VUSK_HEARS
};

}  // namespace

VUSK_CLASS(VoiceListenerProbe, engine::Component) {
  type.constructor<>();
  // Messages find their method by this text, so a method added to the probe above needs its line
  // here as well.
  type.method("OnRecordStart", &Self::OnRecordStart);
  type.method("OnRecordSuccess", &Self::OnRecordSuccess);
  type.method("OnRecordFailed", &Self::OnRecordFailed);
  type.method("OnRecordCancel", &Self::OnRecordCancel);
  type.method("OnRecordReachedMaxTime", &Self::OnRecordReachedMaxTime);
  type.method("OnUpdateRecordVolume", &Self::OnUpdateRecordVolume);
  type.method("OnUpdateRecordPermission", &Self::OnUpdateRecordPermission);
  type.method("OnPlayPrepare", &Self::OnPlayPrepare);
  type.method("OnPlayCompletion", &Self::OnPlayCompletion);
  type.method("OnPlayInterrupt", &Self::OnPlayInterrupt);
  type.method("OnPlayError", &Self::OnPlayError);
}

namespace {

namespace fs = std::filesystem;
using device::Gateway;
using reflect::Value;

// At the mixer's 48000 frames a second, 0.033 * 48000 = 1584. The sample counts in the tests below
// are built on it.
constexpr double kStep = 0.033;  // a frame of 33 ms: 1584 frames of sound

// The zeros and the empty vector are also what decode() gives for a file that cannot be opened, so
// the checks on format and rate then fail.
struct Decoded {
  int format = 0, channels = 0, rate = 0;
  std::vector<float> stereo;  // the first channel on both sides, as the measures read it
};

Decoded decode(const std::string& path) {
  Decoded decoded;
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) return decoded;
  decoded.format = info.format;
  decoded.channels = info.channels;
  decoded.rate = info.samplerate;
  std::vector<float> frames(static_cast<size_t>(info.frames) * info.channels);
  // The vector is cut to the frames really read, so a header that promises more than the file
  // holds cannot add a silent tail to the measured length.
  frames.resize(static_cast<size_t>(sf_readf_float(file, frames.data(), info.frames)) * info.channels);
  sf_close(file);
  // Steps over whole frames and stores the first channel twice, since the measures expect two
  // values per frame. The length in frames is therefore stereo.size() / 2.
  for (size_t i = 0; i < frames.size(); i += info.channels)
    decoded.stereo.insert(decoded.stereo.end(), 2, frames[i]);
  return decoded;
}

// Runs the plug-in against a world and a mixer that move only when frames() is called, so times
// and sample counts repeat exactly. The world is declared before the listener and the driver,
// which are built from it.
struct VoiceService : ::testing::Test {
  engine::World world;
  engine::AudioEngine& audio = engine::AudioEngine::instance();
  std::vector<float> out;  // what the mixer played
  reflect::Ref<VoiceListenerProbe> listener =
      world.create_object("VoiceListener")->AddComponent<VoiceListenerProbe>();
  const std::string folder = engine::Folders::current().persistent() + "/voice";
  const std::string recordings = engine::Folders::current().temporary_cache() + "/voice_record";
  std::shared_ptr<device::Plugin> desktop;
  test_support::FrameDriver driver{world, nullptr, kStep};

  VoiceService() {
    // install() hands back the plug-in that was there before. It is kept so that the destructor
    // can put it back.
    desktop = Gateway::current().install(device::kVoiceServiceClass, device::make_voice_service_plugin());
    audio.use_frame_clock();
    // The callback writes into out, n frames of two values each. The destructor removes it before
    // this fixture and its vector go away.
    audio.set_listener([this](const float* frames, int n) { out.insert(out.end(), frames, frames + 2 * n); });
    base::create_folders(folder);
    // The folder has to exist by now, since this writes microphone.wav into it. Each test starts
    // with a 2 s tone of 300 Hz at amplitude 0.5.
    microphone(test_support::tone(1, 48000, 300, 2.0, 0.5f));
  }
  ~VoiceService() override {
    Gateway::current().install(device::kVoiceServiceClass, desktop);
    device::Facts::current().load(base::Json::object());
    audio.set_listener({});
    audio.close();
  }

  /// The microphone file, with the microphone permission held.
  void microphone(const std::string& sound, const base::Json& more = base::Json::object()) {
    base::write_file_atomic(folder + "/microphone.wav", sound);
    base::Json facts = {{"microphone_file", folder + "/microphone.wav"},
                        {"permissions", {{"granted", {"Microphone"}}}}};
    // update() replaces whole top-level keys and does not merge them: passing {"permissions":
    // {"refused": ...}} removes the "granted" list set above.
    facts.update(more);
    device::Facts::current().load(facts);
  }
  // Returns the full path, which is also the argument that the play messages are expected to
  // carry.
  std::string file(const std::string& name, const std::string& bytes) {
    base::write_file_atomic(folder + "/" + name, bytes);
    return folder + "/" + name;
  }

  static void call(const std::string& method, device::Arguments args = {}) {
    Gateway::current().call(device::kVoiceServiceClass, method, args);
  }
  /// A frame of the world, then the frame's length of sound.
  void frames(int n, double seconds = kStep) {
    for (int i = 0; i < n; ++i) {
      driver.frame(seconds);
      // The sound moves after the world, so what it brings about is heard in a later frame. That
      // is why the tests run a few more frames after a stop before they look.
      audio.advance(seconds);
    }
  }
  std::vector<std::string> heard(const std::string& method) const {
    std::vector<std::string> found;
    for (const auto& [m, argument] : listener->heard)
      if (m == method) found.push_back(argument);
    return found;
  }
  // Loudness reports are left out, because their number depends on the length of the recording and
  // would blur the order of the other messages.
  std::vector<std::string> order() const {
    std::vector<std::string> methods;
    for (const auto& [m, argument] : listener->heard)
      if (m != "OnUpdateRecordVolume") methods.push_back(m);
    return methods;
  }
  /// The success report's path and seconds.
  std::pair<std::string, double> success() const {
    const auto reports = heard("OnRecordSuccess");
    // None or several reports give an empty path and 0 seconds, so a test expecting exactly one
    // success fails on the values.
    if (reports.size() != 1) return {};
    const std::string& report = reports[0];
    // The seconds follow the last comma: "/x/1.opus,1.98" splits into "/x/1.opus" and 1.98.
    const size_t comma = report.rfind(',');
    return {report.substr(0, comma), std::stod(report.substr(comma + 1))};
  }
};

TEST_F(VoiceService, ARecordingOfTheMicrophoneFileDecodesToItsToneAndLength) {
  call("InitRecordMgr", {Value("activity")});
  call("StartRecord", {Value("activity")});
  // 60 frames are 1.98 s, just inside the 2 s of the microphone file.
  frames(60);
  call("StopRecord");
  frames(3);
  // The permission is reported twice, once for InitRecordMgr and once for StartRecord.
  EXPECT_EQ(order(), (std::vector<std::string>{"OnUpdateRecordPermission", "OnUpdateRecordPermission",
                                               "OnRecordStart", "OnRecordSuccess"}));
  EXPECT_EQ(heard("OnUpdateRecordPermission"), (std::vector<std::string>{"Permitted", "Permitted"}));
  const auto [path, seconds] = success();
  EXPECT_EQ(path, recordings + "/1.opus");
  EXPECT_EQ(heard("OnRecordStart"), std::vector<std::string>{path});
  // The success report joins path and seconds with a comma, so a path with a comma of its own
  // would be ambiguous to whoever splits it.
  EXPECT_EQ(path.find(','), std::string::npos);
  EXPECT_NEAR(seconds, 60 * kStep, 0.001);
  const Decoded sound = decode(path);
  EXPECT_EQ(sound.format, SF_FORMAT_OGG | SF_FORMAT_OPUS);
  EXPECT_EQ(sound.channels, 1);
  EXPECT_EQ(sound.rate, 48000);
  const size_t length = sound.stereo.size() / 2;
  EXPECT_NEAR(static_cast<double>(length) / 48000, seconds, 0.01);
  // length is unsigned: under 4800 frames, length - 4800 below would wrap round to a huge index.
  // This has to be an ASSERT so that the test stops here.
  ASSERT_GT(length, 48000u);
  // A tenth of a second is left out at either end, so the edges of the encoded sound do not count.
  EXPECT_NEAR(test_support::frequency(sound.stereo, 4800, length - 4800), 300, 2);
  // The RMS of a sine is its amplitude over the square root of 2: 0.5 gives about 0.354.
  EXPECT_NEAR(test_support::rms(sound.stereo, 4800, length - 4800), 0.5 / std::sqrt(2), 0.03);

  // The next recording takes the next name.
  call("StartRecord", {Value("activity")});
  frames(40);
  call("StopRecord");
  frames(3);
  EXPECT_EQ(heard("OnRecordStart").at(1), recordings + "/2.opus");
  EXPECT_TRUE(fs::exists(recordings + "/2.opus"));
}

TEST_F(VoiceService, LoudnessComesEveryTenthOfASecondAsTheLinearRmsOfIt) {
  const struct {
    double rms;
    const char* method;
    int channels, rate;  // of the microphone file: other than 48 kHz mono, it is mixed down and resampled
  } cases[] = {{0.35, "StartRecord", 1, 48000},
               {0.05, "StartRecord", 1, 48000},
               {0.35, "StartRecordNoSaveFile", 1, 48000},
               {0.35, "StartRecord", 2, 44100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.rms) + " " + c.method + " " + std::to_string(c.rate));
    // success() wants exactly one report, so those of the case before must go.
    listener->heard.clear();
    // Turns the wanted RMS back into an amplitude: 0.35 * 1.414 is about 0.495.
    microphone(test_support::tone(c.channels, c.rate, 300, 2.0, static_cast<float>(c.rms * std::sqrt(2))));
    call(c.method, {Value("activity")});
    frames(31);  // 1.023 s
    // Each 0.1 s is reported within three frames of its end.
    const size_t so_far = heard("OnUpdateRecordVolume").size();
    // Ten whole tenths lie within 1.023 s. A report may come up to three frames late, so the last
    // ones can still be on their way, but there can be no more than ten.
    EXPECT_GE(so_far, 8u);
    EXPECT_LE(so_far, 10u);
    // Compared as std::string, because == on two char pointers would compare addresses.
    const bool to_file = std::string(c.method) == "StartRecord";
    // The stop has to be of the same kind as the start, since the other one leaves the recording
    // going.
    call(to_file ? "StopRecord" : "StopRecordNoSaveFile");
    frames(3);
    const auto volumes = heard("OnUpdateRecordVolume");
    // 31 * 1584 = 49104 frames, and 49104 / 4800 rounds down to 10: the unfinished last tenth is
    // not reported.
    EXPECT_EQ(volumes.size(), 31u * 1584 / 4800);  // every whole 0.1 s of the recording
    for (const auto& volume : volumes) {
      EXPECT_NE(volume.find('.'), std::string::npos) << volume;
      EXPECT_NEAR(std::stod(volume), c.rms, 0.01) << volume;
    }
    if (to_file) {
      const Decoded sound = decode(success().first);
      const size_t length = sound.stereo.size() / 2;
      // The length is counted at 48 kHz for the 44.1 kHz microphone too, with 480 frames, or 10
      // ms, to spare.
      EXPECT_NEAR(static_cast<double>(length), 31 * 1584, 480);
      EXPECT_NEAR(test_support::frequency(sound.stereo, 4800, length - 4800), 300, 2);
    } else {
      // With no file there is no path or length to report, so this fixed text takes their place in
      // both messages.
      EXPECT_EQ(heard("OnRecordSuccess"), std::vector<std::string>{"noSaveFileCondition"});
      EXPECT_EQ(heard("OnRecordStart"), std::vector<std::string>{"noSaveFileCondition"});
    }
  }
}

TEST_F(VoiceService, ARecordingEndsItselfAtSixtySeconds) {
  call("StartRecord", {Value("activity")});
  // 125 frames of half a second are 62.5 s, past the limit of 60, so the recording is over before
  // StopRecord is called.
  frames(125, 0.5);
  call("StopRecord");  // already over: says nothing
  frames(3);
  // The limit is announced first and the success follows it, once, although StopRecord comes
  // later.
  EXPECT_EQ(order(), (std::vector<std::string>{"OnUpdateRecordPermission", "OnRecordStart",
                                               "OnRecordReachedMaxTime", "OnRecordSuccess"}));
  // 60 s hold 600 tenths. More would mean that sound past the limit was still taken in.
  EXPECT_EQ(heard("OnUpdateRecordVolume").size(), 600u);
  const auto [path, seconds] = success();
  EXPECT_DOUBLE_EQ(seconds, 60.0);
  EXPECT_NEAR(static_cast<double>(decode(path).stereo.size() / 2) / 48000, 60, 0.01);
}

TEST_F(VoiceService, StopsAndCancelsWhileIdleSayNothingAndACancelRemovesTheFile) {
  for (const char* method : {"StopRecord", "StopRecordNoSaveFile", "CancelRecord", "StopPlay"}) call(method);
  frames(3);
  EXPECT_TRUE(listener->heard.empty());

  // A stop of the other kind leaves the recording going.
  call("StartRecord", {Value("activity")});
  frames(10);
  // This recording goes to a file, so the stop for recordings without one must not touch it: the
  // file is still there and no success is reported.
  call("StopRecordNoSaveFile");
  frames(10);
  const std::string path = heard("OnRecordStart").at(0);
  EXPECT_TRUE(fs::exists(path));
  EXPECT_TRUE(heard("OnRecordSuccess").empty());
  call("CancelRecord");
  frames(3);
  EXPECT_FALSE(fs::exists(path));
  // A cancelled recording reports neither success nor failure, only the cancel.
  EXPECT_EQ(order(),
            (std::vector<std::string>{"OnUpdateRecordPermission", "OnRecordStart", "OnRecordCancel"}));
  call("StopRecord");
  call("CancelRecord");
  frames(3);
  // Still the three messages from before: with the recording cancelled, a further stop or cancel
  // has nothing to end.
  EXPECT_EQ(order().size(), 3u);
}

TEST_F(VoiceService, StartingARecordingOverAnotherCancelsItFirst) {
  call("StartRecord", {Value("activity")});
  frames(10);
  const std::string first = heard("OnRecordStart").at(0);
  call("StartRecordNoSaveFile", {Value("activity")});
  frames(3);
  EXPECT_FALSE(fs::exists(first));
  // The cancel of the first recording comes before the second one's permission and start, so a
  // listener never has two recordings open at once.
  EXPECT_EQ(order(), (std::vector<std::string>{"OnUpdateRecordPermission", "OnRecordStart", "OnRecordCancel",
                                               "OnUpdateRecordPermission", "OnRecordStart"}));
}

TEST_F(VoiceService, APlayedFileSoundsOnTheMixerAndEndsOnce) {
  const struct {
    const char* name;
    test_support::ToneFile kind;
  } cases[] = {{"a.wav", test_support::ToneFile::Wav}, {"a.opus", test_support::ToneFile::Opus}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    listener->heard.clear();
    // At 24 kHz the file has half the mixer's rate. A wrong conversion would show in the measured
    // frequency or in the time the end is reported.
    const std::string path = file(c.name, test_support::tone(1, 24000, 300, 1.0, 0.5f, c.kind));
    call("StartPlay", {Value(path), Value("activity")});
    frames(2);
    ASSERT_EQ(heard("OnPlayPrepare"), std::vector<std::string>{path});
    // Counted from here because out keeps growing over both cases. The file is already sounding by
    // now.
    const size_t start = out.size() / 2;
    frames(25);  // 0.9 s in
    EXPECT_TRUE(heard("OnPlayCompletion").empty());
    // 27 frames are 0.891 s, short of the 1 s file, and these 8 bring it to 1.155 s, so the end
    // must fall among them.
    frames(8);
    EXPECT_EQ(heard("OnPlayCompletion"), std::vector<std::string>{path});
    // The window ends 40000 frames, or 0.83 s, after start, before the tone is over.
    EXPECT_NEAR(test_support::frequency(out, start + 4800, start + 40000), 300, 2);
    EXPECT_NEAR(test_support::rms(out, start + 4800, start + 40000), 0.5 / std::sqrt(2), 0.03);
    // Nearly another second, in which a second completion would show, and the silence after the
    // tone is measured.
    frames(30);
    EXPECT_EQ(order(), (std::vector<std::string>{"OnPlayPrepare", "OnPlayCompletion"}));
    EXPECT_EQ(test_support::rms(out, out.size() / 2 - 20000, out.size() / 2), 0);
  }
}

TEST_F(VoiceService, AnotherFileInterruptsAndStopPlayEndsSilently) {
  const std::string first = file("first.wav", test_support::tone(1, 48000, 300, 2.0, 0.5f));
  const std::string second = file("second.wav", test_support::tone(1, 48000, 500, 2.0, 0.5f));
  call("StartPlay", {Value(first), Value("activity")});
  frames(5);
  call("StartPlay", {Value(second), Value("activity")});
  frames(5);
  // The first file's interruption comes before the second one's prepare, each with its own path.
  // The first never reports a completion.
  EXPECT_EQ(listener->heard,
            (std::vector<std::pair<std::string, std::string>>{
                {"OnPlayPrepare", first}, {"OnPlayInterrupt", first}, {"OnPlayPrepare", second}}));
  // Measured from here on, past the change of files, so only the second tone at 500 Hz should be
  // in the window.
  const size_t at = out.size() / 2;
  frames(5);
  EXPECT_NEAR(test_support::frequency(out, at, out.size() / 2), 500, 3);
  call("StopPlay");
  // 80 frames are 2.64 s, longer than the 2 s file, so a playback that went on would have reported
  // its completion by now.
  frames(80);
  EXPECT_EQ(listener->heard.size(), 3u);
  EXPECT_EQ(test_support::rms(out, out.size() / 2 - 48000, out.size() / 2), 0);

  // A recording stops what plays, silently too.
  call("StartPlay", {Value(first), Value("activity")});
  frames(3);
  call("StartRecordNoSaveFile", {Value("activity")});
  frames(80);
  call("StopRecordNoSaveFile");
  frames(3);
  EXPECT_TRUE(heard("OnPlayCompletion").empty());
  // The one interruption is the one from the first half of the test. The recording that stopped
  // this playback added none.
  EXPECT_TRUE(heard("OnPlayInterrupt").size() == 1);
}

TEST_F(VoiceService, FilesItDoesNotPlayAreErrors) {
  // In turn: no file, bytes that are no sound, an Ogg file with Vorbis instead of Opus, and a WAV
  // one second over five minutes.
  const std::string cases[] = {
      folder + "/missing.opus",
      file("text.opus", "not a sound at all"),
      file("vorbis.ogg", test_support::tone(1, 48000, 300, 1.0, 0.5f, test_support::ToneFile::Vorbis)),
      file("long.wav", test_support::wav(1, 8000, 301 * 8000)),
  };
  for (const auto& path : cases) {
    SCOPED_TRACE(path);
    listener->heard.clear();
    call("StartPlay", {Value(path), Value("activity")});
    frames(3);
    // The error is the only message: nothing is announced with OnPlayPrepare before it is known to
    // be playable.
    EXPECT_EQ(listener->heard, (std::vector<std::pair<std::string, std::string>>{{"OnPlayError", path}}));
  }
  // Five minutes exactly still plays.
  const std::string longest = file("longest.wav", test_support::wav(1, 8000, 300 * 8000));
  call("StartPlay", {Value(longest), Value("activity")});
  frames(3);
  EXPECT_EQ(heard("OnPlayPrepare"), std::vector<std::string>{longest});
}

TEST_F(VoiceService, TheMicrophonePermissionAndAMissingMicrophoneFailTheRecording) {
  // The new "permissions" object takes the place of the one that grants the microphone, so it is
  // refused while the file is there.
  microphone(test_support::tone(1, 48000, 300, 2.0, 0.5f), {{"permissions", {{"refused", {"Microphone"}}}}});
  call("InitRecordMgr", {Value("activity")});
  call("StartRecord", {Value("activity")});
  call("StartRecordNoSaveFile", {Value("activity")});
  frames(3);
  // InitRecordMgr only reports the permission. Each of the two starts reports it again and then
  // fails, without an OnRecordStart.
  EXPECT_EQ(order(),
            (std::vector<std::string>{"OnUpdateRecordPermission", "OnUpdateRecordPermission",
                                      "OnRecordFailed", "OnUpdateRecordPermission", "OnRecordFailed"}));
  for (const auto& answer : heard("OnUpdateRecordPermission")) EXPECT_NE(answer, "Permitted");
  const auto failures = heard("OnRecordFailed");
  EXPECT_FALSE(failures.at(0).empty());
  // A recording to a file fails with a reason of its own, and one without a file with the fixed
  // text.
  EXPECT_NE(failures.at(0), "noSaveFileCondition");
  EXPECT_EQ(failures.at(1), "noSaveFileCondition");
  EXPECT_FALSE(fs::exists(recordings + "/1.opus"));

  // Without a microphone file the sound device is asked, and the silent driver has no microphone.
  listener->heard.clear();
  device::Facts::current().load({{"permissions", {{"granted", {"Microphone"}}}}});
  // The variable has to be set before the recording starts, as that is when the device is asked
  // for. It belongs to the whole process and is removed again right after.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  call("StartRecord", {Value("activity")});
  frames(3);
  unsetenv("SDL_AUDIODRIVER");
  EXPECT_EQ(order(), (std::vector<std::string>{"OnUpdateRecordPermission", "OnRecordFailed"}));
  // The permission is held this time, so the failure comes from the microphone and not from a
  // refusal.
  EXPECT_EQ(heard("OnUpdateRecordPermission").at(0), "Permitted");
}

TEST_F(VoiceService, ARecordingFolderWithACommaIsRefused) {
  const std::string cache = engine::Folders::current().temporary_cache();
  engine::Folders::current().set_temporary_cache(folder + "/a,b");
  call("StartRecord", {Value("activity")});
  frames(3);
  // Put back before the checks, since Folders is shared with the other tests.
  engine::Folders::current().set_temporary_cache(cache);
  EXPECT_EQ(order(), (std::vector<std::string>{"OnUpdateRecordPermission", "OnRecordFailed"}));
  EXPECT_NE(heard("OnRecordFailed").at(0).find("comma"), std::string::npos);
  // The refusal comes before anything is created, so not even the folder is left behind.
  EXPECT_FALSE(fs::exists(folder + "/a,b/voice_record"));
}

TEST_F(VoiceService, ARecordingThatCannotBeWrittenFailsAndLeavesNoFile) {
  // Files of this process may grow to 2 KiB: the encoder's writes past that fail.
  rlimit before{};
  getrlimit(RLIMIT_FSIZE, &before);
  // By default SIGXFSZ ends the process when a file grows past the limit. Ignored, it lets the
  // write return an error that the recorder can report.
  const auto ignored = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = before;
  // Only the soft limit is lowered. A lowered hard limit could not be raised again without
  // privileges. The microphone file was written by the fixture already, so it is not affected.
  small.rlim_cur = 2048;
  setrlimit(RLIMIT_FSIZE, &small);
  call("StartRecord", {Value("activity")});
  frames(60);
  call("StopRecord");
  frames(3);
  // The limit holds for every file of the process, so it is lifted before the checks and the later
  // tests.
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, ignored);
  // The recording does start and fails only once its data outgrows the limit, so the failure
  // follows an OnRecordStart and no success is reported.
  EXPECT_EQ(order(),
            (std::vector<std::string>{"OnUpdateRecordPermission", "OnRecordStart", "OnRecordFailed"}));
  EXPECT_NE(heard("OnRecordFailed").at(0).find("cannot be"), std::string::npos);
  EXPECT_FALSE(fs::exists(recordings + "/1.opus"));
}

}  // namespace

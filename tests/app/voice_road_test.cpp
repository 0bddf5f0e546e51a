// Voice messages through the client binary, from Lua, on the desktop voice service and the
// development server's object store: a microphone file recorded for 60 frames of 33 ms goes up and
// reaches the chat scripts as a voice message; a second data folder downloads and plays it into
// the audio file, and a second press stops it; an id that climbs out of the voice cache plays
// nothing; a refused microphone records nothing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/client_package.h"
#include "base/file.h"
#include "object_store.h"
#include "support/media.h"
#include "support/sound_measure.h"

namespace {

using apptest::Package;
namespace fs = std::filesystem;

// The store is built with this set and settings() writes the same region and keys for the client,
// so both ends of the signature check agree.
const s3_verifier::Credentials kKeys{"AKIAVUSKVOICEROAD001", "voiceRoadSecret/0123456789+abcdefghijABCDE",
                                     "cn-northwest-1"};
// Turns a script's frame number into a position in the recorded audio: 0.033 * 48000 = 1584. It
// holds only while run() passes --fixed-step 33.
constexpr size_t kFrameSamples = 1584;  // 33 ms at 48 kHz

// Package must stay the first member, because storeRoot and microphone are initialised from its
// data path. The store stays empty until the constructor body has prepared its folder.
struct VoiceRoad : ::testing::Test {
  Package package;
  fs::path storeRoot = package.data.parent_path() / "voice-store";
  std::unique_ptr<devserver::ObjectStore> store;
  fs::path microphone = package.data.parent_path() / "microphone.wav";

  VoiceRoad() {
    // Objects left by an earlier run would satisfy the checks that a recording was uploaded, so
    // the store starts empty.
    fs::remove_all(storeRoot);
    fs::create_directories(storeRoot);
    store = std::make_unique<devserver::ObjectStore>(storeRoot, kKeys, 0);
    // The 300 is the pitch the tests later measure in the stored object and in the played audio.
    base::write_file_atomic(microphone, test_support::tone(1, 48000, 300, 2.0, 0.5f));
  }
  /// A settings file with the microphone file, the permission list and the store.
  fs::path settings(const fs::path& data, const char* permission) {
    // The file goes into the client's own data folder, which run() has created before it calls
    // this.
    const fs::path file = data / "settings.json";
    // The permission argument becomes the key of the list: "granted" gives {"granted":
    // ["Microphone"]} and "refused" gives {"refused": ["Microphone"]}. The endpoint takes its port
    // from the running store, so the store must exist by now.
    base::write_file_atomic(file,
                            base::Json{{"device",
                                        {{"microphone_file", microphone.string()},
                                         {"permissions", {{permission, {"Microphone"}}}}}},
                                       {"object_storage",
                                        {{"endpoint", "http://127.0.0.1:" + std::to_string(store->port())},
                                         {"region", kKeys.region},
                                         {"access_key_id", kKeys.access_key_id},
                                         {"secret_access_key", kKeys.secret_access_key}}}}
                                .dump());
    return file;
  }
  // Starts one client on the shared package; a different data folder makes it a different player.
  // The text in more is appended straight after "33", so it has to begin with a space.
  apptest::Outcome run(const fs::path& data, const char* permission, const std::string& more) {
    // Creating this nested folder also creates the data folder itself, which settings() needs.
    fs::create_directories(data / "data/LOG_ENABLE");
    return apptest::run_client("--package " + package.root.string() + " --data " + data.string() +
                               " --settings " + settings(data, permission).string() +
                               " --headless --development --fixed-step 33" + more);
  }
  // Matches the start of a printed line, so longer lines pass too: "completions 1" would also
  // accept "completions 12". A caller that needs the exact line adds the newline.
  static void said(const apptest::Outcome& run, const std::string& line) {
    EXPECT_NE(run.output.find("LUA: " + line), std::string::npos) << line << "\n" << run.output;
  }
  // Returns the rest of the first matching line, or an empty string when nothing matches, so
  // callers test for empty before they parse.
  static std::string after(const apptest::Outcome& run, const std::string& prefix) {
    const size_t at = run.output.find("LUA: " + prefix);
    if (at == std::string::npos) return "";
    // 5 is the length of "LUA: ". If the output ends without a newline, the oversized count is cut
    // by substr at the end of the text.
    const size_t from = at + 5 + prefix.size();
    return run.output.substr(from, run.output.find('\n', from) - from);
  }
};

// A test appends its own script to this text, so the locals UI and Mgr stay visible there. StartUp
// is defined only once record() is called; a test that needs other steps defines StartUp itself.
// Without a quit argument the comparison with nil never holds, and the --frames limit ends the
// run.
const char* kCallbacks = R"(
function SendVoiceMessageFromHosk(channel, json) print("sent " .. channel .. " " .. json) end
function ShowSimpleMessageFromHosk(key) print("message " .. key) end
local UI, Mgr = Host.VUSK.UI.UIManager, Host.VUSK.Game.CVoiceMgr
-- Records for `stem` on `channel` from frame 400 to 460 (60 frames), then quits at `quit` if given.
function record(channel, stem, quit)
  function StartUp()
    Host.CTickMgr.RegisterUpdateTick_lua(function()
      local frame = Host.Engine.Time.frameCount
      if frame == 400 then
        local info = Host.VoiceRecordInfo()
        info.channel, info.Identify = channel, stem
        UI.StartRecord(info)
        print("recording " .. tostring(UI.instance ~= nil))
      end
      if frame == 460 then UI.StopRecord(false) end
      if frame == quit then Host.Engine.Application.Quit(0) end
    end, 0)
  end
end
)";

TEST_F(VoiceRoad, ARecordingGoesUpAndASecondClientPlaysIt) {
  package.lua(std::string(kCallbacks) + "record(5, 'u1_1')");
  // Recording stops at frame 460, which leaves 240 frames, about 7.9 seconds of client time, for
  // the upload and the message.
  const auto recorded = run(package.data, "granted", " --frames 700");
  ASSERT_EQ(recorded.status, 0) << recorded.output;
  said(recorded, "recording true");
  // The channel is part of the prefix, so a message sent on another channel leaves this empty.
  const std::string sent = after(recorded, "sent 5 ");
  ASSERT_FALSE(sent.empty()) << recorded.output;
  const auto message = base::parse_json(sent);
  EXPECT_EQ(message["voiceId"], "u1_1.opus");
  // 60 frames are 1.98 seconds; a start or stop that lands one frame off still passes.
  EXPECT_NEAR(message["duration"].get<double>(), 60 * 0.033, 0.034) << "within a frame of the recording";
  const fs::path object = storeRoot / "ze1-vizavu/voices/u1_1.opus";
  ASSERT_TRUE(fs::exists(object)) << recorded.output;
  const auto stored = test_support::read_sound_file(object.string());
  ASSERT_GT(stored.size(), 48000u);
  // The sound is compared by pitch, since Opus coding is lossy and would not give back equal
  // samples.
  EXPECT_NEAR(test_support::frequency(stored, 4800, 48000), 300, 2);

  // Another player's client: an id that climbs out of the voice cache first, then the message's.
  const fs::path second = package.data.parent_path() / "client-data-2";
  // A voice file left in this cache would let the last existence check pass without a download.
  fs::remove_all(second);
  fs::create_directories(second / "cache");
  // Seen from cache/voices, "../x" is this file. It is a real sound, so silence later shows that
  // the id was turned down and not merely that nothing was found.
  base::write_file_atomic(second / "cache/x", test_support::tone(1, 48000, 300, 2.0, 0.5f));
  package.lua(std::string(kCallbacks) + R"(
    function StartUp()
      local id, started, finished, again, completions = "u1_1.opus", nil, nil, nil, 0
      Host.VoiceManager.AddOnPlayCompletionCallback(function() completions = completions + 1 end)
      Host.CTickMgr.RegisterUpdateTick_lua(function()
        local frame = Host.Engine.Time.frameCount
        local playing = UI.instance and UI.instance.playInfo.voiceId
        if frame == 380 then UI.PlayVoice("../x") end
        if frame == 390 then print("outside " .. tostring(playing) .. " " .. tostring(Mgr.Inst:AlreadyBeenPlayed("../x"))) end
        if frame == 400 then UI.PlayVoice(id) end
        if frame > 400 and not started and Mgr.Inst:AlreadyBeenPlayed(id) then started = frame print("start " .. frame) end
        if started and not finished and playing == nil then
          finished = frame
          print("finish " .. frame .. " after " .. (frame - started) .. " completions " .. completions)
        end
        if finished and frame == finished + 20 then again = frame UI.PlayVoice(id) end
        if again and frame == again + 10 then UI.PlayVoice(id) print("pressed again " .. tostring(UI.instance.playInfo.voiceId)) end
        if again and frame == again + 100 then print("completions " .. completions) Host.Engine.Application.Quit(0) end
      end, 0)
    end)");
  const fs::path sound = second / "out.wav";
  // The script paces itself by what it observes. If the voice starts at frame 410 and ends at 470,
  // the replay comes at 490, the second press at 500 and the quit at 590, well inside the 1200
  // frames.
  const auto played = run(second, "granted", " --frames 1200 --audio-file " + sound.string());
  ASSERT_EQ(played.status, 0) << played.output;
  // Ten frames after the request no voice id is current and the id is not marked as played.
  said(played, "outside nil false");
  const std::string start = after(played, "start ");
  const std::string finish = after(played, "finish ");
  // std::stoi throws on an empty string, so missing lines have to stop the test here.
  ASSERT_FALSE(start.empty() || finish.empty()) << played.output;
  const int startFrame = std::stoi(start);
  // The text reads like "470 after 60 completions 1"; skipping the 6 characters of "after " puts
  // std::stoi on the 60, and it stops at the next space.
  const int lasted = std::stoi(finish.substr(finish.find("after ") + 6));
  EXPECT_NEAR(lasted, 60, 6) << finish;
  EXPECT_NE(finish.find("completions 1"), std::string::npos) << finish;
  said(played, "pressed again nil");
  // The second press ended the replay itself; the stopped service reports no end of its own.
  said(played, "completions 1\n");
  EXPECT_TRUE(fs::exists(second / "cache/voices/u1_1.opus"));

  const auto frames = test_support::read_sound_file(sound.string());
  // A start at frame 410 gives sample 649440.
  const size_t from = static_cast<size_t>(startFrame) * kFrameSamples;
  // The file holds interleaved pairs, so half its size is its length in samples of time.
  ASSERT_GT(frames.size() / 2, from + 60 * kFrameSamples);
  // The range covers the request at frame 380 and ends where the real message is asked for at
  // frame 400, so any sound in it would come from the outside file.
  EXPECT_EQ(test_support::rms(frames, 0, 400 * kFrameSamples), 0) << "the file outside the cache never plays";
  // The script sees the start by frame, not by sample, so the first non-zero left sample is
  // searched for and may lie up to 30 frames later.
  size_t first = from;
  while (first < frames.size() / 2 && frames[2 * first] == 0) ++first;
  ASSERT_LT(first, from + 30 * kFrameSamples);
  // Skips the first tenth of a second, then measures 43200 samples, which hold 270 periods of a
  // 300 Hz tone.
  EXPECT_NEAR(test_support::frequency(frames, first + 4800, first + 48000), 300, 2);
}

TEST_F(VoiceRoad, ARefusedMicrophoneRecordsNothing) {
  package.lua(std::string(kCallbacks) + "record(1, 'u1_2', 500)");
  // The script still calls StopRecord at frame 460, so this also covers a stop with no recording
  // behind it. It quits at frame 500.
  const auto outcome = run(package.data, "refused", " --frames 600");
  ASSERT_EQ(outcome.status, 0) << outcome.output;
  said(outcome, "message RECORDDING_FAILED");
  EXPECT_EQ(apptest::occurrences(outcome.output, "LUA: sent"), 0) << outcome.output;
  EXPECT_FALSE(fs::exists(package.data / "cache/voice_record")) << "the service never started recording";
}

// The hold-to-talk area in a window: a press, a slide out and a release cancel; a slide back in
// before the release uploads.
const char* kHold = R"({"name": "Hold", "layer": "UI", "rect": {},
  "components": [{"type": "Canvas", "fields": {"m_OverrideSorting": true, "m_SortingOrder": 20000}},
                 {"type": "GraphicRaycaster"}],
  "children": [{"name": "Area", "layer": "UI",
    "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [200, 200]},
    "components": [{"type": "Image"},
                   {"type": "VUSK.UI.CRecordingWnd", "fields": {"RecordingRoot": {"ref": "Area/Root"},
                     "recordIconRoot": {"ref": "Area/Root/Record"}, "cancelIconRoot": {"ref": "Area/Root/Cancel"}}}],
    "children": [{"name": "Root", "layer": "UI", "rect": {}, "active": false,
                  "children": [{"name": "Record", "rect": {}}, {"name": "Cancel", "rect": {}}]}]}]})";

// Both gestures run in one client, one after the other, and differ only in where the finger is
// lifted: 300 to the side for hold_a, 5 from the middle for hold_b.
TEST_F(VoiceRoad, ASlideOutCancelsAndASlideBackInUploads) {
  const auto prefabs = package.content / "assets/Res/UI/Prefab/Hold";
  fs::create_directories(prefabs);
  base::write_file_atomic(prefabs / "Hold.prefab", std::string_view(kHold));
  base::write_file_atomic(prefabs / "Empty.prefab", std::string_view(R"({"name": "Empty", "rect": {}})"));
  package.lua(std::string(kCallbacks) + std::string(apptest::kPlanLua) + R"(
    function StartUp()
      open_windows("Assets/Res/UI/Prefab/Hold/Hold.prefab", "Assets/Res/UI/Prefab/Hold/Empty.prefab")
      local Rec, at, root = Host.VUSK.UI.CRecordingInfoMgr
      local function shown()
        local function on(path) return find(path).gameObject.activeSelf and "1" or "0" end
        return on("Area/Root") .. on("Area/Root/Record") .. on("Area/Root/Cancel")
      end
      local function wait(n) for _ = 1, n do later(function() end) end end
      local function gesture(stem, back)
        later(function()
          at = Host.Engine.RectTransformUtility.WorldToScreenPoint(camera, find("Area").position)
          Rec.ShowRecordingWnd(3, stem)
          Input.InjectTouch(1, 0, at.x, at.y)
        end)
        wait(40)
        later(function() note(stem .. " in " .. shown()) Input.InjectTouch(1, 1, at.x + 300, at.y) end)
        wait(3)
        later(function() note("out " .. shown()) if back then Input.InjectTouch(1, 1, at.x + 5, at.y) end end)
        wait(40)
        later(function() Input.InjectTouch(1, 3, at.x + (back and 5 or 300), at.y) end)
        wait(3)
        later(function() print(taken()) end)
      end
      gesture("hold_a", false)
      gesture("hold_b", true)
      wait(200)
      later(function() Host.Engine.Application.Quit(0) end)
      run_plan()
    end)");
  // The plan quits the client after its last wait; the 3000 frames only bound a run that gets
  // stuck.
  const auto outcome = run(package.data, "granted", " --frames 3000");
  ASSERT_EQ(outcome.status, 0) << outcome.output;
  // The digits are the active flags of Root, Record and Cancel: 110 shows the record icon, 101 the
  // cancel icon. Both gestures must pass through both states, since they differ only after the
  // slide out.
  said(outcome, "hold_a in 110 out 101");
  said(outcome, "hold_b in 110 out 101");
  const std::string sent = after(outcome, "sent 3 ");
  ASSERT_FALSE(sent.empty()) << outcome.output;
  EXPECT_EQ(base::parse_json(sent)["voiceId"], "hold_b.opus");
  // Together with the id above, this shows that the cancelled gesture sent no message.
  EXPECT_EQ(apptest::occurrences(outcome.output, "LUA: sent"), 1) << outcome.output;
  EXPECT_TRUE(fs::exists(storeRoot / "ze1-vizavu/voices/hold_b.opus"));
  // A cancel must stop the upload as well as the message; the second gesture and the 200-step wait
  // give a late upload time to appear.
  EXPECT_FALSE(fs::exists(storeRoot / "ze1-vizavu/voices/hold_a.opus"));
}

}  // namespace

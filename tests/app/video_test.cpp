// Video through the client binary, driven from the scripts: a movie made here (a colour a second
// over a 440 Hz tone) played full screen, on an image, as the intro, and refused when it is not a
// local MP4; and the desktop's voice-room stand-in answering the scripts.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/client_package.h"
#include "engine/assets/texture.h"
#include "support/movie_file.h"
#include "support/sound_measure.h"

namespace {

using apptest::Package;
namespace fs = std::filesystem;

// Keys are taken in the map's sorted order, so for script() below %BODY% goes in first and a
// %CLIP% or %MEDIA% inside the body is filled in as well. The search goes on after the inserted
// value, so a value that contains its own key does not loop. A key must not be empty: it would be
// found at every position without end.
std::string replaced(std::string text, const std::map<std::string, std::string>& values) {
  for (const auto& [key, value] : values)
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
      text.replace(at, key.size(), value);
  return text;
}

/// The "client_app_play_video" events the run posted, from the SDK stand-in's reports, oldest first.
std::vector<base::Json> play_video_events(const Package& package) {
  std::vector<base::Json> events;
  const fs::path reports = package.persistent() / "reports/sdk-reports.jsonl";
  // A run that posted nothing may leave no file, which counts as no events.
  if (!fs::exists(reports)) return events;
  std::istringstream lines(base::read_file_text(reports));
  for (std::string line; std::getline(lines, line);) {
    // With exceptions turned off, a line that is not valid JSON gives a discarded value. That is
    // not an object, so the line is skipped and does not end the test.
    const base::Json report = base::Json::parse(line, nullptr, false);
    if (report.is_object() && report.value("eventName", "") == "client_app_play_video")
      events.push_back(report);
  }
  return events;
}

// The tests tell the movie's seconds apart by these colours. Black, white and mixtures are all
// Other.
enum class Hue { Red, Green, Blue, Other };
// The wide margins allow for colours shifted by video encoding and scaling: (0.85, 0.1, 0.1) still
// counts as Red, while (0.6, 0, 0) is Other.
Hue hue(const engine::Texture2D& picture, int x, int y) {
  const engine::Color c = picture.GetPixel(x, y);
  if (c.r > 0.7f && c.g < 0.3f && c.b < 0.3f) return Hue::Red;
  if (c.g > 0.7f && c.r < 0.3f && c.b < 0.3f) return Hue::Green;
  if (c.b > 0.7f && c.r < 0.3f && c.g < 0.3f) return Hue::Blue;
  return Hue::Other;
}

// A window whose left half is a raw image for full-screen video and right half an image for
// videos on images, with a skip button and its prompt.
class VideoPackage : public Package {
 public:
  // The halves decide where the tests look. In a 320 x 180 picture the middle of Screen is at (80,
  // 90) and the middle of Decor at (240, 90). Screen starts inactive, so a script has to activate
  // it before its video can be seen.
  VideoPackage() {
    const auto ui = content / "assets/Res/UI/Prefab/VideoTest";
    fs::create_directories(ui);
    base::write_file_atomic(ui / "Empty.prefab", R"({"name": "Empty", "rect": {}})");
    base::write_file_atomic(ui / "VideoWnd.prefab", R"({
      "name": "VideoWnd", "layer": "UI", "rect": {},
      "components": [{"type": "Canvas", "fields": {"m_OverrideSorting": true}},
                     {"type": "Image", "fields": {"m_Color": {"r": 0, "g": 0, "b": 0, "a": 1}}}],
      "children": [
        {"name": "Screen", "layer": "UI", "active": false,
         "rect": {"anchorMin": [0, 0], "anchorMax": [0.5, 1], "sizeDelta": [0, 0]},
         "components": [{"type": "RawImage"}]},
        {"name": "Decor", "layer": "UI", "rect": {"anchorMin": [0.5, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
         "components": [{"type": "Image"}]},
        {"name": "Skip", "layer": "UI", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [10, 10]},
         "components": [{"type": "Image"}, {"type": "Button"}]},
        {"name": "SkipText", "layer": "UI", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [10, 10]},
         "components": [{"type": "Text"}]}]})");
    // Scripts reach the clips here in two ways: by full path through CLIP and MEDIA, and by bare
    // file name when they call LoadVideo.
    media = persistent() / "GameData/Media";
    fs::create_directories(media);
    clip = media / "colours.mp4";
    // A constructor cannot use ASSERT_TRUE, which returns from the function. If the movie cannot
    // be written, the failure is recorded and the test goes on.
    EXPECT_TRUE(test_support::write_movie(clip));
  }
  /// The scripts: `body` runs each frame once the window is up and the launch gone, with `frame`
  /// counted from then and `wnd`, `video`, `screen`, `decor` at hand.
  void script(const std::string& body) {
    // The body is pasted into the per-frame callback, so its locals are new each frame. What has
    // to last from one frame to the next, or be seen by a later callback, is kept in globals such
    // as FRAME, ENDED or FIRST. Frame 0 is the first tick with the window loaded and LaunchCanvas
    // gone, so the frame numbers in the bodies do not depend on how long the launch takes.
    lua(replaced(R"(
CLIP, MEDIA = "%CLIP%", "%MEDIA%"
local wnd
function LoadWidgetOkCallback(w, id)
  if id == 1 then wnd = w end
  w:SetActive(true)
end
function StartUp()
  -- The launch hands over once two windows are loaded.
  Host.UIDefine.GenerateUIData(1, "Assets/Res/UI/Prefab/VideoTest/VideoWnd.prefab", "", true, 0, 0, 1)
  Host.UIDefine.GenerateUIData(2, "Assets/Res/UI/Prefab/VideoTest/Empty.prefab", "", true, 0, 0, 0)
  for id = 1, 2 do Host.UIManager.LoadWidget(id, id, "", 0, false, false) end
  local first
  Host.CTickMgr.RegisterUpdateTick_lua(function()
    if not wnd or Host.Engine.SceneObject.Find("LaunchCanvas") then return end
    first = first or Host.Engine.Time.frameCount
    local frame = Host.Engine.Time.frameCount - first
    FRAME = frame
    local video = Host.FullScreenVideoController.Instance
    local screen = wnd.transform:Find("Screen").gameObject
    local decor = wnd.transform:Find("Decor").gameObject:GetComponent("Image")
    %BODY%
  end, 0)
end
)",
                 {{"%CLIP%", clip.string()}, {"%MEDIA%", media.string() + "/"}, {"%BODY%", body}}));
  }

  fs::path media, clip;
};

// The full-screen player at the first frame shows the clip through its raw image and calls back.
constexpr const char* kFullScreen = R"(
    if frame == 0 then
      screen:SetActive(true)
      video:Initialize(screen:GetComponent("RawImage"), CLIP, 160, 96,
        function() print("video started at " .. FRAME) end,
        function(ok) print("video finished " .. tostring(ok) .. " at " .. FRAME) ENDED = FRAME end, "Test")
      video:Play()
    end
    if SHOT and frame == 94 then Host.Engine.Application.Quit(0) end
    if ENDED and frame == ENDED + 3 then
      video:DestroyVideo()
      video:DestroyVideo()
      print("valid after destroy " .. tostring(video.Valid))
      Host.Engine.Application.Quit(0)
    end
)";

// The same body runs twice. With SHOT set it quits in the middle of the clip for a picture;
// without it the clip plays to its end, so the finish callback and the recorded sound can be
// checked.
TEST(Video, FullScreenShowsItsColoursPlaysItsToneAndCallsBackOnceEach) {
  VideoPackage package;
  package.script(std::string("SHOT = true\n") + kFullScreen);
  const auto [outcome, picture] = package.photograph("video.png", 320, 180);
  ASSERT_EQ(outcome.status, 0) << outcome.output;
  EXPECT_EQ(apptest::occurrences(outcome.output, "video started at"), 1) << outcome.output;
  EXPECT_NE(outcome.output.find("!!! OnStarted: "), std::string::npos);
  ASSERT_TRUE(picture) << outcome.output;
  // The picture is taken at frame 94, and 94 x 16 ms is about 1.5 s, the middle of the second
  // colour.
  EXPECT_EQ(hue(*picture, 80, 90), Hue::Green) << "the second colour shows at 1.5 s";

  package.script(kFullScreen);
  const fs::path sound = package.data / "video.wav";
  // The script quits by itself three frames after the finish callback; 1200 frames is just an
  // upper limit.
  const auto played = package.run(" --frames 1200 --audio-file " + sound.string());
  ASSERT_EQ(played.status, 0) << played.output;
  const std::string& out = played.output;
  EXPECT_EQ(apptest::occurrences(out, "video started at"), 1) << out;
  EXPECT_EQ(apptest::occurrences(out, "video finished true"), 1) << out;
  EXPECT_EQ(apptest::occurrences(out, "video finished false"), 0) << out;
  EXPECT_NE(out.find("!!! OnLoopPointReached: "), std::string::npos) << out;
  // The script prints this after calling DestroyVideo twice in a row, so the line also shows that
  // the second call raises no script error.
  EXPECT_NE(out.find("valid after destroy false"), std::string::npos) << out;
  const auto frames = test_support::read_sound_file(sound.string());
  // The samples are interleaved stereo, so index 2 * first is the left channel of one frame. The
  // search skips the silence recorded while the client launches, and the checks below count from
  // where the tone begins.
  size_t first = 0;
  while (first < frames.size() / 2 && std::fabs(frames[2 * first]) < 1e-3) ++first;
  ASSERT_LT(first + 3 * 48000, frames.size() / 2) << "the tone plays";
  // The measured stretch runs from 0.1 s to 2 s after the onset at 48000 frames a second, which
  // keeps the start and the end of the tone out of the result.
  EXPECT_NEAR(test_support::frequency(frames, first + 4800, first + 2 * 48000), 440, 1);
  // A sine with a peak of 0.5 has an RMS of 0.5 / √2, about 0.354, so values from roughly 0.30 to
  // 0.40 pass.
  EXPECT_NEAR(test_support::rms(frames, first + 4800, first + 2 * 48000), 0.5 / std::sqrt(2), 0.05);
  EXPECT_LT(test_support::rms(frames, first + 3 * 48000 + 4800, frames.size() / 2), 1e-3) << "and stops";
}

// One script tries four addresses that must be refused, ten frames apart, and then plays the real
// clip from frame 40 to test the loss of focus. The "climbing" path leads to that same clip
// through "..", so its refusal comes from the form of the path and not from a missing file.
TEST(Video, BadAddressesFailAndALossOfFocusPostsTheTimePlayed) {
  VideoPackage package;
  // A playlist named as a movie, pointing at the real one: the player must not follow it.
  base::write_file_atomic(package.media / "list.mp4", "#EXTM3U\n#EXT-X-TARGETDURATION:3\n#EXTINF:3,\n" +
                                                          package.clip.string() + "\n#EXT-X-ENDLIST\n");
  package.script(R"(
    local function try(path, label)
      video:Initialize(screen:GetComponent("RawImage"), path, 32, 32, function() print(label .. " started") end,
        function(ok) print(label .. " finished " .. tostring(ok)) DONE = true end, "Test")
      video:Play()
    end
    if frame == 0 then try(MEDIA .. "missing.mp4", "missing") end
    if frame == 10 then video:DestroyVideo() try(MEDIA .. "list.mp4", "playlist") end
    if frame == 20 then video:DestroyVideo() try("http://127.0.0.1:9/colours.mp4", "remote") end
    if frame == 30 then video:DestroyVideo() try(MEDIA .. "../Media/colours.mp4", "climbing") end
    if frame == 40 then video:DestroyVideo() try(CLIP, "focus") end
    if frame == 103 then video:OnApplicationFocus(false) print("paused " .. tostring(video:IsPaused())) end
    if frame == 110 then video:OnApplicationFocus(true) print("playing " .. tostring(video:IsPlaying())) end
    if frame == 120 then
      video:Pause()
      video:OnApplicationFocus(false)
      video:OnApplicationFocus(true)
      print("still paused " .. tostring(video:IsPaused()))
      video:DestroyVideo()
      video:OnApplicationFocus(false)
    end
    -- The SDK holds reports after the first for three seconds.
    if frame == 400 then Host.Engine.Application.Quit(0) end
)");
  // The script quits at frame 400. The last event is posted at frame 120, and the 280 frames after
  // it are about 4.5 s, longer than the three seconds a report may be held.
  const auto outcome = package.run(" --frames 1200");
  ASSERT_EQ(outcome.status, 0) << outcome.output;
  const std::string& out = outcome.output;
  // A refused address must still call the finish callback, once and with false, so that a script
  // waiting for the video can go on.
  for (const char* label : {"missing", "playlist", "remote", "climbing"}) {
    EXPECT_EQ(apptest::occurrences(out, std::string(label) + " finished false"), 1) << label << "\n" << out;
    EXPECT_EQ(apptest::occurrences(out, std::string(label) + " started"), 0) << label;
  }
  // One error for each refused address, which also means that the good clip logged none.
  EXPECT_EQ(apptest::occurrences(out, "!!! OnErrorReceived: "), 4) << out;
  EXPECT_EQ(apptest::occurrences(out, "focus started"), 1) << out;
  EXPECT_NE(out.find("paused true"), std::string::npos) << out;
  EXPECT_NE(out.find("playing true"), std::string::npos) << out;
  EXPECT_NE(out.find("still paused true"), std::string::npos)
      << "only a pause by the loss of focus ends with it";
  // Initialised at frame 40, the focus went at frame 103: a second and a bit, rounded up. Two losses
  // of focus while the video was valid post; the one after DestroyVideo does not.
  const auto events = play_video_events(package);
  ASSERT_EQ(events.size(), 2u) << out;
  EXPECT_EQ(events[0].value("action", ""), "OnPause");
  EXPECT_EQ(events[0].value("event_type", ""), "Test");
  // The script passed the full path, but the event carries just the file name.
  EXPECT_EQ(events[0].value("path", ""), "colours.mp4");
  // From frame 40 to frame 103 is 63 frames of 16 ms, 1.008 s, which rounds up to 2. The value is
  // posted as a string.
  EXPECT_EQ(events[0].value("time", ""), "2");
  EXPECT_EQ(apptest::occurrences(out, "!!! WritePlayfabOnNotFocus video end"), 2);
}

// The first run loads one clip twice on the same image and must find the entity, the player and
// the texture reused. The second run destroys the video and checks that the image is left without
// it.
TEST(Video, LoadVideoLoopsOnAnImageWithOnePlayerAndDestroyVideoClearsIt) {
  VideoPackage package;
  package.script(R"(
    local M = Host.VideoPlayManager.Inst
    if frame == 0 then
      M:LoadVideo(decor, "colours.mp4", 64, 64)
      FIRST = decor.gameObject:GetComponent("VideoEntity")
      M:LoadVideo(decor, "colours.mp4", 64, 64)
      local entity = decor.gameObject:GetComponent("VideoEntity")
      print("same entity " .. tostring(entity == FIRST) .. ", same player " ..
            tostring(entity.videoPlayer == decor.gameObject:GetComponent("VideoPlayer")))
      RT = entity.rt
    end
    if frame == 5 then
      local entity = decor.gameObject:GetComponent("VideoEntity")
      print("same texture " .. tostring(entity.rt == RT) .. ", looping " .. tostring(entity.videoPlayer.isLooping))
    end
    -- The device's own player covers the screen until told to stop.
    local function overlay() return Host.Engine.SceneObject.Find("VideoPlayerOverlay") end
    if frame == 100 then Host.CVideoPlayer.PlayVideo(CLIP) end
    if frame == 110 then
      print("overlay playing " .. tostring(overlay() ~= nil and overlay():GetComponent("VideoPlayer").isPlaying))
      Host.CVideoPlayer.StopVideo()
    end
    if frame == 115 then print("overlay gone " .. tostring(overlay() == nil)) end
    if frame == 224 then Host.Engine.Application.Quit(0) end
)");
  // 224 frames of 16 ms: 3.6 s, past the clip's three seconds, so it shows its first colour again.
  const auto [outcome, picture] = package.photograph("decor.png", 320, 180);
  ASSERT_EQ(outcome.status, 0) << outcome.output;
  EXPECT_NE(outcome.output.find("same entity true, same player true"), std::string::npos) << outcome.output;
  EXPECT_NE(outcome.output.find("same texture true, looping true"), std::string::npos) << outcome.output;
  EXPECT_NE(outcome.output.find("overlay playing true"), std::string::npos) << outcome.output;
  // StopVideo is called at frame 110 and the overlay is looked for at frame 115, so it need not
  // vanish within the call. It also has to be gone before the picture at frame 224, which it would
  // cover.
  EXPECT_NE(outcome.output.find("overlay gone true"), std::string::npos) << outcome.output;
  ASSERT_TRUE(picture) << outcome.output;
  // At 3.58 s the clip is 0.58 s into its second round. A clip that had stopped at its end would
  // not be back at its first colour.
  EXPECT_EQ(hue(*picture, 240, 90), Hue::Red) << "the video on the image started over";

  package.script(R"(
    local M = Host.VideoPlayManager.Inst
    if frame == 0 then M:LoadVideo(decor, "colours.mp4", 64, 64) end
    if frame == 100 then
      M:DestroyVideo(decor.gameObject)
      print("entity after destroy " .. tostring(decor.gameObject:GetComponent("VideoEntity") == nil))
    end
    if frame == 104 then
      print("entity gone " .. tostring(decor.gameObject:GetComponent("VideoEntity") == nil) ..
            ", player gone " .. tostring(decor.gameObject:GetComponent("VideoPlayer") == nil) ..
            ", sprite " .. tostring(decor.sprite == nil))
      Host.Engine.Application.Quit(0)
    end
)");
  const auto [after, plain] = package.photograph("destroyed.png", 320, 180);
  ASSERT_EQ(after.status, 0) << after.output;
  // This line is printed at frame 104, four frames after DestroyVideo, so the components may be
  // removed after the call returns. What the script prints at frame 100 is logged but not checked.
  EXPECT_NE(after.output.find("entity gone true, player gone true, sprite true"), std::string::npos)
      << after.output;
  ASSERT_TRUE(plain);
  // At frame 104 the clip would be about 1.7 s in and green, so a video still on the image would
  // fail here.
  EXPECT_EQ(hue(*plain, 240, 90), Hue::Other) << "the image no longer shows the video";
}

// Three runs: the intro played to its end, the same package started again to show that the stored
// version is read back, and an emptied package where two taps cut the intro short.
TEST(Video, TheIntroPlaysOnceStoresTheVersionAndTwoTapsSkipIt) {
  VideoPackage package;
  test_support::Movie short_movie;
  // One colour makes a movie of one second, so it is over well before the script prints the stored
  // version at frame 90, about 1.4 s in.
  short_movie.colours = {{255, 0, 0}};
  ASSERT_TRUE(test_support::write_movie(package.media / "intro.mp4", short_movie));
  const std::string intro = R"(
    local I = Host.ChinaIntroManager.Instance
    local skip = wnd.transform:Find("Skip").gameObject:GetComponent("Button")
    local prompt = wnd.transform:Find("SkipText").gameObject:GetComponent("Text")
    if frame == 0 then
      print("needed " .. tostring(I:NeedPlayIntro()))
      local step = I:ShowIntro(screen, screen:GetComponent("RawImage"), MEDIA .. "intro.mp4", 64, 64, prompt, skip)
      Host.CoroutineStarter.Instance:StartCoroutine(step)
    end
    if TAPS and frame == 20 then
      skip.onClick:Invoke()
      print("prompt " .. tostring(prompt.gameObject.activeSelf) .. ", showing " .. tostring(screen.activeSelf))
    end
    if TAPS and frame == 30 then skip.onClick:Invoke() end
    if frame == 34 and TAPS then print("after skip showing " .. tostring(screen.activeSelf)) end
    if frame == 90 then print("stored " .. I:GetLastPlayIntroVersion()) end
    -- The SDK holds reports after the first for three seconds.
    if frame == 360 then Host.Engine.Application.Quit(0) end
)";
  package.script(intro);
  // The script waits until frame 360 so that the End event, held back behind Begin, is written to
  // the reports before the client quits.
  const auto first = package.run(" --frames 1200");
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_NE(first.output.find("needed true"), std::string::npos) << first.output;
  auto events = play_video_events(package);
  ASSERT_EQ(events.size(), 2u) << first.output;
  for (const auto& event : events) EXPECT_EQ(event.value("path", ""), "intro.mp4");
  // The order matters: the events are read oldest first, so Begin must come before End.
  EXPECT_EQ(events[0].value("action", ""), "Begin");
  EXPECT_EQ(events[0].value("time", ""), "0");
  EXPECT_EQ(events[1].value("action", ""), "End");
  EXPECT_EQ(events[1].value("time", ""), "2") << "a second's video and the frames around it, rounded up";
  EXPECT_EQ(events[1].value("skipVideo", ""), "False");
  EXPECT_NE(first.output.find("stored Development Build"), std::string::npos) << first.output;

  // Seen once: never again.
  const auto second = package.run(" --frames 1200");
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_NE(second.output.find("needed false"), std::string::npos) << second.output;
  // The reports file keeps growing from run to run, so two is still the total of both runs. The
  // script starts ShowIntro again whatever NeedPlayIntro answers, so ShowIntro itself has to hold
  // back here.
  EXPECT_EQ(play_video_events(package).size(), 2u) << "nothing more was posted";

  // Emptying the folders clears the stored version, so the intro is needed again, and the reports,
  // so the count below starts from zero. The first package's files are gone from here on.
  VideoPackage fresh;  // the same folders, emptied
  // This is the full-length clip, not the short one. The second tap comes at frame 30, about 0.5 s
  // in, so the screen is hidden by the skip and not by the end of the movie.
  ASSERT_TRUE(test_support::write_movie(fresh.media / "intro.mp4"));
  // The flag is set at the top of the body, ahead of the code that reads it. The first two runs
  // leave it nil, so their taps do not happen.
  fresh.script("TAPS = true\n" + intro);
  const auto skipped = fresh.run(" --frames 1200");
  ASSERT_EQ(skipped.status, 0) << skipped.output;
  // The first tap, at frame 20, just brings up the prompt and leaves the video showing.
  EXPECT_NE(skipped.output.find("prompt true, showing true"), std::string::npos) << skipped.output;
  // The second tap, at frame 30, ends it; the script looks four frames later.
  EXPECT_NE(skipped.output.find("after skip showing false"), std::string::npos) << skipped.output;
  events = play_video_events(fresh);
  ASSERT_EQ(events.size(), 2u) << skipped.output;
  EXPECT_EQ(events[1].value("skipVideo", ""), "True");
  // A skipped intro counts as seen: the version is stored just as after a full play.
  EXPECT_NE(skipped.output.find("stored Development Build"), std::string::npos) << skipped.output;
}

// The two requests are chained: the control request is made inside the answer to the data request,
// and the client quits inside the answer to the control request. Starting and stopping the audio
// service come in between, and a script error in either would keep the control request from being
// made.
TEST(Video, TheVoiceRoomStandInAnswersAFrameLaterThatThereIsNoRoom) {
  Package package;
  package.lua(R"(
function StartUp()
  local notify = Host.LumoManager.notifyCallback
  local asked
  notify.onGetJsonDataCallback = function(json)
    print("data answer at +" .. (Host.Engine.Time.frameCount - asked) .. " " .. json)
    local V = Host.VQSdkManager.Inst
    V:VQStartAudioSvc()
    V:VQStopAudioSvc()
    asked = Host.Engine.Time.frameCount
    V:VQControlAudioSvc('{"cmd":"mute"}')
  end
  notify.onControlCallback = function(json)
    print("control answer at +" .. (Host.Engine.Time.frameCount - asked) .. " " .. json)
    Host.Engine.Application.Quit(0)
  end
  asked = Host.Engine.Time.frameCount
  Host.VQSdkManager.Inst:VQGetJsonData()
end
)");
  const auto outcome = package.run(" --frames 1200");
  ASSERT_EQ(outcome.status, 0) << outcome.output;
  const std::string& out = outcome.output;
  // "+1" is the number of frames between request and answer, so an answer given inside the call
  // would print "+0" and fail. The JSON is compared as text, so the order of its keys and its
  // spacing count too.
  EXPECT_NE(
      out.find(
          R"(data answer at +1 {"callType":"GetJsonDataCallback","code":-1,"message":"voice room not available on this desktop client"})"),
      std::string::npos)
      << out;
  // The frame is noted again just before this request, so its delay is counted apart from the
  // first one.
  EXPECT_NE(
      out.find(
          R"(control answer at +1 {"callType":"ControlCallback","code":-1,"message":"voice room not available on this desktop client"})"),
      std::string::npos)
      << out;
}

}  // namespace

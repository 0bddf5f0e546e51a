// The director and its graph: hooks in order as the play head enters, crosses and leaves clips under
// each wrap mode, pauses that tell a clip's end from an early stop, a graph stopped from inside its
// own hook, and timeline files whose errors name the field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/failure.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/timeline/playable_director.h"

namespace {

using engine::FrameData;
using engine::Playable;

// Plays a timeline with one clip whose behaviour writes each hook it receives into this journal,
// next to the director's own events, and compares the entries in order. Time moves when a test
// steps the director, 0.1 s a frame, so every entry can be worked out by hand. The journal is
// shared by all tests and each new Fixture clears it, so a test must read its entries before it
// builds a second one. The timeline loader is tested separately, on its values and its error
// messages.
std::vector<std::string> journal;

// Tells a clip's end from an early stop: a pause is "ended" when one more step would pass the
// clip's duration. At 0.25 of a 0.25 s clip, 0.25 + 0.1 is past it; at 0.30 of a 1 s clip, 0.40 is
// not, so the entry reads "open".
std::string stamp(const char* what, const Playable& p, const FrameData& info) {
  return fmt::format(
      "{} {:.2f} {}", what, p.GetTime(),
      info.effectivePlayState == engine::PlayState::Paused && p.GetTime() + info.deltaTime > p.GetDuration()
          ? "ended"
          : "open");
}

class Recorder : public engine::PlayableBehaviour {
 public:
  // Runs inside the play hook after its journal entry, so a test can act on the director while the
  // graph is in the middle of a call.
  std::function<void()> on_play;
  void OnGraphStart(Playable&) override { journal.push_back("start"); }
  void OnGraphStop(Playable&) override { journal.push_back("stop"); }
  void OnPlayableCreate(Playable&) override { journal.push_back("create"); }
  void OnPlayableDestroy(Playable&) override { journal.push_back("destroy"); }
  void OnBehaviourPlay(Playable& p, const FrameData& info) override {
    journal.push_back(stamp("play", p, info));
    if (on_play) on_play();
  }
  void OnBehaviourPause(Playable& p, const FrameData& info) override {
    journal.push_back(stamp("pause", p, info));
  }
  void PrepareFrame(Playable&, const FrameData&) override { journal.push_back("prepare"); }
  void ProcessFrame(Playable&, const FrameData&, engine::SceneObject*) override {
    journal.push_back("process");
  }
};

class RecorderAsset : public engine::PlayableAsset {
 public:
  std::function<void()> on_play;
  reflect::Ref<Playable> CreatePlayable(engine::PlayableGraph&,
                                        const reflect::Ref<engine::SceneObject>&) override {
    auto b = reflect::make<Recorder>();
    // Copied when the playable is made: a change to the asset's function reaches the next graph,
    // not one already built.
    b->on_play = on_play;
    return carrying(b);
  }
};

struct Fixture {
  engine::World world{"Timeline"};
  reflect::Ref<engine::PlayableDirector> director;
  reflect::Ref<RecorderAsset> asset = reflect::make<RecorderAsset>();
  std::vector<std::string> events;

  /// One clip on [start, start + length) of a timeline `duration` long.
  Fixture(double start, double length, double duration, engine::DirectorWrapMode mode) {
    journal.clear();
    auto timeline = reflect::make<engine::TimelineAsset>();
    timeline->duration = duration;
    auto track = reflect::make<engine::TrackAsset>();
    auto clip = reflect::make<engine::TimelineClip>();
    clip->start = start;
    clip->duration = length;
    clip->asset = asset;
    track->clips.push_back(clip);
    timeline->tracks.push_back(track);
    director = world.create_object("Director")->AddComponent<engine::PlayableDirector>();
    director->extrapolationMode = mode;
    director->set_playableAsset(timeline);
    for (auto* e : {&director->played, &director->paused, &director->stopped}) {
      // The listener outlives this loop turn, so it takes its own copy of the name.
      const std::string name = e == &director->played   ? "played"
                               : e == &director->paused ? "paused"
                                                        : "stopped";
      (*e)->AddListener(reflect::Delegate<void(reflect::Ref<engine::PlayableDirector>)>::from(
          [this, name](reflect::Ref<engine::PlayableDirector>) { journal.push_back(name); }));
    }
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) director->advance(0.1f);
  }
};

TEST(PlayableDirector, RunsAClipThroughAndStopsAtTheEndOfWrapModeNone) {
  Fixture f(0.25, 0.25, 1, engine::DirectorWrapMode::None);
  f.director->Play();
  // Frame n evaluates (n - 1) * 0.1 s. Frame 4 at 0.3 is 0.05 into the clip, frame 5 processes it
  // a second time, and frame 6 at 0.5 finds it over. The remaining frames carry the play head past
  // the end at 1 s.
  f.frames(12);
  // The first frame evaluates 0 and moves nothing: the clip is entered at the fourth.
  EXPECT_EQ(journal, (std::vector<std::string>{"create", "start", "played", "play 0.05 open", "prepare",
                                               "process", "prepare", "process", "pause 0.25 ended", "stop",
                                               "destroy", "stopped"}));
  EXPECT_EQ(f.director->state(), engine::PlayState::Paused);
  // Stopping drops the graph, so the director holds none until it plays again.
  EXPECT_EQ(f.director->graph(), nullptr);
}

TEST(PlayableDirector, AStopOrPauseInsideAClipIsNotItsEnd) {
  Fixture f(0, 1, 2, engine::DirectorWrapMode::Hold);
  f.director->Play();
  // Evaluates 0, 0.1, 0.2 and 0.3, which gives the four prepare and process pairs.
  f.frames(4);
  f.director->Pause();
  f.director->Resume();
  // As after Play, the first frame after Resume moves nothing, so Stop still finds the clip at
  // 0.30.
  f.frames(1);
  f.director->Stop();
  EXPECT_EQ(journal, (std::vector<std::string>{
                         "create",  "start",   "played",          "play 0.00 open", "prepare",
                         "process", "prepare", "process",         "prepare",        "process",
                         "prepare", "process", "pause 0.30 open", "paused",         "play 0.30 open",
                         "prepare", "process", "pause 0.30 open", "stop",           "destroy",
                         "stopped"}));
  // Stop rewinds the director; Pause had kept the time.
  EXPECT_EQ(f.director->time(), 0);
}

TEST(PlayableDirector, HoldsItsLastFrameAndLoopsBackInto) {
  Fixture hold(0.5, 0.5, 1, engine::DirectorWrapMode::Hold);
  hold.director->Play();
  // Fifteen frames would reach 1.4 s, but Hold keeps the time at 1 and the director playing.
  hold.frames(15);
  EXPECT_DOUBLE_EQ(hold.director->time(), 1);
  EXPECT_EQ(hold.director->state(), engine::PlayState::Playing);
  // The clip ends together with the timeline, and the frames held after that must not report its
  // end again.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "pause 0.50 ended"), 1);

  Fixture loop(0, 0.5, 1, engine::DirectorWrapMode::Loop);
  loop.director->Play();
  // The play head covers 2.4 s of a 1 s loop and enters the clip at 0, 1 and 2, hence three plays.
  // The clip covers half the loop, so it is left before each new entry.
  loop.frames(25);
  EXPECT_LT(loop.director->time(), 1);
  // The space in the prefix keeps the director's "played" event out of the count.
  EXPECT_EQ(std::count_if(journal.begin(), journal.end(),
                          [](const std::string& s) { return s.starts_with("play "); }),
            3);
}

TEST(PlayableDirector, AGraphStoppedFromItsOwnHookEndsThereAndTearsDownOnce) {
  Fixture f(0, 1, 2, engine::DirectorWrapMode::Hold);
  // Stop arrives while the graph is still inside the hook. "stopped" is therefore logged before
  // "stop" and "destroy", the reverse of a Stop from outside, and the frame goes no further to
  // prepare or process.
  f.asset->on_play = [&] { f.director->Stop(); };
  f.director->Play();
  // The two extra frames show that nothing runs or is torn down a second time.
  f.frames(3);
  EXPECT_EQ(journal, (std::vector<std::string>{"create", "start", "played", "play 0.00 open",
                                               "pause 0.00 open", "stopped", "stop", "destroy"}));
  journal.clear();
  f.asset->on_play = nullptr;
  f.director->Play();  // a new graph
  f.frames(1);
  EXPECT_EQ(journal,
            (std::vector<std::string>{"create", "start", "played", "play 0.00 open", "prepare", "process"}));
}

struct BadTimeline {
  const char* text;
  // Text that the error message must contain, usually the path of the field.
  const char* names;
};

// GoogleTest finds this overload by the argument's type and uses it to show a case by its field
// path.
void PrintTo(const BadTimeline& bad, std::ostream* out) { *out << bad.names; }

class TimelineFileErrors : public ::testing::TestWithParam<BadTimeline> {};

TEST_P(TimelineFileErrors, NameTheFieldAtFault) {
  try {
    // Loading has to throw. If it returns, FAIL records the failure and leaves the test.
    engine::load_timeline_asset(std::string_view(GetParam().text), "t.playable");
    FAIL() << "loaded";
  } catch (const base::Failure& failure) {
    EXPECT_NE(std::string(failure.what()).find(GetParam().names), std::string::npos) << failure.what();
  }
}

// Indices in the paths count from 0. The last case has valid fields and one unknown key, which
// must be refused by name.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimelineFileErrors,
    ::testing::Values(
        BadTimeline{R"({"tracks": [{"name": "a", "type": "Sideways"}]})", "tracks[0].type"},
        BadTimeline{R"({"tracks": [{"name": "a", "clips": [{"start": -1}]}]})", "tracks[0].clips[0].start"},
        BadTimeline{R"({"tracks": [{"name": "a", "clips": [{"asset": {"type": "NoSuchAsset"}}]}]})",
                    "tracks[0].clips[0].asset"},
        BadTimeline{
            R"({"tracks": [{"name": "a", "clips": [{"duration": 1, "asset": {"type": "PlayableAsset"}, "speed": 2}]}]})",
            "speed"}));

TEST(TimelineFile, ReadsTracksClipsAndExposedReferences) {
  const auto t = engine::load_timeline_asset(std::string_view(R"({"tracks": [
      {"name": "On", "type": "Activation", "clips": [{"start": 1, "duration": 2, "clipIn": 0.5, "timeScale": 2}]}]})"),
                                             "t.playable");
  // The name comes from the file name without its extension.
  EXPECT_EQ(t->name, "t");
  EXPECT_DOUBLE_EQ(t->duration, 3) << "the end of the last clip";
  ASSERT_EQ(t->FindTrack("On")->clips.size(), 1u);
  const auto& clip = *t->FindTrack("On")->clips[0];
  // One second into the clip at twice the speed, plus the 0.5 s skipped at its start: (2 - 1) * 2
  // + 0.5.
  EXPECT_DOUBLE_EQ(clip.ToLocalTime(2), 2.5);
  // The local time at the clip's end, with the skipped part included: 2 * 2 + 0.5.
  EXPECT_DOUBLE_EQ(clip.local_duration(), 4.5);
  EXPECT_EQ(t->FindTrack("Off"), nullptr);
}

}  // namespace

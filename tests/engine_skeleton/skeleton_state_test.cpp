// Playback: what the tracks report and when, how queued entries are timed, and the poses they give.
#include <gtest/gtest.h>

#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/skeleton/skeleton_state.h"
#include "skeleton_fixture.h"

namespace {

using engine::SkeletonEventType;

// Turns each callback into one line of text, so a test can compare a whole run of events, order
// included, with a list of strings. The callbacks hold a pointer to this object, so it must stay
// in place for as long as the state may still dispatch to them.
struct Recorder {
  std::vector<std::string> heard;
  void listen(engine::SkeletonState& state) {
    for (auto type : {SkeletonEventType::Start, SkeletonEventType::Interrupt, SkeletonEventType::End,
                      SkeletonEventType::Complete, SkeletonEventType::Event})
      state.listeners.Add(type, [this, type](engine::TrackEntry& e, const engine::SkeletonEvent* event) {
        // Indexed by the enum's integer value, so the order here has to match the order of the
        // enumerators, not that of the loop above.
        static const char* names[] = {"start", "interrupt", "end", "complete", "event"};
        std::string line = std::string(names[static_cast<int>(type)]) + " " + e.animationName();
        // The event pointer may be null, and then the line ends at the animation's name. The
        // number comes from the key, not from the event's default, which is how the key that
        // overrides 7 shows up as "hit=8".
        if (event) line += " " + event->data->name + "=" + std::to_string(event->key->intValue);
        heard.push_back(line);
      });
  }
};

// The state and the pose are both built from `data`, so `data` has to be declared before them:
// members are initialised in order of declaration.
struct SkeletonState : ::testing::Test {
  reflect::Ref<engine::SkeletonData> data = skeleton_test::hero();
  engine::SkeletonState state{data};
  engine::Skeleton pose{data};
  Recorder rec;
};

// Events are gathered while time moves and handed out later. The first two updates bring attack to
// 1.2 s, past its keys at 0.2, 0.5 and 0.8 s and its end at 1 s.
TEST_F(SkeletonState, ListenersHearOnlyFromDispatchInOrder) {
  rec.listen(state);
  auto entry = state.SetAnimation(0, "attack", false);
  int mine = 0;
  // Added to the entry rather than the state, so this counter follows that one playback of attack.
  entry->listeners.Add(SkeletonEventType::Complete,
                       [&](engine::TrackEntry&, const engine::SkeletonEvent*) { ++mine; });
  state.Update(0.6f);
  EXPECT_TRUE(rec.heard.empty());  // nothing inside the calls that caused it
  state.DispatchEvents();
  state.Update(0.6f);
  // Runs far past the end without looping: the list below still holds a single "complete attack".
  state.Update(5);
  state.DispatchEvents();
  EXPECT_EQ(rec.heard, (std::vector<std::string>{"start attack", "event attack hit=7", "event attack hit=8",
                                                 "event attack hit=7", "complete attack"}));
  EXPECT_EQ(mine, 1);

  // A loop completes each time round and fires its frame-0 event on every pass, the first included.
  rec.heard.clear();
  // Replacing attack reports its interrupt and end before the start of wave. The updates then
  // reach 0.5, 1.5 and 2.5 s of a 1 s loop, which gives three frame-0 events and two completions.
  state.SetAnimation(0, "wave", true);
  state.Update(0.5f);
  state.Update(1.0f);
  state.Update(1.0f);
  state.DispatchEvents();
  EXPECT_EQ(rec.heard, (std::vector<std::string>{"interrupt attack", "end attack", "start wave",
                                                 "event wave step=0", "complete wave", "event wave step=0",
                                                 "complete wave", "event wave step=0"}));
}

// Removal has to take effect in the middle of a dispatch: the first listener drops the second
// before its turn comes, so `second` stays 0.
TEST_F(SkeletonState, ListenersMayRemoveThemselvesAndOthersWhileFiring) {
  int first = 0, second = 0;
  // Captured by reference because the ids are known only once Add has returned, after the
  // callbacks are made.
  int32_t a = 0, b = 0;
  a = state.listeners.Add(SkeletonEventType::Start, [&](engine::TrackEntry&, const engine::SkeletonEvent*) {
    ++first;
    state.listeners.Remove(a);
    state.listeners.Remove(b);
    state.SetAnimation(1, "idle", false);  // told in the same dispatch, after this one
  });
  b = state.listeners.Add(SkeletonEventType::Start,
                          [&](engine::TrackEntry&, const engine::SkeletonEvent*) { ++second; });
  rec.listen(state);
  state.SetAnimation(0, "attack", false);
  state.DispatchEvents();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(rec.heard, (std::vector<std::string>{"start attack", "start idle"}));
  // A later start, in a new dispatch, shows that the removal lasts: `first` does not go past 1.
  state.SetAnimation(0, "wave", false);
  state.DispatchEvents();
  EXPECT_EQ(first, 1);
}

TEST_F(SkeletonState, UnknownAnimationsAndNegativeTracksMakeNoEntry) {
  std::vector<std::string> errors;
  // The log handler is shared by the whole process, so the old one is kept to be put back.
  const auto previous = engine::Log::handler();
  engine::Log::set_handler([&](const engine::LogEntry& e) {
    if (e.type == engine::LogType::Error) errors.push_back(e.text);
  });
  EXPECT_FALSE(state.SetAnimation(0, "dance", false));
  EXPECT_FALSE(state.AddAnimation(-1, "idle", false, 0));
  // Put back before the assertions, because a failing ASSERT returns from the test at once and
  // would leave a handler that refers to the dead `errors` vector.
  engine::Log::set_handler(previous);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("hero"), std::string::npos);
  EXPECT_NE(errors[0].find("dance"), std::string::npos);
  EXPECT_NE(errors[1].find("idle"), std::string::npos);
  // A refused call leaves its track empty, and asking for a negative track gives an empty result
  // too.
  EXPECT_FALSE(state.GetCurrent(0));
  EXPECT_FALSE(state.GetCurrent(-1));
}

// When a queued entry starts: seconds after the queue call.
struct QueueCase {
  const char* name;
  // Null means that nothing is on the track when wave is queued.
  const char* first;
  bool first_loop;
  float played;  // before queueing
  float mix;
  // Above zero it counts from the start of the previous entry. At zero or below it counts from
  // that entry's end, less the mix: attack lasts 1 s, so -0.5 starts wave at 0.5 s.
  float delay;
  float starts;
};

// Keeps the listed test names the same from one build to the next.
void PrintTo(const QueueCase& c, std::ostream* out) { *out << c.name; }

class QueueTiming : public ::testing::TestWithParam<QueueCase> {};

// Checks the track just before and just after the expected moment, 0.01 s to each side. For a
// start at 0.75 s it looks at 0.74 and at 0.76 s.
TEST_P(QueueTiming, StartsWhenTheRulesSay) {
  const QueueCase& c = GetParam();
  auto data = skeleton_test::hero();
  engine::SkeletonState state(data);
  // Set before anything is queued, since the expected start depends on the mix.
  state.data().defaultMix = c.mix;
  if (c.first) {
    state.SetAnimation(0, c.first, c.first_loop);
    state.Update(c.played);
  }
  state.AddAnimation(0, "wave", false, c.delay);
  // Being current is not enough: an entry whose trackTime is still negative is waiting out its
  // delay and does not count as playing.
  const auto playing = [&] {
    auto e = state.GetCurrent(0);
    return e && e->animationName() == "wave" && e->trackTime >= 0;
  };
  state.Update(c.starts - 0.01f);
  EXPECT_FALSE(playing()) << c.name;
  state.Update(0.02f);
  EXPECT_TRUE(playing()) << c.name;
}

// The expected starts take off the time already played. Attack played for 0.1 s with a delay of
// 0.3 has 0.2 s to wait; idle loops every 2 s, so after 2.5 s its current pass ends at 4 s, 1.5 s
// away.
INSTANTIATE_TEST_SUITE_P(
    Rulings, QueueTiming,
    ::testing::Values(QueueCase{"at the end", "attack", false, 0.25f, 0, 0, 0.75f},
                      QueueCase{"at the end less the mix", "attack", false, 0, 0.25f, 0, 0.75f},
                      QueueCase{"before the end by a negative delay", "attack", false, 0, 0, -0.5f, 0.5f},
                      QueueCase{"a positive delay from the start", "attack", false, 0.1f, 0, 0.3f, 0.2f},
                      QueueCase{"at the end of a loop's current pass", "idle", true, 2.5f, 0, 0, 1.5f},
                      QueueCase{"on an empty track from now", nullptr, false, 0, 0, 0.4f, 0.4f}),
    [](const auto& info) {
      // GoogleTest does not accept spaces or apostrophes in a test name. Any other punctuation in
      // a new case's name would need replacing here as well.
      std::string name = info.param.name;
      for (char& ch : name)
        if (ch == ' ' || ch == '\'') ch = '_';
      return name;
    });

TEST_F(SkeletonState, MixingFadesWhatOnlyTheOldEntryKeysTowardTheSetupPose) {
  state.SetAnimation(0, "wave", false);
  // Set between the two calls, so that it governs the change from wave to attack.
  state.data().defaultMix = 1;
  state.SetAnimation(0, "attack", false);
  state.Update(0.25f);
  state.Apply(pose);
  const engine::Bone& arm = pose.bones()[1];
  // wave holds the arm at 90 degrees, attack does not key rotation: three quarters of wave remain.
  EXPECT_NEAR(arm.rotation, 67.5f, 1e-3f);
  // attack moves it to 10 + 5 at 0.25 s, mixed in by a quarter from the setup 10.
  EXPECT_NEAR(arm.x, 11.25f, 1e-3f);

  // After the mix only attack shows; slots keyed by wave alone keep what they got.
  state.Update(1);
  // Attack is now at 1.25 s, past both its 1 s length and the 1 s mix. It holds its last key, 20,
  // on top of the setup x of 10, which makes 30.
  state.Apply(pose);
  EXPECT_NEAR(pose.bones()[1].x, 30.f, 1e-3f);
  EXPECT_TRUE(state.GetCurrent(0)->IsComplete());
}

TEST_F(SkeletonState, SlotKeysAndTheMeshFollowThePoseAndFlips) {
  state.SetAnimation(0, "wave", false);
  state.Update(0.25f);
  state.Apply(pose);
  // The slot's colour goes from green at 0 s to blue at 1 s, so a quarter of the way leaves 0.75
  // green and 0.25 blue.
  EXPECT_NEAR(pose.slots()[1].color.g, 0.75f, 1e-3f);
  EXPECT_NEAR(pose.slots()[1].color.b, 0.25f, 1e-3f);
  // Apply sets the bones' local values; the world transforms have to follow from them before the
  // quads are built.
  pose.UpdateWorldTransform();
  engine::SkeletonQuads quads;
  quads.build(pose, 1, glm::vec4(1));
  // Four corners for each visible slot, in slot order: the body takes 0 to 3 and the hand 4 to 7.
  ASSERT_EQ(quads.positions.size(), 8u);
  // The hand: 10 across, 5 along an arm turned to 90 degrees at x 10: centred on (10, 5).
  const glm::vec3 centre = (quads.positions[4] + quads.positions[6]) * 0.5f;
  // Corners 4 and 6 lie diagonally opposite, so their average is the middle of the hand.
  EXPECT_NEAR(centre.x, 10, 1e-4f);
  EXPECT_NEAR(centre.y, 5, 1e-4f);
  // The hand's rectangle starts at x 32 on a page 64 wide and fills its height, so u runs from 0.5
  // to 1 and v from 0 to 1.
  EXPECT_EQ(quads.uvs[4], glm::vec2(0.5f, 0));
  EXPECT_EQ(quads.uvs[6], glm::vec2(1, 1));
  pose.scaleX = -1;
  pose.UpdateWorldTransform();
  // Built at scale 2 and flipped, the centre's x of 10 becomes -20.
  quads.build(pose, 2, glm::vec4(1));
  EXPECT_NEAR((quads.positions[4].x + quads.positions[6].x) * 0.5f, -20, 1e-4f);

  // The attachment key at 0.5 s hides the hand.
  state.Update(0.3f);
  state.Apply(pose);
  // The time is now 0.55 s. With the hand hidden, only the body's four corners remain.
  quads.build(pose, 1, glm::vec4(1));
  EXPECT_EQ(quads.positions.size(), 4u);
}

// Timelines whose keys fall at different times, stepped and linear: however a track gets to a
// time (small steps across keys, loops, jumps back and far ahead), it poses as an entry that
// starts there does.
TEST(SkeletonPose, DependsOnTheTimeAloneNotOnTheWayThere) {
  const auto data = engine::load_skeleton_data(std::string_view(R"({
    "name": "staggered", "page": {"width": 8, "height": 8},
    "bones": [{"name": "root"}, {"name": "arm", "parent": "root"}],
    "regions": [{"name": "a", "rect": [0, 0, 4, 4]}, {"name": "b", "rect": [4, 0, 4, 4]}],
    "slots": [{"name": "s", "bone": "arm", "attachment": "a"}],
    "animations": [{"name": "walk", "duration": 1.2,
      "bones": [
        {"bone": "root", "rotate": [{"time": 0, "angle": 0}, {"time": 0.3, "angle": 90},
                                    {"time": 0.7, "angle": -30, "curve": "stepped"},
                                    {"time": 1, "angle": 10}]},
        {"bone": "arm", "translate": [{"time": 0.1, "x": 1}, {"time": 0.5, "x": 4, "y": 2},
                                      {"time": 0.9, "y": -1}]}],
      "slots": [{"slot": "s",
        "attachment": [{"time": 0, "name": "a"}, {"time": 0.2, "name": "b"}, {"time": 0.6, "name": null},
                       {"time": 1.1, "name": "a"}],
        "color": [{"time": 0.4, "color": "ff000080"}, {"time": 0.8, "color": "00ff00ff"}]}]}]
  })"),
                                               "staggered.skeleton", {});
  engine::SkeletonState state(data);
  engine::Skeleton pose(data);
  // The entry is kept so that the loop below can write its trackTime directly.
  const auto entry = state.SetAnimation(0, "walk", true);
  // Several steps end at about a key's time, where a wrong choice of key would show: the first
  // four reach 0.05, 0.1, 0.7 and 0.9 s.
  const float steps[] = {0.05f, 0.05f, 0.05f, 0.2f, 0.01f, 0.39f, 0.3f, 0.25f, 2.5f, 0.6f, 0.0f, 0.15f};
  const float jumps[] = {-1, -1, 0.65f, -1, 0.0f, -1, 3.3f, -1, 0.95f, -1, -1, 0.35f};  // trackTime, or none
  for (size_t i = 0; i < std::size(steps); ++i) {
    // The jump comes first and the step is added to it: 3.3 and then 0.3 gives 3.6 s, right at the
    // seam between two 1.2 s loops.
    if (jumps[i] >= 0) entry->trackTime = jumps[i];
    state.Update(steps[i]);
    state.Apply(pose);

    // A new state and pose on each turn, applied once and never updated, carry nothing over from
    // earlier times, so they serve as the reference.
    engine::SkeletonState fresh_state(data);
    engine::Skeleton fresh(data);
    fresh_state.SetAnimation(0, "walk", true)->trackTime = entry->trackTime;
    fresh_state.Apply(fresh);
    const std::string at = "at " + std::to_string(entry->animationTime());
    // Compared exactly, not within a tolerance: the same time has to give the same floats by
    // either route.
    EXPECT_EQ(pose.bones()[0].rotation, fresh.bones()[0].rotation) << at;
    EXPECT_EQ(pose.bones()[1].x, fresh.bones()[1].x) << at;
    EXPECT_EQ(pose.bones()[1].y, fresh.bones()[1].y) << at;
    EXPECT_EQ(pose.slots()[0].attachment, fresh.slots()[0].attachment) << at;
    EXPECT_EQ(pose.slots()[0].color, fresh.slots()[0].color) << at;
  }
}

}  // namespace

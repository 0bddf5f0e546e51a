// Clips and the clip player: fields animated through the registry, events by name in every wrap
// mode, cross-fades and layers, and the frame stage that writes before late readers.
#include <fmt/format.h>

#include "animation_fixture.h"
#include "engine/animation/animation.h"
#include "engine/scene/maths.h"
#include "engine/scene/scene_object.h"
#include "reflect/builder.h"

namespace cliptest {

/// Animated fields of every kind, a method for events, and a late reader of the position.
class Recorder : public engine::Component {
 public:
  // Starts with every part at 1, so an animated alpha can be told from the parts that must stay
  // untouched.
  engine::Color m_Color{1, 1, 1, 1};
  int32_t count = 0;
  bool lit = false;
  std::vector<std::string> heard;
  // Starts at a value the position never takes in the tests, so a LateUpdate that did not run is
  // noticed.
  float late_x = -1;
  // The prefix records which method was called, so one list holds both the order of the events and
  // their parameters.
  void OnEnd(const std::string& text) { heard.push_back("end:" + text); }
  void Amount(float value) { heard.push_back(fmt::format("amount:{}", value)); }
  // Stands for a receiver that fails; the player has to catch this and carry on with the frame.
  void Fails() { throw std::runtime_error("refused"); }
  // Copies the position after the animation stage; if clips were written later in the frame, this
  // would hold the previous frame's value.
  void LateUpdate() override { late_x = transform().local_position().x; }
};

}  // namespace cliptest

// Clips reach fields and methods by these strings. The path "m_Color.a" starts from the registered
// field and goes on into one part of it.
VUSK_CLASS(cliptest::Recorder, engine::Component) {
  type.field("m_Color", &Self::m_Color);
  type.field("count", &Self::count);
  type.field("lit", &Self::lit);
  type.method("OnEnd", &Self::OnEnd);
  type.method("Amount", &Self::Amount);
  type.method("Fails", &Self::Fails);
}

namespace {

using anim_test::AnimationFixture;
using cliptest::Recorder;
using ClipPlayer = AnimationFixture;

/// "Card" with the child "Pivot"; both hold a recorder, the root's hearing the events.
reflect::Ref<Recorder> card(engine::World& world) {
  // Returns the child's recorder, whose fields the clips animate. The root's recorder is reached
  // through heard(), because a player on the root sends its events there.
  auto root = world.create_object("Card");
  root->AddComponent<Recorder>();
  auto pivot = reflect::make<engine::SceneObject>("Pivot");
  pivot->transform().SetParent(&root->transform(), false);
  return pivot->AddComponent<Recorder>();
}

/// What the root's recorder heard.
const std::vector<std::string>& heard(const reflect::Ref<Recorder>& pivot) {
  // Goes up from the child to its parent, so it must be given the recorder that card() returned.
  return pivot->transform().parent_object()->GetComponent<Recorder>()->heard;
}

// At time t the child's x is 2t and its alpha 1 - t, with an event at the end. The script leaves
// the clip in the global "clip", which the scripts run afterwards pick up.
constexpr const char* kMoveClip = R"(
  local E = Host.Engine
  clip = E.AnimationClip()
  clip:SetCurve("Pivot", "Transform", "localPosition.x", E.AnimationCurve.Linear(0, 0, 1, 2))
  clip:SetCurve("Pivot", "Recorder", "m_Color.a", E.AnimationCurve.Linear(0, 1, 1, 0))
  local ev = E.AnimationEvent()
  ev.time = 1; ev.functionName = "OnEnd"; ev.stringParameter = "done"
  clip:AddEvent(ev)
)";

TEST_F(ClipPlayer, MovesAChildAndAColourPartAndFiresTheEndEventInEveryWrapMode) {
  struct Case {
    const char* mode;
    int frames;
    float x, alpha;
    size_t ends;
    bool playing;
  };
  // Eight frames are one pass of the clip. Loop at 16 frames stands exactly on a seam and reads
  // the end, x = 2, not the start. PingPong at 16 is back at 0 with one event, and meets the end
  // again at 24. ClampForever holds the end like Once but still counts as playing.
  const Case cases[] = {
      {"Once", 4, 1, 0.5f, 0, true},   {"Once", 8, 2, 0, 1, false},     {"Once", 12, 2, 0, 1, false},
      {"Loop", 12, 1, 0.5f, 1, true},  {"Loop", 16, 2, 0, 2, true},     {"PingPong", 12, 1, 0.5f, 1, true},
      {"PingPong", 16, 0, 1, 1, true}, {"PingPong", 24, 2, 0, 2, true}, {"ClampForever", 12, 2, 0, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{} after {} frames", c.mode, c.frames));
    // Each row builds a new card and clip, so no time or events carry over from the row before.
    auto recorder = card(world);
    run(kMoveClip);
    run(fmt::format(R"(
      clip.wrapMode = Host.Engine.WrapMode.{}
      anim = Host.Engine.SceneObject.Find("Card"):AddComponent("Animation")
      anim:AddClip(clip, "move")
      anim:Play("move"))",
                    c.mode));
    frames(c.frames);
    EXPECT_FLOAT_EQ(recorder->transform().local_position().x, c.x);
    EXPECT_FLOAT_EQ(recorder->late_x, c.x);  // late readers see this frame's value
    EXPECT_FLOAT_EQ(recorder->m_Color.a, c.alpha);
    EXPECT_EQ(recorder->m_Color.r, 1);  // the other parts are left alone
    // Expects exactly c.ends copies of the same entry, which catches missing, repeated and foreign
    // events alike.
    EXPECT_EQ(heard(recorder), std::vector<std::string>(c.ends, "end:done"));
    EXPECT_EQ(flag("anim.isPlaying"), c.playing);
    // The card has to be gone before the next row, whose script looks up "Card" by name and could
    // otherwise find this one.
    engine::DestroyImmediate(reflect::Ref<reflect::Object>(recorder->transform().parent_object()));
  }
}

TEST_F(ClipPlayer, BindsIntegersFlagsTheActiveFlagAndSerialisedNames) {
  auto recorder = card(world);
  // One clip drives an integer, a flag, a serialised name and the active flag, plus a node and a
  // field that do not exist. SampleAnimation writes the pose directly, with no player and no
  // frame.
  run(R"(
    local E = Host.Engine
    local clip = E.AnimationClip()
    local step = E.AnimationCurve(E.Keyframe(0, 0), E.Keyframe(1, 6.6))
    clip:SetCurve("Pivot", "Recorder", "count", step)
    clip:SetCurve("Pivot", "Recorder", "lit", E.AnimationCurve.Linear(0, 0, 1, 1))
    clip:SetCurve("Pivot", "Transform", "m_LocalScale.y", E.AnimationCurve.Linear(0, 1, 1, 3))
    clip:SetCurve("Pivot", "GameObject", "m_IsActive", E.AnimationCurve.Linear(0, 1, 1, 0))
    clip:SetCurve("Missing", "Transform", "localPosition.x", E.AnimationCurve.Linear(0, 0, 1, 1))
    clip:SetCurve("Pivot", "Recorder", "nothing", E.AnimationCurve.Linear(0, 0, 1, 1))
    card = Host.Engine.SceneObject.Find("Card")
    clip:SampleAnimation(card, 1)
    sampled = clip
  )");
  // The curve reads 6.6 at time 1; cutting off the fraction would give 6.
  EXPECT_EQ(recorder->count, 7);  // rounded
  EXPECT_TRUE(recorder->lit);
  EXPECT_FLOAT_EQ(recorder->transform().local_scale().y, 3);
  EXPECT_FALSE(recorder->object()->activeSelf());
  // A curve that cannot be bound costs one warning and must not keep the others from being
  // applied.
  EXPECT_EQ(log.count(engine::LogType::Warning), 2u);  // the missing node and field, nothing worse
  // The child is inactive by now, and sampling must still reach it to switch it on again. At 0.25
  // the active curve reads 0.75 and the lit curve 0.25, which count as true and false.
  run("sampled:SampleAnimation(card, 0.25)");
  EXPECT_TRUE(recorder->object()->activeSelf());
  EXPECT_FALSE(recorder->lit);
  EXPECT_FLOAT_EQ(recorder->transform().local_scale().y, 1.5f);
}

TEST_F(ClipPlayer, EventsPassTheirParameterAndSurviveMissingOrFailingReceivers) {
  auto recorder = card(world);
  // The player sits on the child this time, so the child's own recorder hears the events. The clip
  // has no curves, which is why its length is set by hand.
  run(R"(
    local E = Host.Engine
    clip = E.AnimationClip()
    clip.length = 1
    clip.wrapMode = E.WrapMode.Loop
    local function event(t, name, number)
      local ev = E.AnimationEvent(); ev.time = t; ev.functionName = name; ev.floatParameter = number or 0
      clip:AddEvent(ev)
    end
    event(0.5, "Amount", 2.5)
    event(0.5, "Fails")
    event(0.5, "NobodyHasThis")
    local pivot = Host.Engine.SceneObject.Find("Card").transform:Find("Pivot").gameObject
    anim = pivot:AddComponent("Animation")
    anim.clip = clip
    anim:Play()
  )");
  // Four frames reach 0.5, where three events are due at once. The one that throws is logged as an
  // exception, and the one without a receiver must not add another.
  frames(4);
  EXPECT_EQ(recorder->heard, std::vector<std::string>{"amount:2.5"});
  EXPECT_EQ(log.count(engine::LogType::Exception), 1u);
  run(R"(  -- added at run time to the shared clip
    local ev = Host.Engine.AnimationEvent(); ev.time = 0.75; ev.functionName = "OnEnd"; ev.stringParameter = "late"
    clip:AddEvent(ev))");
  // The player is already running at 0.5, so it has to see the event added to its clip in time for
  // 0.75.
  frames(2);
  EXPECT_EQ(recorder->heard, (std::vector<std::string>{"amount:2.5", "end:late"}));
  // Runs from 0.75 to 1.75, over the loop's seam, passing 0.5 and 0.75 once more each.
  frames(8);  // one more cycle: both again
  EXPECT_EQ(recorder->heard.size(), 4u);
}

TEST_F(ClipPlayer, CrossFadesWeighLayersOverrideAndNamesAreCaseSensitive) {
  auto recorder = card(world);
  // Each clip holds x at a fixed value, so the position reveals the weights directly, whatever the
  // playing time.
  run(R"(
    local E = Host.Engine
    local function hold(value)
      local c = E.AnimationClip()
      c:SetCurve("Pivot", "Transform", "localPosition.x", E.AnimationCurve.Constant(0, 1, value))
      c.wrapMode = E.WrapMode.Loop
      return c
    end
    anim = Host.Engine.SceneObject.Find("Card"):AddComponent("Animation")
    anim.playAutomatically = false
    anim:AddClip(hold(0), "A")
    anim:AddClip(hold(10), "B")
    anim:AddClip(hold(20), "Top")
    anim:get_Item("Top").layer = 7
    anim:Play("A")
  )");
  frames(1);
  EXPECT_FLOAT_EQ(recorder->transform().local_position().x, 0);
  // The clip is called "B"; a name that matches nothing returns false.
  EXPECT_FALSE(flag("anim:Play('b')"));
  run("anim:CrossFade('B', 1)");
  // Half of the one-second fade: A at 0.5 * 0 plus B at 0.5 * 10 gives 5.
  frames(4);
  EXPECT_NEAR(number("anim:get_Item('A').weight"), 0.5, 1e-6);
  EXPECT_NEAR(number("anim:get_Item('B').weight"), 0.5, 1e-6);
  EXPECT_NEAR(recorder->transform().local_position().x, 5, 1e-5);
  // The fade is complete, and the clip faded out must have stopped, not just dropped to weight 0.
  frames(4);
  EXPECT_FALSE(flag("anim:IsPlaying('A')"));
  EXPECT_TRUE(flag("anim:IsPlaying('B')"));
  EXPECT_FLOAT_EQ(recorder->transform().local_position().x, 10);

  run("anim:Play('Top'); anim:get_Item('Top').weight = 0.5");  // another layer: B keeps playing
  frames(1);
  EXPECT_TRUE(flag("anim:IsPlaying('B')"));
  // The higher layer takes its weight first and the lower one fills the rest: 0.5 * 20 + 0.5 * 10
  // = 15.
  EXPECT_FLOAT_EQ(recorder->transform().local_position().x, 15);
  run("anim:Stop()");
  EXPECT_FALSE(flag("anim.isPlaying"));
}

TEST_F(ClipPlayer, NegativeSpeedPlaysBackwardsAndEndsAtTheStart) {
  auto recorder = card(world);
  run(kMoveClip);
  // Playing backwards has to start from the end, so the time is set to the clip's length before
  // Play.
  run(R"(
    anim = Host.Engine.SceneObject.Find("Card"):AddComponent("Animation")
    anim:AddClip(clip, "move")
    local s = anim:get_Item("move")
    s.speed = -1
    s.time = s.length
    anim:Play("move")
  )");
  // Two frames back from 1 leave the time at 0.75, where x is 1.5.
  frames(2);
  EXPECT_FLOAT_EQ(recorder->transform().local_position().x, 1.5f);
  EXPECT_EQ(heard(recorder), std::vector<std::string>{"end:done"});  // where the play starts counts
  // The remaining 0.75 seconds lead to the start, where the default wrap mode stops the player
  // with x at 0.
  frames(6);
  EXPECT_FLOAT_EQ(recorder->transform().local_position().x, 0);
  EXPECT_EQ(heard(recorder).size(), 1u);
  EXPECT_FALSE(flag("anim.isPlaying"));
  // Asking for an unknown clip gives nil rather than an error.
  EXPECT_FALSE(flag("anim:get_Item('nope') ~= nil"));
}

}  // namespace

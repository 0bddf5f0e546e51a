// The state-machine animator: a controller and its clips loaded from a bundle, transitions by
// trigger and exit time, behaviour hooks in order, scrubbing, pausing, rebinding; and what the two
// formats say about bad files.
#include <fmt/format.h>

#include "../engine_assets/bundle_fixture.h"
#include "animation_fixture.h"
#include "engine/animation/animation.h"
#include "engine/animation/animator.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_object.h"
#include "reflect/builder.h"

namespace animtest {

// Behaviours are named in the controller file and never handed to the test, so they report through
// this shared list. It outlives a single test, which is why AnimatorRun clears it first.
std::vector<std::string> journal;

/// Writes down every hook with the state it came for.
class Journal : public engine::StateMachineBehaviour {
 public:
  // Tries the known names in turn, as IsName only answers whether one matches; a state outside the
  // list is written as "?" and would show up in the comparison.
  static std::string named(const engine::AnimatorStateInfo& s) {
    for (const char* n : {"Idle", "Opening", "Closing"})
      if (s.IsName(n)) return n;
    return "?";
  }
  void OnStateEnter(const reflect::Ref<engine::Animator>&, const engine::AnimatorStateInfo& s,
                    int32_t) override {
    journal.push_back("enter:" + named(s));
  }
  void OnStateUpdate(const reflect::Ref<engine::Animator>&, const engine::AnimatorStateInfo& s,
                     int32_t) override {
    journal.push_back("update:" + named(s));
  }
  void OnStateExit(const reflect::Ref<engine::Animator>&, const engine::AnimatorStateInfo& s,
                   int32_t) override {
    journal.push_back("exit:" + named(s));
  }
};

/// Receives the clip event.
class Door : public engine::Component {
 public:
  // A count rather than a flag, so an event fired twice is noticed.
  int32_t opened = 0;
  void OnOpened() { ++opened; }
};

}  // namespace animtest

// The controller text names this type once as "animtest.Journal" and once as plain "Journal"; both
// have to find it.
VUSK_CLASS(animtest::Journal, engine::StateMachineBehaviour) {}
// The event in the opening clip finds its receiver by the registered name "OnOpened", so the two
// strings must stay equal.
VUSK_CLASS(animtest::Door, engine::Component) {
  type.field("opened", &Self::opened);
  type.method("OnOpened", &Self::OnOpened);
}

namespace {

using animtest::journal;
using bundle_test::bytes_of;

// Position x equals the time in seconds, so x shows directly how far the loop has run: 1.5 seconds
// in, it reads 0.5.
constexpr const char* kIdle = R"({"wrapMode": "Loop",
  "curves": [{"type": "Transform", "property": "localPosition.x", "keys": [[0, 0, 1, 1], [1, 1, 1, 1]]}]})";
// Moves ten units in one second, so x is ten times the normalized time. The event sits on the very
// last moment, where the exit transition of the state also falls.
constexpr const char* kOpen = R"({"wrapMode": "Once",
  "curves": [{"path": "", "type": "Transform", "property": "localPosition.x", "keys": [[0, 0, 10, 10], [1, 10, 10, 10]]}],
  "events": [{"time": 1, "functionName": "OnOpened"}]})";
// Holds -10 throughout, a value no other clip reaches, so any share of it in a blend is plain to
// see.
constexpr const char* kClose = R"({"curves": [{"type": "Transform", "property": "localPosition.x",
  "keys": [[0, -10], [1, -10]]}]})";
// Idle leaves at once on the trigger, or over half a second on the bool; Opening returns by itself
// when its clip has played once. Closing has no behaviour and so writes nothing to the journal.
// Count drives no transition and exists for the reset to its default of 3.
constexpr const char* kController = R"({
  "parameters": [{"name": "Open", "type": "Trigger"}, {"name": "Shut", "type": "Bool"},
                 {"name": "Count", "type": "Int", "default": 3}],
  "layers": [{"name": "Base Layer", "defaultState": "Idle", "states": [
    {"name": "Idle", "clip": "anims/idle.anim", "behaviours": ["animtest.Journal"], "transitions": [
      {"to": "Opening", "conditions": [{"parameter": "Open"}]},
      {"to": "Closing", "conditions": [{"parameter": "Shut", "mode": "If"}], "duration": 0.5}]},
    {"name": "Opening", "clip": "anims/open.anim", "behaviours": ["Journal"],
     "transitions": [{"to": "Idle", "exitTime": 1}]},
    {"name": "Closing", "clip": "anims/close.anim"}]}]
})";

// The animator's controller and the player's clips are given as asset references, which loading
// the prefab has to resolve from the same bundle.
constexpr const char* kChest = R"({"name": "Chest", "components": [
  {"type": "Animator", "fields": {"runtimeAnimatorController": {"asset": "door.controller"}}},
  {"type": "Animation", "fields": {"clips": [{"asset": "anims/open.anim"}], "clip": {"asset": "anims/open.anim"}}}]})";

// Builds an object "Door" with an event receiver and an animator running the bundled controller.
// Each test gets a fresh bundle, world and script state, and can drive the animator from C++ or
// through the script global "animator".
struct AnimatorRun : anim_test::AnimationFixture {
  reflect::Ref<engine::AssetBundle> bundle;
  reflect::Ref<engine::Animator> animator;
  reflect::Ref<animtest::Door> door;

  AnimatorRun() {
    journal.clear();
    // The clips come from JSON text held in memory. An entry that refers to other assets lists
    // their names after its bytes, as the controller does with its three clips.
    bundle = engine::AssetBundle::LoadFromMemory(bundle_test::bundle(
        "door.assetbundle", {{"anims/idle.anim", bytes_of(kIdle)},
                             {"anims/open.anim", bytes_of(kOpen)},
                             {"anims/close.anim", bytes_of(kClose)},
                             {"door.controller",
                              bytes_of(kController),
                              {"anims/idle.anim", "anims/open.anim", "anims/close.anim"}},
                             {"chest.prefab", bytes_of(kChest), {"door.controller", "anims/open.anim"}}}));
    auto object = world.create_object("Door");
    door = object->AddComponent<animtest::Door>();
    animator = object->AddComponent<engine::Animator>();
    // From here on the animator has states to run; the script lookup below finds the object by the
    // name it was created with.
    animator->set_runtimeAnimatorController(
        bundle->LoadAsset<engine::RuntimeAnimatorController>("door.controller"));
    run("animator = Host.Engine.SceneObject.Find('Door'):GetComponent('Animator')");
  }
  // Runs before the fixture's own members are destroyed, so the world and the log still exist
  // while the bundle unloads.
  ~AnimatorRun() override { bundle->Unload(true); }
  float x() const { return door->transform().local_position().x; }
};

/// "a a b" -> "a b": the hooks without their repeats.
std::vector<std::string> collapsed(const std::vector<std::string>& list) {
  // Drops only neighbouring repeats. "a b a" stays as it is, so returning to an earlier state
  // still shows.
  std::vector<std::string> out;
  for (const auto& s : list)
    if (out.empty() || out.back() != s) out.push_back(s);
  return out;
}

TEST_F(AnimatorRun, WalksTransitionsByTriggerAndExitTimeWithBehavioursInOrder) {
  auto clips = animator->runtimeAnimatorController()->animationClips();
  ASSERT_EQ(clips.size(), 3u);
  // Compared by address: the controller must hold the very clip the bundle hands out, not a second
  // load of it.
  EXPECT_EQ(clips[1].get(), bundle->LoadAsset<engine::AnimationClip>("anims/open.anim").get());  // shared
  // Twelve frames make 1.5 seconds, one and a half passes of the idle clip.
  frames(12);
  EXPECT_NEAR(x(), 0.5, 1e-5);
  const auto idle = animator->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(idle.IsName("Idle") && idle.IsName("Base Layer.Idle") && idle.loop);
  EXPECT_FLOAT_EQ(idle.normalizedTime, 1.5f);  // counts past 1
  EXPECT_FLOAT_EQ(idle.length, 1);

  run("animator:SetTrigger('Open')");
  // The frame that takes the transition starts Opening at time 0, so the four frames after it
  // bring the clip to 0.5 and x to 5.
  frames(1);
  EXPECT_TRUE(
      flag("animator:GetCurrentAnimatorStateInfo(0).shortNameHash == "
           "Host.Engine.Animator.StringToHash('Opening')"));
  frames(4);
  EXPECT_NEAR(x(), 5, 1e-4);
  EXPECT_TRUE(flag("animator:GetCurrentAnimatorStateInfo(0):IsName('Opening')"));  // the trigger was used up
  frames(4);  // reaches its exit time, firing the clip's end event on the way
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  // The event and the exit fall on the same step; leaving the state must neither swallow the event
  // nor fire it twice.
  EXPECT_EQ(door->opened, 1);
  EXPECT_EQ(collapsed(journal),
            (std::vector<std::string>{"enter:Idle", "update:Idle", "exit:Idle", "enter:Opening",
                                      "update:Opening", "exit:Opening", "enter:Idle"}));
  // Nine frames ran since the trigger was set. The first only enters Opening and the last only
  // exits it, which leaves seven updates.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "update:Opening"), 7);

  run("animator:SetBool('Shut', true)");  // a cross-fade of half a second, from the next step on
  // The first of the three frames starts the fade at weight 0 and the other two add 0.25 of its
  // 0.5 seconds, so the weight is one half.
  frames(3);
  EXPECT_TRUE(animator->IsInTransition(0));
  EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Closing"));
  // Idle keeps running while it fades: three frames after re-entry it stands at 0.375, and the
  // blend is 0.1875 - 5 = -4.8125.
  EXPECT_NEAR(x(), 0.5 * 0.375 + 0.5 * -10, 1e-4);
  EXPECT_NEAR(number("animator:GetCurrentAnimatorClipInfo(0)[1].weight"), 0.5, 1e-6);
  // Two more frames complete the half second; Closing is then the current state and Idle no longer
  // adds to x.
  frames(2);
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_FLOAT_EQ(x(), -10);
}

TEST_F(AnimatorRun, ScrubsPausesRebindsAndForgivesUnknownIds) {
  frames(1);
  // Update(0) applies the pose at once without passing any time, so x is 5 before another frame
  // has run.
  run("animator.speed = 0; animator:Play('Opening', 0, 0.5); animator:Update(0)");
  EXPECT_FLOAT_EQ(x(), 5);
  for (int i = 1; i <= 4; ++i) {  // scrubbed every frame, as a slider would
    // With speed 0 the frame adds nothing to the time set here. The steps 0.6 to 0.9 must read 6
    // to 9, even though Opening is already the current state when it is played again.
    run(fmt::format("animator:Play('Opening', 0, {})", 0.5 + i * 0.1));
    frames(1);
    EXPECT_NEAR(x(), 5 + i, 1e-4);
  }
  EXPECT_NEAR(number("animator:GetCurrentAnimatorStateInfo(0).normalizedTime"), 0.9, 1e-6);

  // Speed goes back to 1 first, so that only the disabled flag can be what holds the pose during
  // the next frames.
  run("animator.speed = 1; animator.enabled = false");
  frames(4);
  EXPECT_NEAR(x(), 9, 1e-4);
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.9, 1e-6);
  run("animator.enabled = true");  // back to the default state
  // Both frames count towards Idle, which starts over from 0: 2 * 0.125 = 0.25.
  frames(2);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  EXPECT_NEAR(x(), 0.25, 1e-5);

  // Leaves both the state and a parameter away from their defaults, so that Rebind has something
  // to undo.
  run("animator:SetInteger('Count', 9); animator:Play('Closing')");
  frames(1);
  EXPECT_EQ(number("animator:GetInteger('Count')"), 9);
  // Takes effect at once; no frame runs before the state and the parameter are checked.
  run("animator:Rebind()");
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  EXPECT_EQ(number("animator:GetInteger('Count')"), 3);
  EXPECT_EQ(number("animator:GetLayerIndex('Base Layer')"), 0);
  EXPECT_EQ(number("animator:GetLayerIndex('Top')"), -1);

  // Counted from here, so warnings logged earlier in the test do not matter.
  const size_t warnings = log.count(engine::LogType::Warning);
  // A number is taken as a hashed id. One that matches no parameter is ignored without a warning,
  // and the hash of 'Shut' works in place of its name.
  run("animator:SetTrigger(12345); animator:SetBool(Host.Engine.Animator.StringToHash('Shut'), false)");
  EXPECT_EQ(log.count(engine::LogType::Warning), warnings);
  // An unknown name, in contrast, is reported with exactly one warning.
  run("animator:SetTrigger('Nope')");
  EXPECT_EQ(log.count(engine::LogType::Warning), warnings + 1);

  // Without a controller the animator must keep answering through further frames, with an empty
  // state info and no layers.
  run("animator.runtimeAnimatorController = nil");
  frames(2);
  EXPECT_EQ(number("animator:GetCurrentAnimatorStateInfo(0).fullPathHash"), 0);
  EXPECT_EQ(number("animator.layerCount"), 0);
}

TEST_F(AnimatorRun, TemplatesCarryControllersAndClipsIntoCopies) {
  auto prefab = bundle->LoadAsset<engine::SceneObject>("chest.prefab");
  // On failure the last log entry is printed, as a failed load returns an empty reference and
  // leaves the reason in the log.
  ASSERT_TRUE(prefab) << (log.entries().empty() ? "" : log.entries().back().text);
  auto chest = engine::Instantiate(*prefab);
  auto copied = chest->GetComponent<engine::Animator>();
  ASSERT_TRUE(copied->runtimeAnimatorController());
  // Instantiating copies the components but not the controller asset: the copy points at the one
  // the fixture's animator already uses.
  EXPECT_EQ(copied->runtimeAnimatorController().get(),
            animator->runtimeAnimatorController().get());  // shared
  auto player = chest->GetComponent<engine::Animation>();
  EXPECT_TRUE(player->IsPlaying("open"));  // the default clip plays by itself, under the clip's name
  EXPECT_EQ(player->GetClipCount(), 1);
}

TEST(AnimationFormats, BadFilesNameTheFileAndTheField) {
  // The last member is a piece of text the error must contain, mostly the path to the bad value,
  // such as "curves[0].keys".
  struct Case {
    const char* file;
    const char* text;
    const char* field;
  };
  // The first row is cut-off JSON, where no field can be named, so only the file name is expected.
  // The others parse as JSON and break a rule of the format: unknown or missing fields, wrong
  // types, and references to states, parameters or behaviours that do not exist.
  const Case cases[] = {
      {"a.anim", R"({"curves": [)", "a.anim"},
      {"a.anim", R"({"lenght": 1})", "lenght"},
      {"a.anim", R"({"wrapMode": "Sometimes"})", "wrapMode"},
      {"a.anim", R"({"curves": [{"type": "Transform", "property": "localPosition.x", "keys": 5}]})",
       "curves[0].keys"},
      {"a.anim", R"({"curves": [{"type": "Transform", "keys": []}]})", "curves[0].property"},
      {"a.anim", R"({"events": [{"time": "soon", "functionName": "F"}]})", "events[0].time"},
      {"d.controller", R"({"layers": []})", "layers"},
      {"d.controller", R"({"layers": [{"name": "L", "states": [{"name": "S", "transitions": [{"to": "T",
          "exitTime": 1}]}]}]})",
       "layers[0].states[0].transitions[0].to"},
      {"d.controller", R"({"layers": [{"name": "L", "states": [{"name": "S", "transitions": [{"to": "S",
          "conditions": [{"parameter": "P"}]}]}]}]})",
       "layers[0].states[0].transitions[0].conditions[0].parameter"},
      {"d.controller",
       R"({"parameters": [{"name": "P", "type": "Trigger"}], "layers": [{"name": "L", "states": [
          {"name": "S", "transitions": [{"to": "S", "conditions": [{"parameter": "P", "mode": "Greater"}]}]}]}]})",
       "conditions[0].mode"},
      {"d.controller",
       R"({"layers": [{"name": "L", "states": [{"name": "S", "behaviours": ["NoSuchBehaviour"]}]}]})",
       "layers[0].states[0].behaviours"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      // The file name serves both to pick the loader and as the name the error has to repeat.
      if (std::string_view(c.file).ends_with(".anim")) {
        engine::load_animation_clip(std::string_view(c.text), c.file);
      } else {
        engine::load_animator_controller(std::string_view(c.text), c.file);
      }
      // Reached only when the loader returned normally. It records a failure without throwing, so
      // the remaining rows still run.
      ADD_FAILURE() << "accepted";
    } catch (const base::Failure& e) {
      EXPECT_EQ(e.kind(), base::FailureKind::Parse);
      EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
    }
  }
}

TEST_F(AnimatorRun, ABadClipInABundleIsLoggedWithItsFileAndField) {
  auto broken = engine::AssetBundle::LoadFromMemory(
      bundle_test::bundle("broken.assetbundle", {{"anims/bad.anim", bytes_of(R"({"frameRate": "fast"})")}}));
  // Through a bundle the same kind of error does not throw: the caller gets an empty reference and
  // the details go to the log.
  EXPECT_FALSE(broken->LoadAsset<engine::AnimationClip>("anims/bad.anim"));
  bool named = false;
  // Both texts must occur in one and the same entry; a file name in one and the field in another
  // would not do.
  for (const auto& e : log.entries())
    named |=
        e.text.find("anims/bad.anim") != std::string::npos && e.text.find("frameRate") != std::string::npos;
  EXPECT_TRUE(named);
  broken->Unload(true);
}

}  // namespace

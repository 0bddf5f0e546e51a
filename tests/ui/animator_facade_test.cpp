// The facade's animator operations from Lua: controllers and clips loaded by kind, the typed getters,
// triggers, the first clip's name and length, speeds set and tweened, and animators switched by subtree.
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/scene/scene_object.h"
#include "facade_fixture.h"

namespace {

using facade_test::Facade;

// Runs the animator operations against one small controller whose trigger Open leads from the
// looping one-second idle clip to the half-second open clip. The fixture packs the content, starts
// the host, hangs Door with an Animator under Root, which has none, and lets the script load and
// assign the controller. The C++ member and the Lua global `animator` name the same component, so
// scripts act on one and checks read the other. The frame counts in the tests assume steps of
// about 0.016 s.
struct AnimatorFacade : Facade {
  reflect::Ref<engine::Animator> animator;
  AnimatorFacade() {
    content.put("assets/Res/Anim/idle.anim", R"({"length": 1, "wrapMode": "Loop"})");
    content.put("assets/Res/Anim/open.anim", R"({"length": 0.5})");
    content.put("assets/Res/Anim/Chest.prefab", R"({"name": "Chest", "components": [
      {"type": "Animator", "fields": {"runtimeAnimatorController": {"asset": "Assets/Res/Anim/door.controller"}}}]})");
    content.put("assets/Res/Anim/Plain.prefab", R"({"name": "Plain"})");
    content.put("assets/Res/Anim/door.controller", R"({
      "parameters": [{"name": "Open", "type": "Trigger"}],
      "layers": [{"name": "Base Layer", "defaultState": "Idle", "states": [
        {"name": "Idle", "clip": "Assets/Res/Anim/idle.anim",
         "transitions": [{"to": "Opening", "conditions": [{"parameter": "Open"}]}]},
        {"name": "Opening", "clip": "Assets/Res/Anim/open.anim"}]}]})");
    start();
    auto root = world->create_object("Root");
    auto door = engine::SceneObject::Create("Door");
    door->transform().SetParent(&root->transform(), false);
    animator = door->AddComponent<engine::Animator>();
    run(R"(
      UI = Host.VUSK.UI.UIManager
      root = Host.Engine.SceneObject.Find("Root")
      controller = UI.Vello_LoadRuntimeAnimatorControllerSync("Assets/Res/Anim/door.controller", "anim")
      clip = UI.Vello_LoadAnimationClipSync("Assets/Res/Anim/open.anim", "anim")
      animator = UI.Vello_GetKAGUAnimator(root, "Door", true)
      animator.runtimeAnimatorController = controller
    )");
    // Lets the new controller take effect, so that each test starts with Idle as the current
    // state.
    frame();
  }
  std::string text(const std::string& code) { return run("return " + code).at(0).as_text(); }
  // Adding 0.0 makes a float of a Lua integer, so counts such as `ended` are read the same way as
  // lengths.
  double number(const std::string& code) { return run("return 0.0 + " + code).at(0).as_number(); }
};

TEST_F(AnimatorFacade, ScriptsFindTriggerAndReadTheAnimatorsFirstClip) {
  ASSERT_TRUE(animator->runtimeAnimatorController());
  EXPECT_EQ(text("tostring(clip.length)"), "0.5");
  EXPECT_TRUE(run("return UI.Vello_GetKAGUAnimatorInChildren(root, '', true) == animator").at(0).as_bool());
  EXPECT_EQ(text("UI.Vello_GetAnimatorFirstClipName(root, '')"), "idle");
  EXPECT_FLOAT_EQ(number("UI.Vello_GetAnimatorFirstClipLenth(root, '')"), 1);

  // The first clip is that of the current state, not the first in the controller: once the trigger
  // has moved Idle to Opening, the same getters give open and 0.5.
  run("UI.Vello_SetAnimatorTrigger(animator, 'Open', true)");
  frames(2);
  EXPECT_EQ(text("UI.Vello_GetAnimatorFirstClipName(root, '')"), "open");
  EXPECT_FLOAT_EQ(number("UI.Vello_GetAnimatorFirstClipLenth(root, '')"), 0.5);

  // No animator below the path: nothing, and no failure reaches the script.
  EXPECT_EQ(text("UI.Vello_GetAnimatorFirstClipName(root, 'Nowhere')"), "");
  EXPECT_FLOAT_EQ(number("UI.Vello_GetAnimatorFirstClipLenth(root, 'Nowhere')"), 0);
  run("UI.Vello_SetAnimatorTrigger(nil, 'Open', true)");
}

TEST_F(AnimatorFacade, SpeedsAreSetTweenedAndSubtreesSwitched) {
  run("UI.Vello_SetAnimatorSpeed(animator, 2)");
  EXPECT_FLOAT_EQ(animator->speed, 2);
  run("tween = UI.Vello_DoAnimatorSpeedTween(animator, 0, 1, 1)");
  EXPECT_FLOAT_EQ(animator->speed, 0);  // the start at once
  // 32 steps of 0.016 s make 0.512 s, within the 0.05 allowed around the half. With 40 more the
  // total is 1.152 s, past the tween's one second, so the speed must rest at 1.
  frames(32);                           // about half a second, linear
  EXPECT_NEAR(animator->speed, 0.5f, 0.05f);
  frames(40);
  EXPECT_FLOAT_EQ(animator->speed, 1);
  EXPECT_TRUE(run("return UI.Vello_DoAnimatorSpeedTween(nil, 0, 1, 1) == nil").at(0).as_bool());

  // The tween still has most of its second to run when its target goes, so the ten frames below do
  // take steps without an animator.
  run("UI.Vello_DoAnimatorSpeedTween(animator, 1, 3, 1)");
  engine::Destroy(animator);
  frames(10);  // the steps skip the destroyed animator
  EXPECT_EQ(logged("Exception"), 0u);

  auto other = world->create_object("Other");
  auto inside = engine::SceneObject::Create("Inside");
  inside->transform().SetParent(&other->transform(), false);
  auto first = other->AddComponent<engine::Animator>();
  auto second = inside->AddComponent<engine::Animator>();
  // The flag is the enabled value to set: false switches the animators off, true switches them on
  // again, and a nil object changes nothing. Inside lies below Other, so `second` shows that
  // children are reached.
  run("UI.Vello_ClearAllAnimator(Host.Engine.SceneObject.Find('Other'), false)");
  EXPECT_FALSE(first->enabled());
  EXPECT_FALSE(second->enabled());
  run("UI.Vello_ClearAllAnimator(Host.Engine.SceneObject.Find('Other'), true) UI.Vello_ClearAllAnimator(nil, "
      "false)");
  EXPECT_TRUE(first->enabled());
  EXPECT_TRUE(second->enabled());
}

TEST_F(AnimatorFacade, ClipEndsReachTheScriptsInTheNextFrameUntilCleared) {
  run(R"(
    ended = 0
    UI.Vello_AddAnimatorEndEvent(animator, "open", function() ended = ended + 1 end)
    UI.Vello_AddAnimatorEndEvent(root, "open", function() end)  -- no animator on the root itself
    UI.Vello_SetAnimatorTrigger(animator, "Open", true)
  )");
  EXPECT_EQ(logged("Can't Add AnimatorEvent"), 1u);
  // 40 frames are 0.64 s, enough for the half-second clip, the transition and the delay of a
  // frame. Opening has no transition out, so the end is counted once.
  frames(40);
  EXPECT_EQ(number("ended"), 1);
  // A second registration for the clip replaces the first and adds no second event.
  run(R"(UI.Vello_AddAnimatorEndEvent(animator, "open", function() ended = ended + 10 end))");
  // `clip` was loaded by its path, yet it shows the event added through the animator: both lead to
  // one shared asset, so a second event would be visible here.
  EXPECT_EQ(number("#clip.events"), 1);
  run(R"(UI.Vello_AddAnimatorEndEvent(animator, "missing", function() end))");
  EXPECT_EQ(logged("runtimeAnimatorController:Door has no AnimationClip:missing"), 1u);

  // Clearing also takes the controller off, so the animator needs a new one before it can play
  // again.
  run("UI.Vello_ClearAnimatorEvents(animator)");
  EXPECT_FALSE(animator->runtimeAnimatorController());
  run("UI.Vello_ClearAnimatorEvents(nil)");
  EXPECT_EQ(logged("Can't Remove AnimatorEvent"), 1u);
}

TEST_F(AnimatorFacade, AnAnimatorTakesTheControllerOfATemplatesAnimator) {
  world->create_object("Target");
  world->create_object("Bare");
  // Target gets two requests before a frame passes, so the Plain one is overtaken and reports
  // false without a complaint about its missing Animator; that message comes once, for Bare. The
  // value 42 is no object: it is logged and its callback stays silent.
  run(R"(
    got = {}
    local target = Host.Engine.SceneObject.Find("Target")
    UI.Vello_LoadAnimator(target, "Assets/Res/Anim/Plain.prefab", "anim", function(ok) got[#got + 1] = "stale:" .. tostring(ok) end)
    UI.Vello_LoadAnimator(target, "Assets/Res/Anim/Chest.prefab", "anim", function(ok) got[#got + 1] = "chest:" .. tostring(ok) end)
    local plain = Host.Engine.SceneObject.Find("Bare")
    UI.Vello_LoadAnimator(plain, "Assets/Res/Anim/Plain.prefab", "anim", function(ok) got[#got + 1] = "plain:" .. tostring(ok) end)
    UI.Vello_LoadAnimator(42, "Assets/Res/Anim/Chest.prefab", "anim", function(ok) got[#got + 1] = "never" end)
  )");
  frames(4);
  EXPECT_EQ(text("table.concat(got, ' ')"), "stale:false plain:false chest:true");
  EXPECT_EQ(logged("Vello_LoadAnimator skip Assets/Res/Anim/Chest.prefab != Assets/Res/Anim/Plain.prefab"),
            1u);
  EXPECT_EQ(logged("Can't find Animator Component in AssetPrefab,Path: Assets/Res/Anim/Plain.prefab"), 1u);
  EXPECT_EQ(logged("Can't find Animator,Path: Assets/Res/Anim/Chest.prefab"), 1u);
  const auto target = engine::SceneObject::Find("Target");
  ASSERT_TRUE(target);
  // Target was created without an Animator, so the operation must have added one.
  const auto taken = target->GetComponent<engine::Animator>();
  ASSERT_TRUE(taken);
  // The template's controller is the very object the fixture loaded by path, not a copy.
  EXPECT_EQ(taken->runtimeAnimatorController(), animator->runtimeAnimatorController());
}

}  // namespace

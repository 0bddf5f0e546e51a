// The script helpers over the clip player and the animator: end callbacks on the timer wheel per
// component and clip, stops and resets that show a moment, bulk plays by name, clips loaded onto
// objects from the package, and an animator put into a state at once.
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "facade_fixture.h"
#include "host/tick/tick_mgr.h"
#include "scene/animation_mgr.h"

namespace {

using facade_test::Facade;
using AnimationHelpers = Facade;

// Drives the clip and animator helpers from Lua and reads the results back through script
// expressions, log counts and C++ objects. This chunk sets the stage for the first two tests:
// clips that move localPosition.x by one unit a second, so the position read back is the moment
// shown, and two objects that share Pop and Spin. Callbacks made by hear() append to one list,
// which shows which ends arrived and in what order. The chunk needs start() first, and its globals
// serve the later chunks of the same test.
constexpr const char* kCards = R"(
  local E = Host.Engine
  local function clip(name, length, mode)
    local c = E.AnimationClip()
    c.name = name
    c:SetCurve("", "Transform", "localPosition.x", E.AnimationCurve.Linear(0, 0, length, length))
    c.wrapMode = mode or E.WrapMode.Once
    return c
  end
  pop, spin = clip("Pop", 1.5), clip("Spin", 1, E.WrapMode.Loop)
  local function card(name)
    local go = E.SceneObject.Create(name)
    local anim = go:AddComponent("Animation")
    anim.playAutomatically = false
    anim:AddClip(pop, "Pop")
    anim:AddClip(spin, "Spin")
    anim:AddClip(clip("Win", 2), "Win")
    anim:AddClip(clip("WinBig", 2), "WinBig")
    anim:get_Item("WinBig").layer = 1  -- so that both can play at once
    return go, anim
  end
  a, animA = card("A")
  b, animB = card("B")
  heard = {}
  function hear(what) return function() heard[#heard + 1] = what end end
  M = Host.AnimationMgr
)";

TEST_F(AnimationHelpers, EndCallbacksArePerComponentAndClipWithATokenPerPlay) {
  CTickMgr::Init(33);
  start();
  run(kCards);
  run(R"(
    M.Play(animA, "Pop", hear("a"), 2)         -- 1.5 s at double speed
    M.Play(b, "Pop", hear("b"))                -- found on the object
    M.Play(animA, "Spin", hear("loop"))        -- loops: never ends by itself
    M.Stop(animB, "Pop"))");
  // Pop at double speed ends after 1500 / 2 = 750 ms: 740 falls short of it, and the next 20 make
  // 760.
  CTickMgr::OnTick(740);
  EXPECT_EQ(run("return #heard")[0].as_int(), 0);
  CTickMgr::OnTick(20);
  EXPECT_EQ(run("return table.concat(heard, ' ')")[0].as_text(), "a");  // B's stop left A's alone
  // Well past the 1500 ms of B's stopped Pop and several rounds of Spin, so a callback that
  // survived the stop or came from a loop would show here.
  CTickMgr::OnTick(3000);
  EXPECT_EQ(run("return table.concat(heard, ' ')")[0].as_text(), "a");

  run(R"(heard = {}
    M.Play(animB, "Pop", hear("first"))
  )");
  CTickMgr::OnTick(500);
  run(R"(M.Play(animB, "Pop", hear("second"), -1, 1.5))");  // replays: only the newer comes, after 1.5 s
  // The first play is now 1600 ms old and would have ended, while the replay still lacks 400, so
  // an empty list proves that the replay cancelled the first callback. The next 420 make 1520 and
  // bring the second.
  CTickMgr::OnTick(1100);
  EXPECT_EQ(run("return #heard")[0].as_int(), 0);
  CTickMgr::OnTick(420);
  EXPECT_EQ(run("return table.concat(heard, ' ')")[0].as_text(), "second");
}

TEST_F(AnimationHelpers, StopsAndResetsShowTheirMomentAndBulkPlaysMatchNames) {
  start();
  run(kCards);
  run("M.Reset(animA, 'Win')");
  EXPECT_FLOAT_EQ(run("return a.transform.localPosition.x")[0].as_number(), 1);  // one second in
  EXPECT_FALSE(run("return animA:IsPlaying('Win')")[0].as_bool());
  run("M.Stop(animA, 'Win')");
  EXPECT_FLOAT_EQ(run("return a.transform.localPosition.x")[0].as_number(), 0);
  EXPECT_FLOAT_EQ(run("return M.GetDuration(animA, 'Win') + M.GetDuration(a, 'Pop')")[0].as_number(), 3.5);
  EXPECT_EQ(run("return M.GetDuration(animA, '')")[0].as_number(), 0);
  // Names are matched with their case, so 'win' is not Win. An empty and an unknown name both give
  // 0 but log different messages.
  EXPECT_EQ(run("return M.GetDuration(animA, 'win')")[0].as_number(), 0);
  EXPECT_EQ(logged("Animation clipName is null: "), 1u);
  EXPECT_EQ(logged("Animation clipName is not extist: "), 1u);
  EXPECT_EQ(run("return M.PlayAnimation(a, '')")[0].as_number(), 0);  // no default clip
  EXPECT_FLOAT_EQ(run("return M.PlayAnimation(a, 'Pop')")[0].as_number(), 1.5);
  EXPECT_TRUE(run("return M.IsLoop(spin) and not M.IsLoop(pop)")[0].as_bool());

  // WithStr takes clips whose name contains the text, ByStr the one whose name equals it. Without
  // the Stop before the second play, WinBig would still be running and fail its check.
  run("animA:Stop(); M.PlayAllAnimationWithStr(a, 'Win')");
  EXPECT_TRUE(run("return animA:IsPlaying('Win') and animA:IsPlaying('WinBig')")[0].as_bool());
  run("animA:Stop(); M.PlayAllAnimationByStr(a, 'Win')");
  EXPECT_TRUE(run("return animA:IsPlaying('Win') and not animA:IsPlaying('WinBig')")[0].as_bool());
  // The clips cover x from 0 to 2, so the 5 set here can only become 0 if WinBig was sampled.
  // 'Big' stands at the end of that name, so the match is not limited to a prefix.
  run("animA:Stop(); a.transform.localPosition = Host.Engine.Vector3(5, 0, 0); M.ResetAllAnimationWithStr(a, "
      "'Big')");
  EXPECT_FALSE(run("return animA.isPlaying")[0].as_bool());
  EXPECT_FLOAT_EQ(run("return a.transform.localPosition.x")[0].as_number(), 0);  // first moment shown
  run("M.ResetAllAnimationWithStr(nil, 'Big')");
  EXPECT_EQ(logged("ResetAllAnimationWithStr o is null!"), 1u);
}

// Slide raises y to 4 and Drop lowers it to -4, so the sign of y tells which clip runs. Both
// requests go out before a frame passes; the overtaken one still gets its callback, with false.
TEST_F(AnimationHelpers, ALoadedClipBecomesTheDefaultAndTheNewerLoadWins) {
  content.put("assets/Res/Anim/Slide.anim",
              R"({"curves": [{"type": "Transform", "property": "localPosition.y",
    "keys": [[0, 0, 4, 4], [1, 4, 4, 4]]}]})");
  content.put("assets/Res/Anim/Drop.anim", R"({"curves": [{"type": "Transform", "property": "localPosition.y",
    "keys": [[0, 0, -4, -4], [1, -4, -4, -4]]}]})");
  start();
  run(R"(
    got = {}
    go = Host.Engine.SceneObject.Create("Card")
    Host.AnimationMgr.Vello_LoadAnimationClip(go, "Assets/Res/Anim/Slide.anim", "cards", function(ok) got[#got + 1] = "slide:" .. tostring(ok) end)
    Host.AnimationMgr.Vello_LoadAnimationClip(go, "Assets/Res/Anim/Drop.anim", "cards", function(ok) got[#got + 1] = "drop:" .. tostring(ok) end)
  )");
  frames(20);
  const std::string got = run("return table.concat(got, ' ')")[0].as_text();
  EXPECT_NE(got.find("slide:false"), std::string::npos) << got;
  EXPECT_NE(got.find("drop:true"), std::string::npos) << got;
  EXPECT_EQ(run("return go:GetComponent('Animation').clip.name")[0].as_text(),
            "drop");                                                        // as the bundle keeps it
  EXPECT_LT(run("return go.transform.localPosition.y")[0].as_number(), 0);  // it plays
  // The message names the wanted path first and the dropped one second. The wanted path may come
  // in either case, so the counts are added and exactly one message must exist.
  EXPECT_EQ(
      logged("Vello_LoadAnimationClip skip assets/res/anim/drop.anim != Assets/Res/Anim/Slide.anim") +
          logged("Vello_LoadAnimationClip skip Assets/Res/Anim/Drop.anim != Assets/Res/Anim/Slide.anim"),
      1u);
}

TEST_F(AnimationHelpers, SetToInitStateShowsTheStatesFirstPoseThisFrame) {
  start();
  auto clip = reflect::make<engine::AnimationClip>();
  clip->SetCurve("", "Transform", "localPosition.x", engine::AnimationCurve::Linear(0, 0, 1, 10));
  auto controller = engine::load_animator_controller(
      R"({"layers": [{"name": "Base", "states": [{"name": "Idle"}, {"name": "Burst", "clip": "burst.anim"}]}]})",
      "fx.controller", [&](std::string_view, std::string_view, const reflect::TypeInfo&) {
        return reflect::Ref<reflect::Object>(clip);
      });
  auto fx = world->create_object("Fx");
  fx->AddComponent<engine::Animator>()->set_runtimeAnimatorController(controller);
  frame();
  // The calls with an empty name and with an object that has no Animator only log, so Burst must
  // still be the current state after them.
  run(R"(
    fx = Host.Engine.SceneObject.Find("Fx")
    Host.AnimatorMgr.SetToInitState(fx, "Burst")
    Host.AnimatorMgr.SetToInitState(fx, "")
    Host.AnimatorMgr.SetToInitState(Host.Engine.SceneObject.Create("Plain"), "Burst")
  )");
  // No frame() stands between the script and this check, so the pose was written inside the call:
  // 10 units a second times 0.016 s gives 0.16.
  EXPECT_NEAR(fx->transform().local_position().x, 10 * 0.016f, 1e-4);  // the frame's time into the state
  EXPECT_TRUE(fx->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).IsName("Burst"));
  EXPECT_EQ(logged("AnimatorMgr SetToInitState error: initAnimatorState is null"), 1u);
  EXPECT_EQ(logged("AnimatorMgr SetToInitState error: Animator is null"), 1u);
}

}  // namespace

// The effect manager's table and its placements on render objects, in the world and on scene
// objects, from Lua: handles before and after their instance arrives, start and end times on the
// timer wheel, loops, the cap on unimportant parts, and what goes back to the pool.
#include <gtest/gtest.h>

#include "effects_fixture.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "fx/placed/c_object_fx.h"
#include "fx/placed/c_world_position_fx.h"
#include "host/config/engine_setting.h"
#include "host/config/layer_define.h"
#include "host/tick/tick_mgr.h"
#include "scene/render_object.h"

namespace fxtest {
namespace {

using VUSK::Engine::CFX;
using VUSK::Engine::CObjectFX;

// Starts the effect manager and sets up one render object as the target, known as ro both here and
// in Lua.
struct EffectManager : Effects {
  reflect::Ref<CRenderObject> ro;

  EffectManager() {
    start();
    ro = world.create_object("Target")->AddComponent<CRenderObject>();
    // hear(what) makes a callback that notes its name with the frame time at which it ran, for
    // example "end@1201". at() builds the same text for the expected side.
    run(R"(
      ro = SO.Find("Target"):GetComponent("CRenderObject")
      heard = {}
      function hear(what) return function() heard[#heard + 1] = what .. "@" .. Host.CTickMgr.GetFrameTime_lua() end end
    )");
  }
  // Looks the Lua global up afresh on each call, so a reassigned global gives its new handle. The
  // cast yields null for a value that is not a CFX.
  reflect::Ref<CFX> handle(const std::string& global) {
    return reflect::Ref<CFX>(dynamic_cast<CFX*>(run("return " + global)[0].as_object().get()));
  }
  /// Frames of 1 ms until the handle's instance is there.
  void arrive(const std::string& global) {
    // Gives up silently after 50 frames, so a test that needs the instance has to check for it
    // afterwards. At most 50 ms go by, which keeps a longer start delay from running out here.
    for (int i = 0; i < 50 && !handle(global)->get_gameObject(); ++i) frame(1);
  }
  std::string heard() { return run("return table.concat(heard, ' ')")[0].as_text(); }
  static std::string at(const std::string& what, uint64_t ms) { return what + "@" + std::to_string(ms); }
};

TEST_F(EffectManager, TableGivesIdsFromOneFindsOnlyLowerCasePathsAndReadsSlowSpeedsAsThirty) {
  EXPECT_EQ(run("return FX:GetEffectInfoId('fx/test/short.prefab')")[0].as_int(), 1);
  // The query is turned to lower case but the record's path is not: Tiny is found as 2, while the
  // record written with a capital C cannot be matched and gives 0. SetEffectImportant takes the
  // path as passed, so it does reach that record, number 11.
  EXPECT_EQ(run("return FX:GetEffectInfoId('FX/Test/Tiny.prefab')")[0].as_int(), 2);
  EXPECT_EQ(run("return FX:GetEffectInfoId('fx/test/Caps.prefab')")[0].as_int(), 0);
  run("FX:SetEffectImportant('fx/test/Caps.prefab', true)");
  EXPECT_TRUE(run("return FX:GetEffectInfo(11).IsImportant")[0].as_bool());
  run("FX:SetEffectImportant('fx/test/caps.prefab', false)");  // as passed: no such path
  EXPECT_TRUE(run("return FX:GetEffectInfo(11).IsImportant")[0].as_bool());
  // A speed of 0.1 is read as 30, while 0.11 is just above the limit and is kept.
  EXPECT_FLOAT_EQ(run("return FX:GetEffectInfo(1).Speed")[0].as_number(), 30);
  EXPECT_NEAR(run("return FX:GetEffectInfoByPath('fx/test/tiny.prefab').Speed")[0].as_number(), 0.11, 1e-6);
  EXPECT_TRUE(run("return FX:CheckFxPathInit()")[0].as_bool());
  // The table has eleven records, so 0 and 12 are the nearest ids outside it.
  EXPECT_TRUE(run("return FX:GetEffectInfo(0) == nil and FX:GetEffectInfo(12) == nil")[0].as_bool());
}

TEST_F(EffectManager, DelayedObjectEffectShowsAtItsStartAndReplaysQueuedChildCommands) {
  // The commands come before the instance is loaded and have to be queued. Tip is switched on and
  // then off, so it should end up off. Core's command has false as its last argument, so it is
  // dropped and Core stays on.
  run(R"(
    h = FX:AddObjectFXByPath("fx/test/short.prefab", ro, 500, 1, 1, -1, function(go) arrived = go end)
    noObject = h.gameObject == nil
    FX:ChangeIFxChildActive(h, "Glow/Tip", true, true)
    FX:ChangeIFxChildActive(h, "Glow/Tip", false, true)   -- the last one for a child wins
    FX:ChangeIFxChildActive(h, "Core", false, false)      -- not kept
    FX:ChangeIFxChildActive(h, "Missing", false, true)    -- kept, ignored
  )");
  // The start delay of 500 ms counts from the placement, not from the arrival of the instance, so
  // the time is taken before waiting for the load.
  const uint64_t placed = now();
  EXPECT_TRUE(run("return noObject")[0].as_bool());
  EXPECT_EQ(handle("h")->GetFxId(), 1u);
  arrive("h");
  ASSERT_TRUE(run("return arrived ~= nil and arrived == h.gameObject")[0].as_bool());
  const auto instance = handle("h")->get_gameObject();
  // The instance has arrived but stays inactive, with no part applied, until its start time. The
  // queued child commands have taken effect already.
  EXPECT_FALSE(instance->activeSelf());
  EXPECT_EQ(instance->layer(), VUSK::Engine::LayerDefine::Get().Effect_3D);
  EXPECT_FALSE(instance->transform().Find("Glow/Tip")->object()->activeSelf());
  EXPECT_TRUE(instance->transform().Find("Core")->object()->activeSelf());
  EXPECT_EQ(TimedPart::applied, 0);
  // A timer due at a millisecond runs in the wheel step of that millisecond, in the next frame.
  while (now() < placed + 500) frame(1);
  EXPECT_FALSE(instance->activeSelf());
  frame(1);
  EXPECT_TRUE(instance->activeSelf());
  EXPECT_EQ(instance->transform().parent_object(), ro->object());
  // Both parts of the short effect, 1.2 s and 0.5 s, are applied at the start.
  EXPECT_EQ(TimedPart::applied, 2);
}

TEST_F(EffectManager, ObjectEffectsEndAfterTheirLongestPartRoundedUpToWholeMilliseconds) {
  // With the templates loaded beforehand the instance is there as soon as the effect is added, so
  // the play starts at a known millisecond.
  warm({"fx/test/short.prefab", "fx/test/tiny.prefab"});
  // 1.2 s in single precision is a little over 1200 ms; 0.0001 s is rounded up to 1 ms.
  const struct {
    const char* path;
    uint64_t ends_after;
  } cases[] = {{"fx/test/short.prefab", 1201}, {"fx/test/tiny.prefab", 1}};
  for (const auto& c : cases) {
    run("heard = {}; h = FX:AddObjectFXByPath('" + std::string(c.path) +
        "', ro, 0, 1, 1, -1, nil, hear('end'))");
    const uint64_t played = now();
    ASSERT_TRUE(handle("h")->get_gameObject()) << c.path;
    while (now() < played + c.ends_after) frame(1);
    // At exactly the due time nothing has been heard yet. The next frame runs that wheel step, and
    // the callback still sees the due millisecond as its frame time.
    EXPECT_EQ(heard(), "") << c.path;
    frame(1);
    EXPECT_EQ(heard(), at("end", played + c.ends_after)) << c.path;
    EXPECT_FALSE(handle("h")->get_gameObject());
    EXPECT_FALSE(ro->IsFXExists(handle("h")->GetFxId()));
  }
  // Returns to the pool are deferred, so one more frame has to pass before references and
  // components are counted.
  frame();
  EXPECT_EQ(held(VUSK::Engine::CEffectMgr::CEffectMgr_OWNER), 0u);
  EXPECT_EQ(live_components(), 0u);
}

TEST_F(EffectManager, LoopingObjectEffectPlaysUntilRemovedAndItsInstanceIsReused) {
  warm({"fx/test/loop.prefab"});
  // With its path in the pool set, the removed instance is parked and handed out again by the next
  // add, which the checks below rely on.
  pool.AddPoolSet("fx/test/loop.prefab");
  run("h = FX:AddObjectFXByPath('fx/test/loop.prefab', ro, 0, 1, 1, -1, nil, hear('end'))");
  const auto instance = handle("h")->get_gameObject();
  // The template has a part of 0.3 s and one of -1, which loops. The looping part decides: no end
  // is scheduled, so there is no timer to find even after a minute.
  pass(60000);
  EXPECT_EQ(heard(), "");
  EXPECT_TRUE(instance->activeSelf());
  EXPECT_EQ(live_timers(), 0u);
  run("FX:RemoveObjectFXByPath('fx/test/loop.prefab', ro)");
  EXPECT_FALSE(instance->activeSelf());  // parked under the root
  EXPECT_EQ(instance->transform().parent_object(), effects.get_WorldFxRoot().get());
  // Both parts are unloaded on removal, the one of 0.3 s as well as the looping one.
  EXPECT_EQ(TimedPart::unloaded, 2);
  run("again = FX:AddObjectFXByPath('fx/test/loop.prefab', ro)");
  EXPECT_EQ(handle("again")->get_gameObject(), instance);
  // Being removed is not an end: the end callback has not been called.
  EXPECT_EQ(heard(), "");
}

TEST_F(EffectManager, LoopingWorldEffectEndsAfterTenSecondsAtItsPlaySpeedOnEveryReuse) {
  warm({"fx/test/swirl.prefab", "fx/test/steady.prefab"});
  pool.AddPoolSet("fx/test/swirl.prefab");
  // The ten seconds are divided by the play speed, so speed 2 ends after 5000 ms. Going back to
  // speed 1 shows that the reused instance does not keep the speed of the play before.
  for (const auto& [speed, ends_after] : {std::pair{1, 10000}, {2, 5000}, {1, 10000}}) {
    run("heard = {}; w = FX:AddWorldAbsPosistionFXByPath('fx/test/swirl.prefab', 1, 2, 3, 0, 90, 0, 2, 0, " +
        std::to_string(speed) + ", -1, 0, 0, 0, nil, hear('end'))");
    const uint64_t played = now();
    const auto instance = handle("w")->get_gameObject();
    ASSERT_TRUE(instance);
    EXPECT_FLOAT_EQ(instance->transform().position().y, 2);
    EXPECT_FLOAT_EQ(instance->transform().local_scale().x, 2);
    EXPECT_NEAR(instance->transform().local_euler().y, 90, 1e-3);
    // The template's other part lasts 2 s, yet nothing is heard up to the full time, so the
    // looping part sets the length.
    pass(static_cast<uint32_t>(ends_after));
    EXPECT_EQ(heard(), "") << "speed " << speed;
    frame(1);
    EXPECT_EQ(heard(), at("end", played + ends_after)) << "speed " << speed;
  }
  // The steady template switches m_AutoRemoveIfLoop off, so it outlives the ten seconds and stays
  // until it is destroyed by hand.
  run("steady = FX:AddWorldAbsPosistionFXByPath('fx/test/steady.prefab', 0, 0, 0, 0, 0, 0, 1)");
  pass(30000);
  EXPECT_TRUE(handle("steady")->get_gameObject());
  run("steady:Destroy()");
  EXPECT_EQ(live_timers(), 0u);
}

TEST_F(EffectManager, UnimportantPartsAreSkippedAtTheCapAndAPlayGivesBackOnlyWhatItCounted) {
  warm({"fx/test/dim.prefab"});
  ASSERT_TRUE(EngineSetting::EnableFxEffectSkip);
  // Puts the count right at the cap, which is 200 as the check below shows, without having to play
  // that many parts.
  CObjectFX::s_UnimportantEffectCount = EngineSetting::s_MaxUnimportantEffectCount;
  run("skipped = FX:AddObjectFXByPath('fx/test/dim.prefab', ro)");
  EXPECT_EQ(TimedPart::applied, 0);
  EXPECT_TRUE(run("return skipped.m_FX.m_bSkipFxEffect")[0].as_bool());
  run("skipped:Destroy()");
  // The skipped play added nothing to the count, so destroying it takes nothing off and unloads no
  // part.
  EXPECT_EQ(CObjectFX::s_UnimportantEffectCount, 200);
  EXPECT_EQ(TimedPart::unloaded, 0);

  // The cap is looked at for the whole effect, not between its parts: 199 is below 200, so both
  // parts play and the count ends one above the cap.
  CObjectFX::s_UnimportantEffectCount = 199;  // below the cap: both parts play and count
  run("counted = FX:AddObjectFXByPath('fx/test/dim.prefab', ro)");
  EXPECT_EQ(TimedPart::applied, 2);
  EXPECT_EQ(CObjectFX::s_UnimportantEffectCount, 201);
  // Importance is set on the table record and read at the next placement. The parts themselves are
  // still unimportant, so they go on counting: 201 becomes 203.
  run("FX:SetEffectImportant('fx/test/dim.prefab', true); important = "
      "FX:AddObjectFXByPath('fx/test/dim.prefab', ro)");
  EXPECT_EQ(TimedPart::applied, 4);  // an important effect plays at the cap too
  EXPECT_EQ(CObjectFX::s_UnimportantEffectCount, 203);
  run("counted:Destroy(); important:Destroy()");
  // Each of the two plays gives back its own two parts: 203 - 2 - 2 = 199, the value set above.
  EXPECT_EQ(CObjectFX::s_UnimportantEffectCount, 199);
}

TEST_F(EffectManager, DestroyingAHandleBeforeItsInstanceOrStartLeavesNothingBehind) {
  // Both handles wait for the same template when the first is destroyed. Dropping its load must
  // not take the second one's along.
  run(R"(
    first = FX:AddObjectFXByPath("fx/test/short.prefab", ro)
    second = FX:AddObjectFXByPath("fx/test/short.prefab", ro, 0, 1, 1, -1, function(go) secondCame = go end)
    first:Destroy()
  )");
  EXPECT_FALSE(ro->IsFXExists(0));
  // The entry left in the render object's table is that of the second handle.
  EXPECT_EQ(ro->m_FXTable.size(), 1u);
  arrive("second");
  // Its own load was dropped, not the other one's.
  EXPECT_TRUE(run("return secondCame ~= nil and first.gameObject == nil")[0].as_bool());
  run(R"(
    second:Destroy()
    waiting = FX:AddObjectFXByPath("fx/test/short.prefab", ro, 300)
  )");
  // Waiting for the instance takes at most 50 ms of the 300 ms delay, so the handle is destroyed
  // after its arrival but before its start.
  arrive("waiting");
  ASSERT_TRUE(handle("waiting")->get_gameObject());
  run("waiting:Destroy()");
  // Runs well past the 300 ms, so a start timer left behind would have fired and raised the count
  // of applied parts.
  pass(2000);
  EXPECT_EQ(TimedPart::applied, 2);  // only the second played
  EXPECT_EQ(held(VUSK::Engine::CEffectMgr::CEffectMgr_OWNER), 0u);
  EXPECT_EQ(live_components(), 0u);
  EXPECT_EQ(live_timers(), 0u);
  EXPECT_TRUE(ro->m_FXTable.empty());
}

TEST_F(EffectManager, ATargetGoneBeforeTheInstanceAndATemplateOfTheWrongKindEndTheHandleCleanly) {
  // The bare template has a timed part but no effect component on its root, although its table
  // record says type 1.
  run(R"(
    doomed = FX:AddObjectFXByPath("fx/test/short.prefab", ro)
    wrong = FX:AddObjectFXByPath("fx/test/bare.prefab", ro)
  )");
  auto doomed = handle("doomed");
  engine::Destroy(reflect::Ref<reflect::Object>(ro->object()));
  pass(200);
  EXPECT_FALSE(doomed->get_gameObject());
  EXPECT_TRUE(doomed->IsDestroyed());
  EXPECT_EQ(errors(), 1u);  // the wrong kind, said once
  run("wrong:Destroy()");
  frame();
  EXPECT_EQ(errors(), 1u);  // released once: no complaint about a missing reference
  EXPECT_EQ(held(VUSK::Engine::CEffectMgr::CEffectMgr_OWNER), 0u);
  EXPECT_EQ(live_components(), 0u);
}

TEST_F(EffectManager, SceneObjectEffectFollowsItsTargetAndEndsWhenItHasNoRenderObject) {
  warm({"fx/test/loop.prefab"});
  pool.AddPoolSet("fx/test/loop.prefab");
  world.create_object("Plain");
  // The references are held under the owner name passed in, not under the manager's own, which is
  // why owner-a is the one counted below.
  run(R"(
    onRo = FX:AddGameObjectFXByPath("fx/test/loop.prefab", ro.gameObject, "owner-a", 1, 2, 3, 0, 2, 100)
    plain = FX:AddGameObjectFXByPath("fx/test/loop.prefab", SO.Find("Plain"), "owner-b", 0, 0, 0, 0, 1)
  )");
  const auto placed = handle("onRo")->get_gameObject();
  ASSERT_TRUE(placed);
  EXPECT_EQ(placed->transform().parent_object(), ro->object());
  EXPECT_FLOAT_EQ(placed->transform().local_position().y, 2);
  // Without a render object the play ends it, and its instance is parked, not left under the target.
  EXPECT_TRUE(handle("plain")->IsDestroyed());
  EXPECT_TRUE(world.create_object("Probe") &&
              engine::SceneObject::Find("Plain")->transform().children().empty());
  pass(200);
  EXPECT_TRUE(placed->activeSelf());
  EXPECT_EQ(placed->transform().parent_object(), ro->object());  // re-attached at its start
  EXPECT_EQ(held("owner-a"), 1u);
  engine::Destroy(reflect::Ref<reflect::Object>(ro->object()));  // the effect dies with its target
  frame();
  frame();
  // No script removed this handle: losing its target was enough to end it, release the reference
  // and leave no timer.
  EXPECT_TRUE(handle("onRo")->IsDestroyed());
  EXPECT_EQ(held("owner-a"), 0u);
  EXPECT_EQ(live_timers(), 0u);
}

TEST_F(EffectManager, DisablingTurnsEveryPlacementDownWhileRemovalsStillWork) {
  warm({"fx/test/loop.prefab"});
  // A refused placement returns nil, which leaves a gap in the table. The entries are therefore
  // counted with pairs, as the length operator is not reliable on a table with gaps.
  run(R"(
    kept = FX:AddObjectFXByPath("fx/test/loop.prefab", ro)
    FX.DisableAllFX = true
    results = {
      FX:AddObjectFX(1, ro), FX:AddObjectFXByPathIfNotExist("fx/test/short.prefab", ro),
      FX:AddWorldAbsPosistionFX(5, 0, 0, 0, 0, 0, 0, 1), FX:AddGameObjectFX(3, ro.gameObject, "o", 0, 0, 0, 0, 1),
      FX:AddUIFX(9, ro.gameObject), FX:AddUIFXByPath2("fx/test/badge.prefab", ro.gameObject)}
    count = 0
    for _ in pairs(results) do count = count + 1 end
    kept.Visible = false
  )");
  EXPECT_EQ(run("return count")[0].as_int(), 0);
  // The switch stops new placements, but an effect placed before it can still be hidden and
  // removed.
  EXPECT_FALSE(handle("kept")->get_gameObject()->activeSelf());
  run("FX:RemoveObjectFXByPath('fx/test/loop.prefab', ro)");
  EXPECT_TRUE(handle("kept")->IsDestroyed());
}

TEST_F(EffectManager, IfNotExistLeavesAShownEffectAloneAndTheShadowComesAndGoes) {
  warm({"fx/test/loop.prefab"});
  // The second call finds the effect on the render object, returns nil and leaves the first handle
  // running.
  run(R"(
    shown = FX:AddObjectFXByPathIfNotExist("fx/test/loop.prefab", ro)
    again = FX:AddObjectFXByPathIfNotExist("fx/test/loop.prefab", ro)
  )");
  EXPECT_TRUE(run("return shown ~= nil and again == nil")[0].as_bool());
  EXPECT_FALSE(handle("shown")->IsDestroyed());
  // The shadow is an entry of its own even when its path is that of an effect already shown, so
  // the table holds two. Asking for it again keeps the same handle.
  ro->SetShadowType(true, "fx/test/loop.prefab");
  ASSERT_TRUE(ro->m_ShadowFX);
  const auto shadow = ro->m_ShadowFX;
  ro->SetShadowType(true, "fx/test/loop.prefab");
  EXPECT_EQ(ro->m_ShadowFX, shadow);
  EXPECT_EQ(ro->m_FXTable.size(), 2u);
  ro->SetShadowType(false, "fx/test/loop.prefab");
  EXPECT_FALSE(ro->m_ShadowFX);
  // Switching the shadow off removes its own entry and leaves the shown effect with the same path
  // in place.
  EXPECT_EQ(ro->m_FXTable.size(), 1u);
  ro->DestroyAllFX();
  EXPECT_EQ(live_timers(), 0u);
}

}  // namespace
}  // namespace fxtest

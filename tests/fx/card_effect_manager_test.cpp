// Card tweens from Lua through the bridge, on frames of an eighth of a second: what each operation
// moves, its callbacks, numbering shared with sequences, held tweens, speed, pausing, killing and
// completing, the bend shapes, the trace-target maths, and the card resources.
#include <gtest/gtest.h>

#include <cmath>

#include "../engine_core/support.h"
#include "engine/render/mesh.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "engine/tween/tween_manager.h"
#include "fx/cards/card_effect_manager.h"
#include "fx/cards/card_res_manager.h"
#include "host/coroutine/waitable.h"
#include "host/lua/lumo_manager.h"
#include "scene/card_table.h"

namespace {

using VUSK::Engine::CardEffectManager;

/// A load that has finished, with whatever resource the test gives it.
struct FinishedLoad : WaitForResourceLoad {
  using WaitForResourceLoad::WaitForResourceLoad;
  // Readiness is fixed at true while Resource stays null until a test assigns it, so a load that
  // finished without a result can be told apart from one that has a texture.
  bool IsReady() override { return true; }
};
using VUSK::Engine::Common::LumoManager;

// Fixture for the card tests. The world, the tween manager and the time all run from the
// hand-advanced clock, and the two Scope members make this test's time and tween manager current
// while it lives. Each scope is declared after the object it refers to, so it is also destroyed
// before it.
struct CardTweens : ::testing::Test {
  engine::ManualClock clock;
  engine::Time time{clock};
  engine::Current<engine::Time>::Scope time_scope{time};
  core_test::LogCapture log;
  engine::World world;
  engine::TweenManager tweens;
  engine::Current<engine::TweenManager>::Scope use_tweens{tweens};
  reflect::Ref<engine::SceneObject> hand, card, target;
  reflect::Ref<engine::SkinnedMeshRenderer> bend;

  CardTweens() {
    // The counter is static and outlives a test. Starting it at 0 makes the first id of each test
    // 1, which the tests that compare exact ids rely on.
    CardEffectManager::alloc_id = 0;
    // Also static, and one test switches it off from Lua, so it is set again here for whichever
    // test runs next.
    CardEffectManager::FixCardMoveRotateY = true;
    LumoManager::CreateLuaEnv();
    LumoManager::RegisterCFunction();
    hand = world.create_object("Hand");
    card = world.create_object("Card");
    // The card gets a container because trace targets are worked out in the parent's space. The
    // hand itself has no parent, which a later test uses as the failing case.
    card->transform().SetParent(&hand->transform(), false);
    target = world.create_object("Target");
    // The card's bending mesh: two shapes on the child the bend tweens look for.
    auto mesh = reflect::make<engine::Mesh>();
    // Three vertices, to match the three offsets in each blend shape below.
    mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh->submeshes = {{0, 1, 2}};
    mesh->blendShapes = {{"inward", {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}, {}},
                         {"outward", {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}}, {}}};
    auto face = engine::SceneObject::Create("card_001");
    face->transform().SetParent(&card->transform(), false);
    bend = face->AddComponent<engine::SkinnedMeshRenderer>();
    bend->sharedMesh = mesh;
    for (auto& [name, object] : std::initializer_list<std::pair<const char*, reflect::Ref<reflect::Object>>>{
             {"hand", hand}, {"card", card}, {"target", target}, {"bend", bend}})
      lua().set_global(name, reflect::Value(object));
    // The hotfix replaces the manager's log function, so its messages collect in said instead.
    // note(name) only builds a function; the name reaches calls when a tween or sequence runs it,
    // so noted() gives the callbacks in the order they fired.
    run(R"(
      M = Host.CardEffectManager
      V3 = Host.Engine.Vector3
      said = {}
      bridge.hotfix(M, "outputlog", function(text) said[#said + 1] = text end)
      function heard() return table.concat(said, ",") end
      calls = {}
      function note(name) return function() calls[#calls + 1] = name end end
      function noted() return table.concat(calls, ",") end
      function x() return card.transform.localPosition.x end
    )");
  }
  // The order matters: tweens are killed while the manager and the Lua state still exist, then the
  // static tables and the static click handler let go of what they hold, and only then is the Lua
  // environment disposed. Clearing the handler later would leave it referring to a function of a
  // closed state.
  ~CardTweens() override {
    tweens.KillAll();
    CardEffectManager::tweenDic.clear();
    CardEffectManager::seqDic.clear();
    CardEffectManager::OnClickExceptMyCardInLua_t = {};
    LumoManager::DisposeLuaEnv();
  }

  script::ScriptState& lua() { return LumoManager::m_LuaEnv->state(); }
  reflect::ValueList run(const std::string& code) { return LumoManager::DoLuaScript(code); }
  // Evaluates a Lua expression, side effects included, so it is also used to start tweens and read
  // their id. The parentheses cut several results down to one, and adding 0.0 turns an integer
  // into a float. An expression that yields nil raises a Lua error here.
  double number(const std::string& expression) {
    return run("return (" + expression + ") + 0.0").at(0).as_number();
  }
  std::string text(const std::string& expression) { return run("return " + expression).at(0).as_text(); }
  // Each step is 0.125 s, so 8 steps are one second. An eighth is exact in binary, so repeated
  // steps add up without rounding and a tween ends on the expected step. The clock moves before
  // the frame so that the frame sees the new time.
  void steps(int n) {
    for (int i = 0; i < n; ++i) {
      clock.advance(0.125);
      world.frame(0.125);
    }
  }
  // Counts log entries that contain the words, not occurrences: an entry that holds them twice
  // counts once.
  size_t logged(const std::string& words) {
    size_t n = 0;
    for (const auto& e : log.entries()) n += e.text.find(words) != std::string::npos;
    return n;
  }
};

TEST_F(CardTweens, EachTweenReachesItsEndAndIsNumberedUntilKilled) {
  struct Case {
    const char* call;
    const char* readout;
    double end;
  };
  const Case cases[] = {
      {"M.Vello_DoTweenLocalMove2(card, V3(8, 0, 0), 1, note('done'))", "card.transform.localPosition.x", 8},
      {"M.Vello_DoTweenLocalMoveY2(card, 3, 1, note('done'))", "card.transform.localPosition.y", 3},
      {"M.Vello_DoTweenScale2(card, V3(2, 2, 2), 1, note('done'))", "card.transform.localScale.z", 2},
      {"M.Vello_DoTweenLocalRotate2(card, V3(0, 90, 0), 1, note('done'))",
       "card.transform.localEulerAngles.y", 90},
      {"M.Vello_DoTweenLocalMovePath(card, {V3(2, 0, 0), V3(2, 4, 0)}, 1, note('done'))",
       "card.transform.localPosition.y", 4},
      {"M.Vello_DoTweenWheelRotate2(card, V3(0, 0, 45), 1, note('done'))", "card.transform.eulerAngles.z",
       45},
      {"M.Vello_DoTweenLocalBlendSharp(card, 1, 20, 80, 1, note('done'))", "bend:GetBlendShapeWeight(1)", 80},
      {"M.Vello_DoTweenGlobalBlendSharp(card, 30, 60, 1, note('done'))", "bend:GetBlendShapeWeight(1)", 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    // Every case uses the same card, so the pose left by the case before is undone; otherwise a
    // readout could already stand at its end value.
    card->transform().set_local_position({0, 0, 0});
    card->transform().set_local_euler({0, 0, 0});
    card->transform().set_local_scale({1, 1, 1});
    // Emptied for each case so that the callback and the kill message checked below belong to this
    // tween alone.
    run("calls = {} said = {}");
    const int32_t id = static_cast<int32_t>(number(c.call));
    EXPECT_GT(id, 0);
    EXPECT_EQ(CardEffectManager::tweenDic.count(id), 1u);
    // Nine steps are 1.125 s, one step more than the one-second tweens need.
    steps(9);
    EXPECT_NEAR(number(c.readout), c.end, 1e-3);
    EXPECT_EQ(text("noted()"), "done");
    // A tween outside any sequence kills itself on completion, and the kill takes its id out of
    // the table.
    EXPECT_EQ(CardEffectManager::tweenDic.count(id), 0u);
    EXPECT_NE(text("heard()").find("kill tween:" + std::to_string(id)), std::string::npos);
  }
}

TEST_F(CardTweens, IdsAreSharedWithSequencesAndAMissingTargetTakesNone) {
  // The ids run 1 for the tween and 2 for the sequence. The three refused calls return -1 without
  // advancing the counter, so the next tween that succeeds gets 3.
  EXPECT_EQ(number("M.Vello_DoTweenLocalMove2(card, V3(1, 0, 0), 1)"), 1);
  EXPECT_EQ(number("M.Vello_CreateSequence2()"), 2);
  EXPECT_EQ(number("M.Vello_DoTweenLocalMove2(nil, V3(1, 0, 0), 1)"), -1);
  EXPECT_EQ(number("M.Vello_DoTweenScale2(42, V3(1, 1, 1), 1)"), -1);
  EXPECT_EQ(number("M.Vello_DoTweenLocalBlendSharp(target, 0, 0, 1, 1)"), -1);  // nothing to bend
  // The logged names lack the 2 that ends the names called from Lua.
  EXPECT_EQ(logged("Vello_DoTweenLocalMove: Can't find GameObject"), 1u);
  EXPECT_EQ(logged("Vello_DoTweenScale: Can't find GameObject"), 1u);
  EXPECT_EQ(logged("Vello_DoTweenLocalBlendSharp: Can't find SkinnedMeshRenderer"), 1u);
  // A component stands for its object.
  EXPECT_EQ(number("M.Vello_DoTweenLocalMoveY2(card.transform, 2, 1)"), 3);
  steps(9);
  EXPECT_NEAR(card->transform().local_position().y, 2, 1e-4);
}

TEST_F(CardTweens, CallbacksRunInOrderAndThePathTweenTellsTheLog) {
  const double id =
      number("M.Vello_DoTweenLocalMovePath(card, {V3(1, 0, 0)}, 0.5, note('end'), true, note('start'))");
  // One step is enough for the start callback, while the 0.5 s tween needs four. The four steps
  // after it make five, so the end has been passed.
  steps(1);
  EXPECT_EQ(text("noted()"), "start");
  steps(4);
  EXPECT_EQ(text("noted()"), "start,end");
  const std::string n = std::to_string(static_cast<int>(id));
  EXPECT_EQ(text("heard()"), "onStart tween:" + n + ",onComplate tween:" + n + ",kill tween:" + n);
  // The wheel tells the scripts its object's own angles after each step, turning about its own axes.
  hand->transform().set_local_euler({0, 90, 0});
  run(R"(
    seen = {}
    M.Vello_DoTweenWheelRotate2(card, V3(0, 0, 40), 0.5, nil, function(e) seen[#seen + 1] = e.z end, 1)
  )");
  // A turn of 0.5 s takes four steps, and the fifth brings no further call. At an even pace the
  // second call comes at 0.25 s, half of 40 degrees, hence 20.
  steps(5);
  EXPECT_EQ(number("#seen"), 4);
  EXPECT_NEAR(number("seen[2]"), 20, 1e-3);
  EXPECT_NEAR(card->transform().local_euler().z, 40, 1e-3);
}

TEST_F(CardTweens, HeldTweensWaitForTheirSequenceWhichWaitsUntilPlayed) {
  run(R"(
    seq = M.Vello_CreateSequence2(note('seq'))
    move = M.Vello_DoTweenLocalMove2(card, V3(4, 0, 0), 0.5, note('move'), 1, false)
    rise = M.Vello_DoTweenLocalMoveY2(card, 2, 0.5, note('rise'), false)
    M.Vello_Insert2Sequence(seq, 0, move)
    M.Vello_Insert2Sequence(seq, 0.5, rise)
    M.Vello_InsertCallBack2Sequence(seq, 0.25, note('quarter'))
    M.Vello_InsertCallBack2Sequence(seq, 0.75)
    M.Vello_Insert2Sequence(seq, 0, 99)     -- gone ids do nothing
    M.Vello_Insert2Sequence(99, 0, move)
  )");
  // Half a second would finish a free tween of this length. The false argument holds both tweens,
  // and their sequence has not been played, so nothing moves and no callback runs.
  steps(4);
  EXPECT_EQ(card->transform().local_position().x, 0);
  EXPECT_EQ(text("noted()"), "");
  run("M.Vello_PlaySequence(seq)");
  steps(4);
  EXPECT_NEAR(card->transform().local_position().x, 4, 1e-4);
  // The move has finished but keeps its id, unlike a tween on its own: it belongs to the sequence
  // and stays until that is killed.
  EXPECT_EQ(CardEffectManager::tweenDic.count(static_cast<int32_t>(number("move"))), 1u);
  steps(4);
  EXPECT_NEAR(card->transform().local_position().y, 2, 1e-4);
  // Eight steps after the play call make one second: quarter at 0.25, move ends at 0.5, rise runs
  // from 0.5 to 1, and the sequence reports last. The callback inserted at 0.75 without a function
  // leaves no trace.
  EXPECT_EQ(text("noted()"), "quarter,move,rise,seq");
  EXPECT_TRUE(CardEffectManager::seqDic.empty());
  EXPECT_TRUE(CardEffectManager::tweenDic.empty());  // killed with their sequence
}

TEST_F(CardTweens, KillingSequencesFiresNoCompletionAndEmptiesTheirTable) {
  run(R"(
    for i = 1, 3 do
      local s = M.Vello_CreateSequence2(note('seq' .. i))
      M.Vello_Insert2Sequence(s, 0, M.Vello_DoTweenLocalMoveY2(card, i, 1, note('tween' .. i), false))
      M.Vello_PlaySequence(s)
    end
  )");
  // Two steps bring each one-second tween to a quarter of its way, so the kill hits sequences that
  // are running.
  steps(2);
  run("said = {} M.Vello_DotweenKillSeq()");
  EXPECT_TRUE(CardEffectManager::seqDic.empty());
  EXPECT_TRUE(CardEffectManager::tweenDic.empty());
  // Ten steps are 1.25 s, longer than any of the tweens, so one that had survived the kill would
  // have reported by now.
  steps(10);
  EXPECT_EQ(text("noted()"), "");
  // Counts only the messages that contain 'kill seq:', one for each sequence. said was emptied
  // just before the kill, so earlier messages cannot add to it.
  EXPECT_EQ(number("(function() local n = 0 for _, s in ipairs(said) do n = n + (s:find('kill seq:') and 1 "
                   "or 0) end return n end)()"),
            3);
}

TEST_F(CardTweens, SpeedPauseResumeClearKillAndComplete) {
  run(R"(
    fast = M.Vello_DoTweenLocalMove2(card, V3(8, 0, 0), 1, note('fast'), 1)
    M.Vello_UpdateTweenTimeScale(fast, 2)
  )");
  // Two steps are 0.25 s, doubled to 0.5 s of a one-second tween: half of 8 is 4.
  steps(2);
  EXPECT_NEAR(card->transform().local_position().x, 4, 1e-4);
  run("M.Vello_PauseAllCardAction()");
  steps(3);
  EXPECT_NEAR(card->transform().local_position().x, 4, 1e-4);
  run("M.Vello_PlayAllCardAction()");
  // At double speed the remaining half needs two steps; the third is spare.
  steps(3);
  EXPECT_EQ(text("noted()"), "fast");

  // Cleared: no script completion, still gone once killed.
  run("calls = {} quiet = M.Vello_DoTweenLocalMoveY2(card, 1, 0.25, note('quiet')) "
      "M.Vello_ClearTweenOnComplate(quiet)");
  // The tween lasts two steps. Clearing takes away the script's callback but not the removal from
  // the table, which the empty table below shows.
  steps(3);
  EXPECT_EQ(text("noted()"), "");
  EXPECT_TRUE(CardEffectManager::tweenDic.empty());

  // Killed by its transform: no completion. Completed: jumps to the end with its callback.
  run(R"(
    M.Vello_DoTweenScale2(card, V3(3, 3, 3), 1, note('scale'))
    M.Vello_DotweenKill(card.transform)
    M.Vello_DoTweenLocalMoveY2(target, 5, 10, note('long'))
    M.Vello_DotweenComplete()
  )");
  // Checked with no step in between: completing puts the ten-second tween at its end at once.
  EXPECT_NEAR(target->transform().local_position().y, 5, 1e-4);
  // These steps would give the killed scale tween the chance to report if it were still there.
  steps(2);
  EXPECT_EQ(text("noted()"), "long");
  EXPECT_TRUE(CardEffectManager::tweenDic.empty());
}

TEST_F(CardTweens, BendShapesStartWhereTheyAreAskedOrWhereTheyStand) {
  run("M.Vello_DoTweenLocalBlendSharp(card, 0, 40, 100, 1, nil, 1)");
  EXPECT_EQ(bend->GetBlendShapeWeight(0), 40);  // set at once
  // Half way from 40 to 100 is 70. The six steps that follow pass the end, leaving shape 0 at 100.
  steps(4);
  EXPECT_NEAR(bend->GetBlendShapeWeight(0), 70, 1e-3);
  steps(6);
  bend->SetBlendShapeWeight(1, 50);
  // Each shape runs from its own current weight to 0: after half a second shape 0 has gone from
  // 100 to 50 and shape 1 from 50 to 25.
  run("M.Vello_DoTweenGlobalBlendSharp(card, 0, 0, 1)");  // linear by default
  steps(4);
  EXPECT_NEAR(bend->GetBlendShapeWeight(0), 50, 1e-3);
  EXPECT_NEAR(bend->GetBlendShapeWeight(1), 25, 1e-3);
  // An endless bend ends with its card.
  run("M.Vello_DoTweenLocalBlendSharp(card, 0, 0, 100, 0.5, nil, 1, -1)");
  // Two rounds of the 0.5 s bend. The card is then destroyed at once, and the next step must drop
  // the tween rather than drive a renderer whose object is gone.
  steps(8);
  engine::DestroyImmediate(reflect::Ref<reflect::Object>(card));
  steps(1);
  EXPECT_TRUE(CardEffectManager::tweenDic.empty());
}

TEST_F(CardTweens, TraceTargetsCounterTurnTheOffsetByTheContainersOwnTurn) {
  hand->transform().set_local_euler({0, 90, 0});
  target->transform().set_position({5, 0, 0});
  // The manager answers in the space of the card's container. This takes the answer back to world
  // space through the hand, so it can be compared with the target's position.
  const auto world_of = [&](const std::string& call) {
    const auto got = run("local p = " + call + " return p.x, p.y, p.z");
    return hand->transform().TransformPoint(
        {got.at(0).as_number(), got.at(1).as_number(), got.at(2).as_number()});
  };
  // As passed: one unit along the target's x.
  run("M.FixCardMoveRotateY = false");
  // The target stands at x = 5 and the offset adds 1 along x, giving 6 whatever the turn of the
  // hand.
  const glm::vec3 plain = world_of("M._GetLocalPositionByTarget(card, target, V3(1, 0, 0))");
  EXPECT_NEAR(glm::distance(plain, glm::vec3(6, 0, 0)), 0, 1e-4);
  // Counter-turned by the container's quarter turn: still one unit away, now across x.
  run("M.FixCardMoveRotateY = true");
  const glm::vec3 turned = world_of("M._GetLocalPositionByTarget(card, target, V3(1, 0, 0))");
  EXPECT_NEAR(glm::distance(turned, glm::vec3(5, 0, 0)), 1, 1e-4);
  EXPECT_NEAR(turned.x, 5, 1e-4);

  // The tweens go there, fixed when built, and end killed.
  run("id = M.Vello_DoTweenLocalMove_TraceTarget(card, target, V3(1, 0, 0), 0.5, note('there'), 1)");
  // The target moves away after the tween is built. The card must still arrive at the point
  // computed earlier, which shows that the tween does not follow its target.
  target->transform().set_position({-5, 0, 0});
  steps(5);
  EXPECT_NEAR(glm::distance(card->transform().position(), turned), 0, 1e-4);
  EXPECT_EQ(text("noted()"), "there");
  EXPECT_TRUE(CardEffectManager::tweenDic.empty());
  run("M.Vello_DoTweenLocalRotation_TraceTarget(card, target, V3(0, 30, 0), 0.5)");
  steps(5);
  // The target is unturned and the container is turned by 90 degrees, so a world angle of 30 means
  // the local rotation has made up for the container's turn.
  EXPECT_NEAR(card->transform().euler().y, 30, 1e-3);

  // Without a trace target, or a card without a container, the script hears of it; no id is taken.
  EXPECT_FALSE(
      run("return pcall(M.Vello_DoTweenLocalMove_TraceTarget, card, nil, V3(0, 0, 0), 1)").at(0).as_bool());
  // The hand has no parent, so there is no container space to answer in and the call raises an
  // error that pcall catches.
  EXPECT_FALSE(run("return pcall(M._GetLocalPositionByTarget, hand, target, V3(0, 0, 0))").at(0).as_bool());
  // The move and the rotation took 1 and 2; getting 3 here shows that the failed call used up no
  // id.
  EXPECT_EQ(number("M.Vello_CreateSequence2()"), 3);
}

TEST_F(CardTweens, HelpersProjectTransformAndPassOnTheTapThatMissedEveryCard) {
  // The world has no camera, and the projection then gives the zero vector. The first tap comes
  // before a handler is set and does nothing, so a single 'missed' is expected from the second.
  run(R"(
    local s = M.WorldToScreenPointInMainCamera(V3(1, 2, 3))
    none = s.x == 0 and s.y == 0 and s.z == 0
    M.OnClickExceptMyCard()
    M.OnClickExceptMyCardInLua_t = note('missed')
    M.OnClickExceptMyCard()
    hand.transform.position = V3(1, 0, 0)
    hand.transform.localEulerAngles = V3(0, 90, 0)
    p = M.LocalToWorldMatrix_MultiplyPoint3x4(hand.transform, V3(0, 0, 1))
    q = M.WorldToLocalMatrix_MultiplyPoint3x4(hand.transform, p)
    r = M.RotatePointAroundPivot(V3(2, 0, 0), V3(1, 0, 0), V3(0, 0, 90))
  )");
  EXPECT_TRUE(run("return none").at(0).as_bool());
  EXPECT_EQ(text("noted()"), "missed");
  // The turned (0, 0, 1) is (1, 0, 0), and the hand's position adds 1, giving x = 2. The inverse
  // matrix then brings p back to z = 1.
  EXPECT_NEAR(number("p.x"), 2, 1e-5);  // a quarter turn about y takes +z to +x
  EXPECT_NEAR(number("q.z"), 1, 1e-5);
  // Relative to the pivot the point is (1, 0, 0); a quarter turn about z makes it (0, 1, 0), and
  // adding the pivot back gives (1, 1, 0).
  EXPECT_NEAR(number("r.x"), 1, 1e-5);
  EXPECT_NEAR(number("r.y"), 1, 1e-5);
}

TEST_F(CardTweens, CardResourcesNameTheirTexturesAndMakeTablesFromTheTemplate) {
  auto& resources = VUSK::Engine::CardResManager::Inst();
  // An assertion that stops the test, because the fixed indexes read next need a list of this
  // size.
  ASSERT_EQ(resources.TexNames.size(), 94u);
  EXPECT_EQ(resources.TexNames[10], "custom_card_back_face_0");
  EXPECT_EQ(resources.TexNames[21], "custom_card_pile_3");
  EXPECT_EQ(resources.TexNames[22], "custom_card_back_face_6");
  EXPECT_EQ(resources.TexNames.back(), "card_function_double_discardall_Y_B");
  EXPECT_EQ(number("#Host.CardResManager.Inst.TexNames"), 94);

  // The manager is a single shared instance, so the table may hold entries from earlier use.
  // Looking up an unknown name returns nil and creates the table.
  resources.texDic.reset();
  EXPECT_TRUE(run("return Host.CardResManager.Inst:GetTexture('card_0') == nil").at(0).as_bool());
  ASSERT_TRUE(resources.texDic.has_value());
  auto load = std::make_shared<FinishedLoad>("Assets/card_1.png");
  resources.addTex("card_1", load);
  // A name can be added only once; the second attempt throws and the first entry stays usable.
  EXPECT_THROW(resources.addTex("card_1", load), base::Failure);
  // The load is ready but has no resource yet, so the lookup gives null and logs one error.
  EXPECT_FALSE(resources.GetTexture("card_1"));
  EXPECT_EQ(logged("Get texture(card_1) failed in  CardResManager.GetTexture, WaitForResourceLoad.Resource "
                   "is null!!!"),
            1u);
  auto texture = reflect::make<engine::Texture2D>(4, 4);
  // The table shares this load object, so a resource assigned now is found by the next lookup
  // without adding the name again.
  load->Resource = texture;
  EXPECT_EQ(resources.GetTexture("card_1"), reflect::Ref<engine::Texture>(texture));
  // A resource that is not a texture gives null, not a wrongly typed reference.
  load->Resource = card;
  EXPECT_FALSE(resources.GetTexture("card_1"));

  auto prefab = reflect::make<engine::SceneObject>("CardTablePrefab");
  // The radius of 3 marks the template, so reading it from the created table shows that the table
  // was made from this prefab.
  prefab->AddComponent<CardTable>()->radius = 3;
  VUSK::Engine::CardResManager::CardTablePrefabNew = prefab;
  EXPECT_EQ(number("Host.CardResManager.Inst:CreateCardTable().radius"), 3);
  // The template is static and is cleared by hand so that it does not carry over into another
  // test.
  VUSK::Engine::CardResManager::CardTablePrefabNew = nullptr;
}

}  // namespace

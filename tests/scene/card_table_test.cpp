// The card table from scripts: the hand fan against worked numbers, the swap flight points, the
// status wait on frames of a quarter second with its report, the pile texture's latest request.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "../engine_core/support.h"
#include "base/json.h"
#include "engine/assets/texture.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "host/app/app_client.h"
#include "host/lua/lumo_manager.h"
#include "platform/sdk/hub_sdk_manager.h"
#include "resource/c_resource_mgr.h"
#include "scene/card_table.h"
#include "support/sdk_plugins.h"

namespace {

using VUSK::Engine::Common::LumoManager;

// Fixture that places one CardTable in a world and hands it to a fresh Lua state as the global t.
// Members are built from top to bottom: time reads clock, and time_scope makes it the current Time
// before the world and the table exist. Time moves only through frames(), so a check right after
// run() sees just what happened inside the script call.
struct Table : ::testing::Test {
  engine::ManualClock clock;
  engine::Time time{clock};
  engine::Current<engine::Time>::Scope time_scope{time};
  core_test::LogCapture log;
  test_support::SdkPlugins sdk;
  engine::World world;
  reflect::Ref<CardTable> table;

  Table() {
    // These dictionaries are static and outlive a table, so fan values stored by an earlier test
    // would answer for the same hand size here. The report list is static too, and reports() walks
    // all of it.
    CardTable::localPosBuffDic.clear();
    CardTable::localRoaBuffDic.clear();
    CardTable::publicRoaBuffDic.clear();
    HubSdkManager::CacheQMTRList.clear();
    LumoManager::CreateLuaEnv();
    LumoManager::RegisterCFunction();
    table = world.create_object("CardTable")->AddComponent<CardTable>();
    lua().set_global("t", reflect::Value(table));
    run(R"(
      function xyz(v) return v.x, v.y, v.z end
      function fan(i, n) local p = t:getPosByCardIdx(i, n) return p.x, p.y, p.z, t:getLocalRotationByIdx(i, n).y end
    )");
  }
  // Runs before the members are destroyed, so the Lua state, whose globals hold the table, closes
  // while the table and its world still exist.
  ~Table() override { LumoManager::DisposeLuaEnv(); }

  script::ScriptState& lua() { return LumoManager::m_LuaEnv->state(); }
  reflect::ValueList run(const std::string& code) { return LumoManager::DoLuaScript(code); }
  // The brackets keep the expression whole before 0.0 is added. The sum makes an integer result a
  // float, and a nil raises a Lua error.
  double number(const std::string& expression) {
    return run("return (" + expression + ") + 0.0").at(0).as_number();
  }
  // Moves the clock and the world by the same quarter second. 0.25 is exact in binary, so 40
  // frames add up to ten seconds with no rounding at the limit.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      clock.advance(0.25);
      world.frame(0.25);
    }
  }
  size_t reports() {
    size_t n = 0;
    for (const auto& record : HubSdkManager::CacheQMTRList)
      n += base::parse_json(record)["eventName"] == "client_app_coroutine_func_max_time";
    return n;
  }
};

TEST_F(Table, TheFanLaysCardsOnItsCircleAsTheWorkedNumbersSay) {
  struct Case {
    int i, n;
    double x, z, turn;
  };
  // The positions follow from radius 2 and a step of 6 degrees around 90: a card at angle A lies
  // at x = 2 cos A, z = 2 sin A - 2. Card 0 of 2 is at 93 degrees, giving -0.1047 and -0.0027. Six
  // cards span 5 * 6 = 30, so card 0 is at 105 degrees, giving -0.5176 and -0.0681. Seven would
  // span 36 but are held to 30, which puts card 3 at 90 and x at 0.
  const Case cases[] = {
      {0, 1, 0, 0, 0},                  // cos 90 in single precision
      {0, 2, -0.1047, -0.0027, -3},     //
      {1, 2, 0.1047, -0.0027, -0.311},  //
      {0, 6, -0.5176, -0.0681, -15},    // the spread reaches 30 at six cards
      {0, 7, -0.5176, -0.0681, -15},    //
      {3, 7, 0, 0, -4.130},             //
      {6, 7, 0.5176, -0.0681, 10.80},   //
      {0, 8, -0.5176, -0.0681, -15},    // and stays there
      {7, 8, 0.5176, -0.0681, 0},       // (turn not checked)
      {-1, 7, 0, 0, -15},               // a negative index: the common turn alone (position not checked)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "card " << c.i << " of " << c.n);
    const auto got = lua().call("fan", {reflect::Value(c.i), reflect::Value(c.n)});
    if (c.i >= 0) {
      EXPECT_NEAR(got.at(0).as_number(), c.x, 1e-4);
      EXPECT_EQ(got.at(1).as_number(), 0);
      EXPECT_NEAR(got.at(2).as_number(), c.z, 1e-4);
    }
    if (c.n != 8) {
      EXPECT_NEAR(got.at(3).as_number(), c.turn, 2e-3);
    }
  }
}

TEST_F(Table, FanValuesAreKeptPerHandSizeAcrossTablesAndParameterChanges) {
  const double five = number("t:getPosByCardIdx(0, 5).x");
  run("t.angleStep = 3");
  // With the new step five cards would span 12 degrees and card 0 would move to about -0.209. The
  // unchanged -0.416 shows that the stored value answered, which is also why exact equality holds.
  EXPECT_EQ(number("t:getPosByCardIdx(0, 5).x"), five);
  // Four cards were never laid out: they take the new step, spread 9 about 90 degrees.
  EXPECT_NEAR(number("t:getLocalPositionByIdx(0, 4).x"), 2 * std::cos(94.5 * M_PI / 180), 1e-5);
  auto other = world.create_object("Other")->AddComponent<CardTable>();
  lua().set_global("o", reflect::Value(other));
  EXPECT_EQ(number("o:getPosByCardIdx(0, 5).x"), five);
  // A hand with no spread turns no card, rather than giving no number.
  run("t.angleStep = 0");
  // Three is a hand size this test has not used yet, so the step of 0 takes effect. A share of a
  // zero spread worked out as 0 / 0 would be NaN, which is unequal to 0 and would fail here.
  EXPECT_EQ(number("t:getLocalRotationByIdx(2, 3).y"), 0);
}

TEST_F(Table, SwapPointsLieOnTheBisectorAtTheRadiusAndNeverLoseTheirNumbers) {
  run(R"(
    V3 = Host.Engine.Vector3
    a = Host.Engine.SceneObject.Create("A").transform
    b = Host.Engine.SceneObject.Create("B").transform
    function swap(ax, ay, bx, by, r)
      a.localPosition = V3(ax, ay, 0)
      b.localPosition = V3(bx, by, 0)
      local s, e = Host.CardTable.GetSwapMidPoint(a, b, r)
      return s.x, s.y, e.x, e.y
    end
  )");
  const double h = std::sqrt(0.5);
  struct Case {
    const char* what;
    double ax, ay, bx, by, r;
    double sx, sy, ex, ey;
  };
  // In the first three rows both points lie r from the midpoint, one on each side of the line
  // between the cards. For (0, 0) and (2, 2) the midpoint is (1, 1), and one unit along the
  // perpendicular is h = 0.7071 in x and y, giving (0.293, 1.707) and (1.707, 0.293).
  const Case cases[] = {
      {"rising", 0, 0, 2, 2, 1, 1 - h, 1 + h, 1 + h, 1 - h},
      {"falling takes the later branch", 0, 2, 2, 0, 1, 1 - h, 1 - h, 1 + h, 1 + h},
      {"one height: the point is the midpoint", 0, 0, 2, 0, 1, 1, 1, 1, -1},
      {"one place, off the origin: the bisector point still gives a way", 1, 1, 1, 1, 1, 1 - h, 1 - h, 1 + h,
       1 + h},
      {"one place at the origin: no way at all", 0, 0, 0, 0, 1, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto got = lua().call("swap", {reflect::Value(c.ax), reflect::Value(c.ay), reflect::Value(c.bx),
                                         reflect::Value(c.by), reflect::Value(c.r)});
    // A NaN is never near a number, so these checks also prove that the rows with both cards in
    // one place give real values.
    EXPECT_NEAR(got.at(0).as_number(), c.sx, 1e-5);
    EXPECT_NEAR(got.at(1).as_number(), c.sy, 1e-5);
    EXPECT_NEAR(got.at(2).as_number(), c.ex, 1e-5);
    EXPECT_NEAR(got.at(3).as_number(), c.ey, 1e-5);
  }
}

TEST_F(Table, SwapPointsOfTransformsComeBackInEachCardsOwnSpace) {
  run(R"(
    V3 = Host.Engine.Vector3
    hand = Host.Engine.SceneObject.Create("Hand").transform
    hand.position = V3(10, 0, 0)
    a = Host.Engine.SceneObject.Create("A").transform
    b = Host.Engine.SceneObject.Create("B").transform
    a:SetParent(hand, false)
    b:SetParent(hand, false)
    function swap(ax, ay, az, bx, by, bz)
      a.localPosition = V3(ax, ay, az)
      b.localPosition = V3(bx, by, bz)
      local s, e = Host.CardTable.GetSwapMidPointTransform(a, b, 1)
      return s.x, s.y, s.z, e.x, e.y, e.z
    end
  )");
  const double h = std::sqrt(0.5);
  struct Case {
    const char* what;
    double a[3], b[3], s[3], e[3];
  };
  // The start point is relative to a, the end point to b. In the first row the start point is (1 -
  // h, 1 + h, 2) in the hand's space; less a's (0, 0, 1) that is (1 - h, 1 + h, 1). The end point
  // (1 + h, 1 - h, 2) less b's (2, 2, 3) is (h - 1, -1 - h, -1). The hand's shift of 10 in x
  // cancels out.
  const Case cases[] = {
      {"apart in x and y", {0, 0, 1}, {2, 2, 3}, {1 - h, 1 + h, 1}, {h - 1, -1 - h, -1}},
      {"one height about the origin", {-1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {-1, -1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto got =
        lua().call("swap", {reflect::Value(c.a[0]), reflect::Value(c.a[1]), reflect::Value(c.a[2]),
                            reflect::Value(c.b[0]), reflect::Value(c.b[1]), reflect::Value(c.b[2])});
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(got.at(k).as_number(), c.s[k], 1e-5);
      EXPECT_NEAR(got.at(3 + k).as_number(), c.e[k], 1e-5);
    }
  }
}

TEST_F(Table, AStatusWaitReportsOnceAfterTenSecondsAndCallsBackWhenAllAreIdle) {
  run(R"(
    busy = {[3] = true, [5] = false}
    called = 0
    h = Host.CCardTableHandler()
    h.OnGetStatus = function(id) return busy[id] == true end
    t.notifyHandler = h
    t:StartContinueForLuaFunction(function() called = called + 1 end, {3, 5}, 2)
  )");
  // 39 frames are 9.75 seconds, just short of the limit; the next frame reaches 10 and must
  // report.
  frames(39);
  EXPECT_EQ(reports(), 0u);
  frames(1);
  ASSERT_EQ(reports(), 1u);
  const auto record = base::parse_json(HubSdkManager::CacheQMTRList.back());
  EXPECT_EQ(record["status"], "3:True,5:False,");
  EXPECT_FALSE(record["trace"].get<std::string>().empty());
  frames(8);  // twelve seconds
  EXPECT_EQ(reports(), 1u);
  EXPECT_EQ(number("called"), 0);
  run("busy[3] = false");
  frames(1);
  EXPECT_EQ(number("called"), 1);
  frames(4);
  EXPECT_EQ(number("called"), 1);
  EXPECT_EQ(reports(), 1u);
}

TEST_F(Table, AStatusWaitWithoutStatusesRunsInsideTheCallAndWithoutAHandlerNever) {
  run(R"(
    called = 0
    t:StartContinueForLuaFunction(function() called = called + 1 end, {}, 0)
  )");
  frames(3);
  EXPECT_EQ(number("called"), 0);
  run(R"(
    t.notifyHandler = Host.CCardTableHandler()
    t:StartContinueForLuaFunction(function() called = called + 1 end, {}, 0)
    noProvider = called
    t.notifyHandler.OnGetStatus = function() return false end
    t:StartContinueForLuaFunction(function() called = called + 1 end, {}, 0)
  )");
  EXPECT_EQ(number("noProvider"), 0);  // a handler without its status function calls nothing
  // No frame has run since the last start, so this one call came from inside
  // StartContinueForLuaFunction.
  EXPECT_EQ(number("called"), 1);
}

TEST_F(Table, DestroyEndsTheWaitsAndHandsTheTableToThePool) {
  VUSK::Engine::CAppClient::IsRunning = true;
  VUSK::Engine::CResourceMgr::StartUp();
  run(R"(
    called = 0
    busy = true
    t.notifyHandler = Host.CCardTableHandler()
    t.notifyHandler.OnGetStatus = function() return busy end
    t:StartContinueForLuaFunction(function() called = called + 1 end, {1}, 1)
    t:Destroy()
    busy = false
  )");
  // busy turned false after Destroy, so a wait that had outlived the table would call back during
  // these frames.
  frames(2);
  EXPECT_EQ(number("called"), 0);
  EXPECT_FALSE(table.alive());
  VUSK::Engine::CAppClient::IsRunning = false;
}

TEST_F(Table, ThePileShowsTheAnswerToItsLatestRequestWhateverTheOrderOfAnswers) {
  auto pile = world.create_object("Pile")->AddComponent<engine::MeshRenderer>();
  const auto shared = reflect::make<engine::Material>(engine::Shader::Find("UI/Default"));
  pile->sharedMaterials = {shared};
  table->cardBack = pile;
  auto first = reflect::make<engine::Texture2D>(2, 2), second = reflect::make<engine::Texture2D>(3, 3);
  lua().set_global("first", reflect::Value(first));
  lua().set_global("second", reflect::Value(second));
  // The replaced GetTextureAsync only stores each request, which lets the script answer by hand in
  // reverse order: 7 first, then 4. The guid passed back is the one part of an answer that names
  // its request, so it can tell the outdated answer from the latest.
  run(R"(
    asked = {}
    bridge.hotfix(Host.NewCardResourceManager, "GetTextureAsync", function(self, name, guid, answer)
      asked[#asked + 1] = {name = name, guid = guid, answer = answer}
    end)
    t:SetCustomCardBack(4)
    t:SetCustomCardBack(7)
    bridge.hotfix(Host.NewCardResourceManager, "GetTextureAsync", nil)
    asked[2].answer(asked[2].guid, second)
    asked[1].answer(asked[1].guid, first)
  )");
  EXPECT_EQ(run("return asked[1].name .. ' ' .. asked[2].name").at(0).as_text(),
            "custom_card_pile_4 custom_card_pile_7");
  EXPECT_EQ(CardTable::bgPath, "custom_card_pile_7");
  ASSERT_NE(pile->sharedMaterial(), shared);  // a copy: other piles keep theirs
  EXPECT_EQ(pile->sharedMaterial()->GetTexture("_MainTex"), reflect::Ref<engine::Texture>(second));
  EXPECT_NE(shared->GetTexture("_MainTex"), reflect::Ref<engine::Texture>(second));
}

}  // namespace

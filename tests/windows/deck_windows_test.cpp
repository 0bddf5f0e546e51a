// The table windows' call-out meter in-process, on a manual clock: the stepping of the shared ratio
// and the meter's fill frame by frame, the limit's notification, a new stepping replacing the
// running one, the clamped ratio, the single-instance rule and the taps that go to the scripts.
#include <cmath>
#include <string>
#include <vector>

#include "../fx/parts/parts_fixture.h"
#include "engine/canvas/image.h"
#include "windows/game_deck_wnd.h"
#include "windows/game_party_deck_wnd.h"
#include "windows/main_deck_manager.h"

namespace {

using VUSK::UI::GameDeckWnd;
using VUSK::UI::GamePartyDeckWnd;
using VUSK::UI::MainDeckManager;

struct DeckWindows : parts_test::PartsFixture {
  reflect::Ref<MainDeckManager> manager =
      world.create_object("MainDeckManager")->AddComponent<MainDeckManager>();
  reflect::Ref<GameDeckWnd> deck = world.create_object("GameDeckWnd")->AddComponent<GameDeckWnd>();
  reflect::Ref<engine::Image> meter;

  DeckWindows() {
    auto image = world.create_object("Meter");
    image->transform().SetParent(&deck->transform(), false);
    meter = image->AddComponent<engine::Image>();
    meter->set_type(engine::Image::Type::Filled);
    deck->m_VykDecoImg = meter;
    run(R"(
      notes = {}
      local notify = Host.VUSK.Engine.Common.LumoManager.notifyCallback
      notify.GameMainDeckWnd_OnVykVolumeReachLimit = function() notes[#notes + 1] = "limit" end
      notify.GameMainDeckWnd_OnPlayerHeadImageClick = function(i) notes[#notes + 1] = "head " .. i end
      notify.GameMainDeckWnd_OnCardPilePointerDown = function() notes[#notes + 1] = "down" end
      notify.GameMainDeckWnd_OnCardPilePointerClick = function() notes[#notes + 1] = "click" end
    )");
  }
  std::string notes() { return text("table.concat(notes, ' ')"); }
};

struct Stepping {
  float from, to, step;
  std::vector<float> ratios;  ///< after the start, then after each frame of 0.034 s
  int limits;                 ///< notifications in all
};

TEST_F(DeckWindows, TheRatioStepsEvery33MillisecondsAndTheLimitEmptiesTheMeter) {
  const Stepping cases[] = {
      // five steps, then the last wait and the final set
      {0.10f, 0.15f, 0.01f, {0.11f, 0.12f, 0.13f, 0.14f, 0.15f, 0.15f, 0.15f}, 0},
      // the second step (0.28) passes the limit
      {0.20f, 0.30f, 0.04f, {0.24f, 0, 0, 0}, 1},
      // the step turns negative and its first value is already above the limit
      {0.30f, 0.10f, 0.01f, {0, 0, 0}, 1},
      // no step: the final set at once, not above the limit
      {0.25f, 0.25f, 0.01f, {0.25f, 0.25f}, 0},
      // a step of 0 ends at once with the final set
      {0.10f, 0.20f, 0.f, {0.20f, 0.20f}, 0},
      // the final set is what passes the limit: 0.2 + 0.04 = 0.24, then 0.26
      {0.20f, 0.26f, 0.04f, {0.24f, 0.f, 0.f}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to) + " by " + std::to_string(c.step));
    run("notes = {}");
    deck->m_bNeedUpdate = true;
    deck->UpdateVykVolume(c.from, c.to, c.step);
    for (size_t i = 0; i < c.ratios.size(); ++i) {
      if (i) frame(0.034);
      EXPECT_NEAR(manager->get_VykVolume(), c.ratios[i], 1e-5) << "frame " << i;
      EXPECT_NEAR(meter->fillAmount(), std::min(1.f, c.ratios[i] * 3), 1e-5) << "frame " << i;
    }
    EXPECT_EQ(notes(), c.limits ? "limit" : "");
    EXPECT_EQ(deck->m_bNeedUpdate, c.limits == 0);
    EXPECT_FALSE(deck->m_UpdateCoroutine);
  }
}

TEST_F(DeckWindows, StepsWaitGameTimeAndANewSteppingReplacesTheRunningOne) {
  deck->UpdateVykVolume(0.0f, 0.2f, 0.01f);
  EXPECT_NEAR(manager->get_VykVolume(), 0.01f, 1e-6);
  ASSERT_TRUE(deck->m_UpdateCoroutine);
  const auto first = deck->m_UpdateCoroutine;
  frame(0.02);  // 0.02 s: not yet
  EXPECT_NEAR(manager->get_VykVolume(), 0.01f, 1e-6);
  frame(0.02);  // 0.04 s
  EXPECT_NEAR(manager->get_VykVolume(), 0.02f, 1e-6);
  time.set_time_scale(0.5f);  // 0.034 s of frames are 0.017 of game time
  frame(0.034);
  EXPECT_NEAR(manager->get_VykVolume(), 0.02f, 1e-6);
  frame(0.034);
  EXPECT_NEAR(manager->get_VykVolume(), 0.03f, 1e-6);
  time.set_time_scale(1);

  deck->UpdateVykVolume(0.15f, 0.05f, 0.05f);
  EXPECT_TRUE(first->done());
  EXPECT_NEAR(manager->get_VykVolume(), 0.10f, 1e-6);
  for (int i = 0; i < 5; ++i) frame(0.034);
  EXPECT_NEAR(manager->get_VykVolume(), 0.05f, 1e-6);
  EXPECT_NEAR(meter->fillAmount(), 0.15f, 1e-6);
  EXPECT_FALSE(deck->m_UpdateCoroutine);
  EXPECT_EQ(notes(), "");

  deck->UpdateVykVolume(0.0f, 0.2f, 0.01f);
  deck->m_bNeedUpdate = true;
  deck->StopUpdateCoroutine();
  frame(0.1);
  EXPECT_EQ(manager->get_VykVolume(), 0);
  EXPECT_EQ(meter->fillAmount(), 0);
  EXPECT_FALSE(deck->m_bNeedUpdate);
}

TEST_F(DeckWindows, AMissingMeterIsSkippedAndAWindowUnderAHiddenParentIsLeftAsItIs) {
  deck->m_VykDecoImg = nullptr;
  deck->UpdateVykVolume(0.2f, 0.3f, 0.04f);
  frame(0.034);
  EXPECT_EQ(notes(), "limit");
  EXPECT_EQ(manager->get_VykVolume(), 0);

  // Shown by its own flag, so the recorder feeds it, but it cannot run steps.
  auto parent = world.create_object("Table");
  deck->transform().SetParent(&parent->transform(), false);
  parent->SetActive(false);
  manager->set_VykVolume(0.1f);
  const size_t warnings = log.count(engine::LogType::Warning);
  deck->UpdateVykVolume(0.1f, 0.3f, 0.01f);
  EXPECT_EQ(log.count(engine::LogType::Warning), warnings + 1);
  EXPECT_FLOAT_EQ(manager->get_VykVolume(), 0.1f);
  EXPECT_FALSE(deck->m_UpdateCoroutine);
}

TEST_F(DeckWindows, TheRatioIsClampedAndBothWindowsShareIt) {
  for (const auto& [written, read] :
       std::vector<std::pair<float, float>>{{1.4f, 1.f}, {-0.2f, 0.f}, {0.4f, 0.4f}, {NAN, 0.f}}) {
    manager->set_VykVolume(written);
    EXPECT_EQ(manager->get_VykVolume(), read) << written;
  }
  EXPECT_EQ(number("Host.VUSK.UI.MainDeckManager.Inst.VykVolume"), 0);
  run("Host.VUSK.UI.MainDeckManager.Inst.VykVolume = 1.4");
  EXPECT_EQ(manager->get_VykVolume(), 1.f);
  EXPECT_NEAR(number("Host.VUSK.UI.MainDeckManager.Inst.m_Stepper"), 0.01, 1e-6);

  auto party = world.create_object("GamePartyDeckWnd")->AddComponent<GamePartyDeckWnd>();
  party->UpdateVykVolume(0.05f, 0.1f, 0.01f);
  EXPECT_NEAR(manager->get_VykVolume(), 0.06f, 1e-6);
  EXPECT_TRUE(party->m_UpdateCoroutine);
  EXPECT_FALSE(deck->m_UpdateCoroutine);
}

TEST_F(DeckWindows, EachClassHasItsOwnInstanceAndItsVisibilityIsItsObjectsOwnFlag) {
  EXPECT_EQ(GameDeckWnd::Inst.get(), deck.get());
  EXPECT_FALSE(GamePartyDeckWnd::Inst && GamePartyDeckWnd::Inst->object());
  EXPECT_TRUE(deck->CheckIsVisible());
  const size_t errors = log.count(engine::LogType::Error);
  auto second = world.create_object("Second")->AddComponent<GameDeckWnd>();
  EXPECT_EQ(log.count(engine::LogType::Error), errors + 1);
  EXPECT_NE(log.entries().back().text.find("Multiple Instance"), std::string::npos);
  EXPECT_EQ(GameDeckWnd::Inst.get(), second.get());
  // The live instance's own flag, not its place in the hierarchy; asked of any window, about Inst.
  auto parent = world.create_object("Parent");
  second->transform().SetParent(&parent->transform(), false);
  parent->SetActive(false);
  EXPECT_TRUE(deck->CheckIsVisible());
  second->gameObject()->SetActive(false);
  EXPECT_FALSE(deck->CheckIsVisible());
  EXPECT_FALSE(run("return Host.VUSK.UI.GameDeckWnd.Inst:CheckIsVisible()").at(0).as_bool());
}

TEST_F(DeckWindows, TapsGoStraightToTheScripts) {
  run(R"(
    local deck = Host.VUSK.UI.GameDeckWnd.Inst
    deck:OnHeadImageClick(3)
    deck:OnCardPilePointerDown()
    deck:OnCardPilePointerClick()
  )");
  EXPECT_EQ(notes(), "head 3 down click");
  run("Host.VUSK.Engine.Common.LumoManager.notifyCallback.GameMainDeckWnd_OnCardPilePointerDown = nil");
  deck->OnCardPilePointerDown();
  EXPECT_EQ(notes(), "head 3 down click");
}

}  // namespace

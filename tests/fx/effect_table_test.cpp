// The effect manager's start-up: the effect table from its packed asset, the ids of its records, and
// a table that is not there.
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "engine/assets/async_operation.h"
#include "engine/scene/world.h"
#include "fx/c_effect_mgr.h"
#include "host/lua/lumo_manager.h"
#include "resource/resource_manager.h"
#include "support/package.h"

namespace {

using VUSK::Engine::CEffectMgr;
using VUSK::Engine::EnumFXType;

struct EffectTable : ::testing::Test {
  std::deque<std::function<void()>> jobs;
  engine::World world;
  test_support::PackagedContent content;

  EffectTable() {
    engine::set_background_runner([this](std::function<void()> job) { jobs.push_back(std::move(job)); });
  }
  ~EffectTable() override { engine::set_background_runner({}); }

  PromiseState start_up() {
    content.install();
    auto started = CEffectMgr::Inst().StartUpNew();
    for (int i = 0; i < 50 && started->State() == PromiseState::Pending; ++i) {
      while (!jobs.empty()) {
        auto job = std::move(jobs.front());
        jobs.pop_front();
        job();
      }
      world.frame(0.016f);
    }
    return started->State();
  }
};

TEST_F(EffectTable, GivesEachRecordItsPlaceAsIdAndLetsTheAssetGo) {
  content.put("assets/Res/Fx/GlobalFxData.asset", R"({"type": "CGlobalFxInfo", "fields": {"m_FxInfos": [
    {"Path": "assets/res/fx/spark.prefab", "Type": 3, "Speed": 12, "KeyFrame": "hit"},
    {"Path": "assets/res/fx/smoke.prefab", "Type": 1, "Speed": 0.1},
    {"Path": "assets/res/fx/spark.prefab", "Type": 5, "Speed": 40}]}})");
  ASSERT_EQ(start_up(), PromiseState::Resolved);
  CEffectMgr& effects = CEffectMgr::Inst();
  ASSERT_TRUE(effects.get_WorldFxRoot());
  EXPECT_EQ(effects.get_WorldFxRoot()->name(), "Effect");
  EXPECT_TRUE(effects.CheckFxPathInit());
  EXPECT_EQ(effects.GetEffectInfoId("Assets/Res/Fx/Smoke.prefab"), 2u);  // asked in any case
  EXPECT_EQ(effects.GetEffectInfoId("assets/res/fx/spark.prefab"), 3u);  // the later record of a path
  EXPECT_EQ(effects.GetEffectInfoId("assets/res/fx/none.prefab"), 0u);
  ASSERT_TRUE(effects.GetEffectInfo(1));
  EXPECT_EQ(effects.GetEffectInfo(1)->FxType, EnumFXType::WorldPosition);
  EXPECT_EQ(effects.GetEffectInfo(1)->KeyFrame, "hit");
  EXPECT_EQ(effects.GetEffectInfo(1)->Speed, 12.0f);
  EXPECT_EQ(effects.GetEffectInfo(2)->Speed, 30.0f);  // not above 0.1
  effects.SetEffectImportant("assets/res/fx/smoke.prefab", true);
  EXPECT_TRUE(effects.GetEffectInfoByPath("assets/res/fx/smoke.prefab")->IsImportant);
  const auto* held =
      RoviraDezeri::Engine::ResourceManager::Instance().FindOwner(CEffectMgr::CEffectMgr_OWNER);
  EXPECT_TRUE(held == nullptr || held->list.empty());
}

TEST_F(EffectTable, RejectsWhenThePackageHasNoTable) {
  content.put("assets/Res/Fx/Other.asset", R"({"type": "CGlobalFxInfo", "fields": {"m_FxInfos": []}})");
  EXPECT_EQ(start_up(), PromiseState::Rejected);
}

}  // namespace

// The effect manager's start-up: the effect table from its packed asset, the ids of its records, and
// a table that is not there.
#include <gtest/gtest.h>

#include "fx/c_effect_mgr.h"
#include "host/lua/lumo_manager.h"
#include "resource/resource_manager.h"
#include "support/frame_driver.h"
#include "support/package.h"

namespace {

using VUSK::Engine::CEffectMgr;
using VUSK::Engine::EnumFXType;

struct EffectTable : ::testing::Test {
  // The driver is built on the world, so it is declared after it and goes before it.
  engine::World world;
  test_support::PackagedContent content;
  test_support::FrameDriver driver{world, nullptr};

  ~EffectTable() override {
    // The manager lives for the process; its root went with the world.
    CEffectMgr::Inst().m_Root = nullptr;
    // References belong to the process-wide resource manager too, so what each owner still holds
    // is dropped here and the next test starts with none.
    auto& resources = RoviraDezeri::Engine::ResourceManager::Instance();
    for (const auto& [bundle, references] : resources.GetReferenceDict())
      for (const auto& reference : references) resources.DestroyOrCancelAllAsset(reference.owner);
  }

  // Gives start-up a bounded number of frames. A promise still pending after them comes back as
  // Pending, which neither test accepts, so a hang shows up as a failure.
  PromiseState start_up() {
    content.install();
    auto started = CEffectMgr::Inst().StartUpNew();
    driver.frames_until([&] { return started->State() != PromiseState::Pending; }, 50);
    return started->State();
  }
};

TEST_F(EffectTable, GivesEachRecordItsPlaceAsIdAndLetsTheAssetGo) {
  // Ids follow the order in the list, from one: spark is 1, smoke is 2, the second spark is 3.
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
  // Records 1 and 3 share this path. The lookup by path gives 3, while record 1 stays reachable by
  // its id, as the checks below show.
  EXPECT_EQ(effects.GetEffectInfoId("assets/res/fx/spark.prefab"), 3u);  // the later record of a path
  // Ids start at one, which leaves 0 free to mean that no record has the path.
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
  // The package is not empty: it holds a valid table under another name, so the rejection comes
  // from the missing path.
  content.put("assets/Res/Fx/Other.asset", R"({"type": "CGlobalFxInfo", "fields": {"m_FxInfos": []}})");
  EXPECT_EQ(start_up(), PromiseState::Rejected);
}

}  // namespace

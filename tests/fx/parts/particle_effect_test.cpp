// The particle part and the particle quality: the three emission curves, the quality put in force by
// the active count and the frame rate, what an apply changes and an unload restores, and how long a
// particle template plays.
#include "fx/parts/c_particle_effect.h"

#include "engine/particles/particle_system.h"
#include "engine/scene/transform.h"
#include "fx/parts/effect_fx_event.h"
#include "fx/quality/particle_system_mgr.h"
#include "host/core/performance_mgr.h"
#include "parts_fixture.h"

namespace {

using VUSK::Engine::CParticleEffect;
using VUSK::Engine::EParticleQuality;
using Burst = engine::ParticleSystem::Burst;

// The quality, the active count, the threshold and the frame rate level are static or belong to a
// singleton, so they outlive a test. They are reset before and after each one.
struct ParticleParts : parts_test::PartsFixture {
  ParticleParts() { reset(); }
  ~ParticleParts() override { reset(); }
  static void reset() {
    CParticleEffect::s_ActiveParticleEffectCount = 0;
    CParticleEffect::s_ParticleEffectShrinkThreshold = 150;
    // Asked and effective quality are written directly, past the setter, so neither the count nor
    // the frame rate has a say here.
    CParticleEffect::s_DesireParticleQuality = CParticleEffect::s_ParticleQuality = EParticleQuality::Good;
    CParticleEffect::s_ParticleQualityInfo.clear();
    CPerformanceMgr::Inst().FPSLevel = EnumFPSLevel::NORMAL;
  }
  /// A part on a system that emits `rate` a second and has these bursts.
  reflect::Ref<CParticleEffect> part(float rate, std::vector<Burst> bursts = {}) {
    auto object = world.create_object("Sparks");
    auto system = object->AddComponent<engine::ParticleSystem>();
    system->emission.rateOverTime = rate;
    system->emission.SetBursts(bursts);
    system->main.startSpeed = 5.f;
    system->main.startSize = 2.f;
    system->main.gravityModifier = 0.5f;
    system->main.simulationSpeed = 1.5f;
    // The part goes on last because it takes the system's values as its originals when it is
    // added. What a test writes to the system afterwards is overwritten by the unload.
    return object->AddComponent<CParticleEffect>();
  }
  // Flattens the bursts to min, max, min, max. A burst with a single count gives the same number
  // twice.
  static std::vector<int32_t> counts(const engine::ParticleSystem& system) {
    std::vector<int32_t> out;
    for (const auto& burst : system.emission.bursts) out.insert(out.end(), {burst.minCount, burst.maxCount});
    return out;
  }
};

// Each curve is a row of straight pieces, additive + slope * x. In Normal, 30 gives 7 + 0.1 * 30 =
// 10. Neighbouring pieces meet at their border: at 20 both 3 + 0.3 * 20 and 7 + 0.1 * 20 give 9.
// The additive column is what makes them meet, so a changed slope or border needs new additives
// after it.
TEST_F(ParticleParts, TheCurvesAreContinuousThroughTheirComputedAdditiveColumns) {
  const struct {
    EParticleQuality quality;
    std::vector<float> additive;
    std::vector<std::pair<float, float>> values;
  } cases[] = {
      {EParticleQuality::Good, {0}, {{0, 0}, {30, 30}, {1000, 1000}}},
      {EParticleQuality::Normal,
       {0, 1, 3, 7, 10},
       {{2, 2}, {10, 6}, {20, 9}, {30, 10}, {50, 12}, {100, 14}, {1000, 50}}},
      {EParticleQuality::Bad,
       {0, 0.85f, 1.65f, 2.39f, 3.54f},
       {{1, 1}, {10, 2.35f}, {20, 3.05f}, {30, 3.38f}, {50, 4.04f}, {100, 4.54f}, {1000, 13.54f}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.quality));
    EXPECT_EQ(CParticleEffect::SetParticleQuality(c.quality), c.quality);
    const auto& table = CParticleEffect::s_ParticleQualityInfo;
    ASSERT_EQ(table.size(), c.additive.size());
    for (size_t i = 0; i < table.size(); ++i) EXPECT_NEAR(table[i].additive, c.additive[i], 1e-5f) << i;
    for (const auto& [x, y] : c.values) EXPECT_NEAR(CParticleEffect::GetEmissionRate(x), y, 1e-4f) << x;
  }
  // A value outside the enum selects the table of Bad.
  CParticleEffect::SetParticleQuality(static_cast<EParticleQuality>(7));
  EXPECT_EQ(CParticleEffect::s_ParticleQualityInfo, CParticleEffect::s_ParticleQualityInfoBad);
}

// Every apply computes from the originals, not from the last thinned values: Bad turns the rate 30
// into 3.38, whereas starting from Normal's 10 it would be 2.35.
TEST_F(ParticleParts, AnApplyThinsEmissionAndEveryBurstByTheQualityInForceAndGoodRestoresThem) {
  // Six bursts: more than a fixed scratch of four would hold.
  auto sparks = part(30, {{0, 100}, {0.1f, 50, 100}, {0.2f, 20}, {0.3f, 10}, {0.4f, 2}, {0.5f, 1000}});
  auto& system = *sparks->m_ParticleSystem;
  ASSERT_EQ(sparks->get_OriBurstCount(), 6);
  const auto fx = playing("Fx");
  // The rate keeps its fraction, but burst counts are cut to whole numbers: in Bad, 100 gives 4.54
  // and becomes 4, and 1000 gives 13.54 and becomes 13. Minimum and maximum go through the curve
  // separately, so 50 to 100 becomes 12 to 14 in Normal.
  const struct {
    EParticleQuality quality;
    float rate;
    std::vector<int32_t> counts;  // min, max of each burst
  } cases[] = {
      {EParticleQuality::Normal, 10, {14, 14, 12, 14, 9, 9, 6, 6, 2, 2, 50, 50}},
      {EParticleQuality::Bad, 3.38f, {4, 4, 4, 4, 3, 3, 2, 2, 1, 1, 13, 13}},
      {EParticleQuality::Good, 30, {100, 100, 50, 100, 20, 20, 10, 10, 2, 2, 1000, 1000}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.quality));
    CParticleEffect::set_ParticleQuality(c.quality);
    EXPECT_EQ(CParticleEffect::get_ParticleQuality(), c.quality);
    // In the Good round this also shows that an unload leaves the emission thinned: the rate is
    // still 3.38 here, and only the apply brings back 30.
    EXPECT_NE(system.emission.rateOverTimeMultiplier(), c.rate) << "a part changes only at its next apply";
    sparks->Apply(fx);
    EXPECT_NEAR(system.emission.rateOverTimeMultiplier(), c.rate, 1e-4f);
    EXPECT_EQ(counts(system), c.counts);
    sparks->Unload();
  }
  // A system without bursts: the rate is thinned all the same and no burst appears.
  auto steady = part(30);
  CParticleEffect::set_ParticleQuality(EParticleQuality::Normal);
  steady->Apply(fx);
  EXPECT_NEAR(steady->m_ParticleSystem->emission.rateOverTimeMultiplier(), 10, 1e-4f);
  EXPECT_TRUE(steady->m_ParticleSystem->emission.bursts.empty());
}

// The lowering starts when the active count reaches the threshold, so 149 changes nothing and 150
// does. LOW then takes one step down and VERY_LOW takes Good straight to Bad. Bad is the floor,
// and a NORMAL frame rate keeps what was asked for, even with 500 parts.
TEST_F(ParticleParts, ManyActivePartsAndALowFrameRateLowerTheQualityAskedFor) {
  const struct {
    int32_t active;
    EnumFPSLevel level;
    EParticleQuality asked, effective;
  } cases[] = {
      {149, EnumFPSLevel::LOW, EParticleQuality::Good, EParticleQuality::Good},
      {150, EnumFPSLevel::LOW, EParticleQuality::Good, EParticleQuality::Normal},
      {150, EnumFPSLevel::NORMAL, EParticleQuality::Good, EParticleQuality::Good},
      {150, EnumFPSLevel::VERY_LOW, EParticleQuality::Good, EParticleQuality::Bad},
      {150, EnumFPSLevel::NORMAL, EParticleQuality::Normal, EParticleQuality::Normal},
      {150, EnumFPSLevel::LOW, EParticleQuality::Normal, EParticleQuality::Bad},
      {0, EnumFPSLevel::VERY_LOW, EParticleQuality::Bad, EParticleQuality::Bad},
      {500, EnumFPSLevel::NORMAL, EParticleQuality::Bad, EParticleQuality::Bad},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.active);
    CParticleEffect::s_ActiveParticleEffectCount = c.active;
    CPerformanceMgr::Inst().FPSLevel = c.level;
    // A write to the property stores the quality asked for, while a read returns the one in force,
    // so a script may read back a different value from the one it wrote.
    run("Host.VUSK.Engine.CParticleEffect.ParticleQuality = " + std::to_string(static_cast<int>(c.asked)));
    EXPECT_EQ(CParticleEffect::s_DesireParticleQuality, c.asked);
    EXPECT_EQ(number("Host.VUSK.Engine.CParticleEffect.ParticleQuality"), static_cast<int>(c.effective));
  }
  // Asked for Good with few parts, then the threshold falls below the count: asked again.
  CParticleEffect::s_ActiveParticleEffectCount = 120;
  // 120 parts stay under the threshold of 150, so Good holds even at a LOW frame rate.
  CPerformanceMgr::Inst().FPSLevel = EnumFPSLevel::LOW;
  CParticleEffect::set_ParticleQuality(EParticleQuality::Good);
  EXPECT_EQ(CParticleEffect::get_ParticleQuality(), EParticleQuality::Good);
  // Moving the threshold decides the quality again at once: 120 is now above 100, and LOW takes
  // Good down to Normal.
  CParticleEffect::set_ParticleEffectShrinkThreshold(100);
  EXPECT_EQ(CParticleEffect::get_ParticleQuality(), EParticleQuality::Normal);
  CPerformanceMgr::Inst().FPSLevel = EnumFPSLevel::NORMAL;
  // The new decision starts from the quality asked for, not from the lowered one, and so it can
  // climb back from Normal to Good.
  CParticleEffect::OnFPSLevelChanged();
  EXPECT_EQ(CParticleEffect::get_ParticleQuality(), EParticleQuality::Good);
  // The emission table follows the quality in force: Normal would give 10 here.
  EXPECT_NEAR(CParticleEffect::GetEmissionRate(30), 30, 1e-5f);
}

TEST_F(ParticleParts, AnApplyCountsOncePlaysAtTheEffectSpeedScaleAndHeadingAndAnUnloadRestores) {
  auto sparks = part(30);
  auto& system = *sparks->m_ParticleSystem;
  sparks->ChangeStartRotaion = true;
  auto fx = playing("Fx", 2, 3);
  fx->transform().set_euler({0, 90, 0});
  // Written after the part took its originals, so the unload below must bring back 5 and not 9.
  system.main.set_startSpeedMultiplier(9);  // as a script might
  sparks->Apply(fx);
  sparks->Apply(fx);
  EXPECT_EQ(CParticleEffect::s_ActiveParticleEffectCount, 1) << "applied twice, counted once";
  EXPECT_EQ(sparks->transform().local_scale(), glm::vec3(3));
  // The system's own 1.5 times the effect's play speed of 2. The 90 degree heading arrives as
  // radians, half of pi.
  EXPECT_FLOAT_EQ(system.main.simulationSpeed, 3);
  EXPECT_NEAR(system.main.startRotationMultiplier(), 3.1415927f / 2, 1e-5f);
  EXPECT_TRUE(system.isPlaying());
  EXPECT_FALSE(sparks->get_IsImportant());
  EXPECT_EQ(sparks->get_Duration(), -1) << "a looping system";
  system.main.loop = false;
  system.main.duration = 2;
  system.main.startLifetime = 1.5f;
  // Duration plus lifetime, 2 + 1.5. The play speed of 2 does not shorten it.
  EXPECT_FLOAT_EQ(sparks->get_Duration(), 3.5f);

  sparks->Unload();
  // The second unload must not take the part out of the count again, or the count would fall below
  // zero.
  sparks->Unload();
  EXPECT_EQ(CParticleEffect::s_ActiveParticleEffectCount, 0);
  EXPECT_EQ(system.main.startSpeedMultiplier(), 5);
  EXPECT_EQ(system.main.startSizeMultiplier(), 2);
  EXPECT_EQ(system.main.gravityModifierMultiplier(), 0.5f);
  EXPECT_EQ(system.main.simulationSpeed, 1.5f);

  // Destroyed while still applied, with no unload before it: the destruction itself has to lower
  // the count.
  sparks->Apply(fx);
  engine::DestroyImmediate(sparks->gameObject());
  EXPECT_EQ(CParticleEffect::s_ActiveParticleEffectCount, 0) << "a destroyed part leaves the count";
}

// A continuous system lasts its duration plus the longest delay and the longest lifetime. One that
// only bursts lasts delay plus lifetime. The root takes the longest of its children, unless an
// event component sets the length.
TEST_F(ParticleParts, ATemplateLastsItsEventDurationOrItsLongestSystemFromLua) {
  auto root = engine::SceneObject::Create("Template");
  auto add = [&](const char* name, bool active) {
    auto child = engine::SceneObject::Create(name);
    child->transform().SetParent(&root->transform(), false);
    child->SetActive(active);
    auto system = child->AddComponent<engine::ParticleSystem>();
    system->main.duration = 2;
    // A delay between 0.5 and 1 counts with its upper end.
    system->main.startDelay = engine::MinMaxCurve(0.5f, 1);
    system->main.startLifetime = 3.f;
    return system;
  };
  auto steady = add("Steady", true);  // 2 + 1 + 3
  auto bursting = add("Bursting", false);
  bursting->emission.rateOverTime = 0.f;
  bursting->main.startLifetime = engine::MinMaxCurve(
      10, reflect::make<engine::AnimationCurve>(std::vector<engine::Keyframe>{{0, 1}, {1, 6.5f}}));
  // With a rate of zero, neither the system's duration of 2 nor the burst's time of 0.5 enters the
  // sum. The burst with count 0 emits nothing, but the one with 3 is enough to give the system a
  // length.
  bursting->emission.SetBursts(std::vector<Burst>{{0, 0}, {0.5f, 3}});  // 1 + 6.5, the multiplier left out
  auto& lua = VUSK::Engine::Common::LumoManager::m_LuaEnv->state();
  lua.set_global("root", reflect::Value(root));
  lua.set_global("steady", reflect::Value(steady));
  lua.set_global("bursting", reflect::Value(bursting));
  EXPECT_DOUBLE_EQ(number("Host.ParticleSystemMgr.GetDuration(steady)"), 6);
  EXPECT_DOUBLE_EQ(number("Host.ParticleSystemMgr.GetDuration(bursting)"), 7.5);
  EXPECT_DOUBLE_EQ(number("Host.ParticleSystemMgr.GetDuration(root)"), 7.5) << "inactive ones count";

  bursting->emission.SetBursts(std::vector<Burst>{{0, 0}});
  EXPECT_EQ(ParticleSystemMgr::GetDuration(bursting), 0) << "emits nothing at all";
  // Emission over distance makes the system continuous again, so its duration of 2 is back in the
  // sum.
  bursting->emission.rateOverDistance = 2.f;
  EXPECT_FLOAT_EQ(ParticleSystemMgr::GetDuration(bursting), 2 + 1 + 6.5f) << "emits as it moves";

  // With every curve maximum replaced by 0, only the duration of 2 is left of 2 + 1 + 3, although
  // the call comes from C++.
  run(R"(bridge.hotfix(Host.ParticleSystemMgr, "GetMaxValueForMinMaxCurve", function(curve) return 0 end))");
  EXPECT_FLOAT_EQ(ParticleSystemMgr::GetDuration(steady), 2) << "a script replacement is used inside too";
  // Passing nil takes the replacement out again, so that later calls use the native function.
  run(R"(bridge.hotfix(Host.ParticleSystemMgr, "GetMaxValueForMinMaxCurve", nil))");

  auto marker = engine::SceneObject::Create("Marker");
  marker->transform().SetParent(&bursting->transform(), false);
  // The marker sits two levels down, under an inactive child, and is still found. Its 1.25 wins
  // although the bursting system alone would last 9.5.
  marker->AddComponent<EffectFxEvent>()->duration = 1.25f;
  EXPECT_DOUBLE_EQ(number("Host.ParticleSystemMgr.GetDuration(root)"), 1.25) << "the event's duration wins";
  // The root was created outside the fixture's world, so it is destroyed here by hand.
  engine::DestroyImmediate(root);
}

}  // namespace

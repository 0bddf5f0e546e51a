/*
 * Adapts a particle system to the placed effect and thins out its emission when the shared
 * particle quality drops. Awake records the authored values, Apply derives the running ones from
 * them, and Unload puts back speed, size, gravity and playback speed. The quality is static: a
 * wanted quality, the number of applied parts and the frame-rate level together decide the
 * effective one, which selects the curve that GetEmissionRate reads. A quality change does not
 * reach playing parts by itself; each part compares its own quality with the shared one at its
 * next Apply.
 */
#include "fx/parts/c_particle_effect.h"

#include <initializer_list>
#include <span>
#include <utility>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "fx/c_base_fx.h"
#include "host/core/performance_mgr.h"
#include "reflect/builder.h"

namespace VUSK::Engine {

// The curve in force, a copy of one of the three tables below, which are filled at first use.
CParticleEffect::QualityTable CParticleEffect::s_ParticleQualityInfo;
CParticleEffect::QualityTable CParticleEffect::s_ParticleQualityInfoGood;
CParticleEffect::QualityTable CParticleEffect::s_ParticleQualityInfoNormal;
CParticleEffect::QualityTable CParticleEffect::s_ParticleQualityInfoBad;
std::vector<CParticleEffect::Burst> CParticleEffect::s_BurstData;

namespace {

/// Rows of (upper end, slope); the additive column makes the curve continuous.
void make_table(CParticleEffect::QualityTable& table, std::initializer_list<std::pair<float, float>> rows) {
  // Each table is built once; later calls find it filled and return.
  if (!table.empty()) return;
  for (const auto& [rate, percent] : rows) table.push_back({rate, percent, 0});
  for (size_t i = 1; i < table.size(); ++i) {
    // Adds up, over the earlier rows, the width of the row times the drop in slope from it to row
    // i. For Normal's third row that is 2 * (1 - 0.3) + 8 * (0.5 - 0.3) = 3. At a rate of 10 the
    // second row gives 0.5 * 10 + 1 = 6 and the third 0.3 * 10 + 3 = 6, so the curve has no jump
    // there.
    float additive = 0, previous = 0;
    for (size_t j = 0; j < i; ++j) {
      additive += (table[j].emissionRate - previous) * (table[j].percent - table[i].percent);
      previous = table[j].emissionRate;
    }
    table[i].additive = additive;
  }
}

const CParticleEffect::QualityTable& table_of(EParticleQuality quality) {
  switch (quality) {
    case EParticleQuality::Good:
      // One row of slope 1 with nothing added: rates come out unchanged, also above 100, because
      // the last row goes on past its end.
      make_table(CParticleEffect::s_ParticleQualityInfoGood, {{100, 1}});
      return CParticleEffect::s_ParticleQualityInfoGood;
    case EParticleQuality::Normal:
      make_table(CParticleEffect::s_ParticleQualityInfoNormal,
                 {{2, 1}, {10, 0.5f}, {20, 0.3f}, {50, 0.1f}, {100, 0.04f}});
      return CParticleEffect::s_ParticleQualityInfoNormal;
    default:
      make_table(CParticleEffect::s_ParticleQualityInfoBad,
                 {{1, 1}, {10, 0.15f}, {20, 0.07f}, {50, 0.033f}, {100, 0.01f}});
      return CParticleEffect::s_ParticleQualityInfoBad;
  }
}

}  // namespace

// Compares the effective quality, not the wanted one, so a request that the load holds at the
// current level changes nothing but the stored wish. The curve is swapped before s_ParticleQuality
// is updated.
void CParticleEffect::set_ParticleQuality(EParticleQuality quality) {
  const EParticleQuality effective = SetDesireParticleQuality(quality);
  if (effective == s_ParticleQuality) return;
  SetParticleQuality(effective);
  s_ParticleQuality = effective;
}

void CParticleEffect::set_ParticleEffectShrinkThreshold(int32_t threshold) {
  s_ParticleEffectShrinkThreshold = threshold;
  // The wanted quality is unchanged, but the new threshold may now grant or refuse it.
  set_ParticleQuality(s_DesireParticleQuality);
}

// Starts again from the wanted quality rather than the effective one, so the quality can rise
// again. With enough parts active and Good wanted, level LOW gives Normal, and a return to NORMAL
// gives Good.
void CParticleEffect::OnFPSLevelChanged() { set_ParticleQuality(s_DesireParticleQuality); }

// Stores the wish and returns what the load allows. Below the threshold of active parts the wish
// is granted whatever the frame rate, and Bad is granted at once because nothing lower exists.
// Apply and Unload change the count without calling this, so a new count takes effect at the next
// quality, threshold or frame-rate change.
EParticleQuality CParticleEffect::SetDesireParticleQuality(EParticleQuality quality) {
  s_DesireParticleQuality = quality;
  if (s_ActiveParticleEffectCount < s_ParticleEffectShrinkThreshold || quality == EParticleQuality::Bad)
    return quality;
  const EnumFPSLevel level = CPerformanceMgr::Inst().get_FPSLevel();
  // Normal has only one step to fall: every level other than NORMAL gives Bad.
  if (quality == EParticleQuality::Normal)
    return level == EnumFPSLevel::NORMAL ? EParticleQuality::Normal : EParticleQuality::Bad;
  switch (level) {
    case EnumFPSLevel::NORMAL:
      return EParticleQuality::Good;
    case EnumFPSLevel::LOW:
      return EParticleQuality::Normal;
    default:
      return EParticleQuality::Bad;
  }
}

// Swaps the curve only; s_ParticleQuality is left to set_ParticleQuality.
EParticleQuality CParticleEffect::SetParticleQuality(EParticleQuality quality) {
  s_ParticleQualityInfo = table_of(quality);
  return quality;
}

float CParticleEffect::GetEmissionRate(float emissionRate) {
  // The quality starts at Good, so its curve is the one in force until another is put there.
  if (s_ParticleQualityInfo.empty() && s_ParticleQuality == EParticleQuality::Good)
    s_ParticleQualityInfo = table_of(EParticleQuality::Good);
  if (s_ParticleQualityInfo.empty()) return 0;
  // The first row whose upper end is not below the rate applies, so a rate equal to an end still
  // belongs to that row. In Normal, 15 falls in the row up to 20 and gives 0.3 * 15 + 3 = 7.5.
  for (const auto& row : s_ParticleQualityInfo)
    if (emissionRate <= row.emissionRate) return row.percent * emissionRate + row.additive;
  // Rates above the last end continue on the last row's slope: 200 in Normal gives 0.04 * 200 + 10
  // = 18.
  const auto& last = s_ParticleQualityInfo.back();
  return last.percent * emissionRate + last.additive;
}

void CParticleEffect::Awake() {
  m_ParticleSystem = object()->GetComponent<engine::ParticleSystem>();
  // The authored emission is what Good yields, so a new part needs no rework while the shared
  // quality is Good.
  m_CurrentParticleQuality = EParticleQuality::Good;
  if (!m_ParticleSystem) return;
  auto& system = *m_ParticleSystem;
  m_OriEmissionRate = system.emission.rateOverTimeMultiplier();
  m_OriginalStartSpeed = system.main.startSpeedMultiplier();
  m_OriginalStartSize = system.main.startSizeMultiplier();
  m_OriginalGravityModifier = system.main.gravityModifierMultiplier();
  m_OriginalPlaybackSpeed = system.main.simulationSpeed;
  m_OriBursts.resize(static_cast<size_t>(system.emission.burstCount()));
  // Resized a second time to the number of bursts actually read.
  m_OriBursts.resize(static_cast<size_t>(system.emission.GetBursts(std::span<Burst>(m_OriBursts))));
}

void CParticleEffect::Apply(const reflect::Ref<CBaseFX>& fx) {
  CEffect::Apply(fx);
  m_Scale = fx ? fx->m_Scale : 1;
  if (m_ParticleSystem && object()) object()->transform().set_local_scale(glm::vec3(m_Scale));
  if (m_ParticleSystem) {
    auto& main = m_ParticleSystem->main;
    if (ChangeStartRotaion && fx && fx->object())
      main.set_startRotationMultiplier(fx->transform().euler().y / 180.0f * 3.1415927f);
    main.simulationSpeed = m_OriginalPlaybackSpeed * m_PlaySpeed;
    // Reworking the emission is skipped when the part already carries the shared quality.
    if (m_CurrentParticleQuality != s_ParticleQuality) apply_quality();
    if (m_AutoPlay) {
      object()->SetActive(false);
      object()->SetActive(true);
      m_ParticleSystem->Play(false);
    }
  }
  // A part applied several times before its Unload counts once.
  if (!m_Applied) {
    ++s_ActiveParticleEffectCount;
    m_Applied = true;
  }
}

void CParticleEffect::apply_quality() {
  m_CurrentParticleQuality = s_ParticleQuality;
  auto& emission = m_ParticleSystem->emission;
  // Works from the authored rate, never from the current one, so quality changes do not pile up:
  // an authored 20 gives about 9 in Normal and about 3.05 in Bad, whichever came before.
  emission.set_rateOverTimeMultiplier(GetEmissionRate(m_OriEmissionRate));
  if (m_OriBursts.empty()) return;
  // The buffer is shared by all parts and only grows. It may be longer than this part's bursts and
  // hold entries of another part behind them, which is why SetBursts below also gets a count.
  if (s_BurstData.size() < m_OriBursts.size()) s_BurstData.resize(m_OriBursts.size());
  for (size_t i = 0; i < m_OriBursts.size(); ++i) {
    Burst burst = m_OriBursts[i];
    using Count = decltype(burst.minCount);
    // Burst counts go through the same curve as the rate: 10 becomes 0.5 * 10 + 1 = 6 in Normal.
    burst.minCount = static_cast<Count>(GetEmissionRate(static_cast<float>(m_OriBursts[i].minCount)));
    burst.maxCount = static_cast<Count>(GetEmissionRate(static_cast<float>(m_OriBursts[i].maxCount)));
    s_BurstData[i] = burst;
  }
  emission.SetBursts(std::span<const Burst>(s_BurstData), get_OriBurstCount());
}

// The emission rate and bursts keep their reduced values. m_CurrentParticleQuality still records
// the quality they were made for, so the next Apply reworks them only if the shared quality has
// changed since.
void CParticleEffect::Unload() {
  if (m_ParticleSystem) {
    auto& main = m_ParticleSystem->main;
    main.set_startSpeedMultiplier(m_OriginalStartSpeed);
    main.set_startSizeMultiplier(m_OriginalStartSize);
    main.set_gravityModifierMultiplier(m_OriginalGravityModifier);
    main.simulationSpeed = m_OriginalPlaybackSpeed;
  }
  // The flag keeps an Unload without a preceding Apply, or a second one, from lowering the count.
  if (m_Applied) {
    --s_ActiveParticleEffectCount;
    m_Applied = false;
  }
}

void CParticleEffect::OnDestroy() {
  // A part destroyed while it plays would otherwise stay in the count for good.
  if (m_Applied) {
    --s_ActiveParticleEffectCount;
    m_Applied = false;
  }
}

float CParticleEffect::get_Duration() const {
  if (!m_ParticleSystem) return 0;
  const auto& main = m_ParticleSystem->main;
  if (main.loop) return -1;
  // A particle emitted at the very end still lives out its lifetime: 2 seconds of emission and a
  // lifetime of 1.5 give 3.5.
  return main.duration + main.startLifetime.constant();
}

}  // namespace VUSK::Engine

VUSK_ENUM(VUSK::Engine::EParticleQuality) {
  using E = VUSK::Engine::EParticleQuality;
  type.value("Good", E::Good);
  type.value("Normal", E::Normal);
  type.value("Bad", E::Bad);
}

VUSK_CLASS(VUSK::Engine::ParticleQualityInfo, void) {
  type.constructor<>();
  type.field("emissionRate", &Self::emissionRate);
  type.field("percent", &Self::percent);
  type.field("additive", &Self::additive);
}

VUSK_CLASS(VUSK::Engine::CParticleEffect, VUSK::Engine::CEffect) {
  type.static_field("s_ActiveParticleEffectCount", &Self::s_ActiveParticleEffectCount);
  type.static_field("s_ParticleEffectShrinkThreshold", &Self::s_ParticleEffectShrinkThreshold);
  type.static_field("s_DesireParticleQuality", &Self::s_DesireParticleQuality);
  // Writing this field directly leaves the curve as it is; the ParticleQuality property goes
  // through the setter, which swaps it.
  type.static_field("s_ParticleQuality", &Self::s_ParticleQuality);
  type.static_property("ParticleQuality", &Self::get_ParticleQuality, &Self::set_ParticleQuality);
  type.static_property("ParticleEffectShrinkThreshold", &Self::get_ParticleEffectShrinkThreshold,
                       &Self::set_ParticleEffectShrinkThreshold);
  type.method("SetDesireParticleQuality", &Self::SetDesireParticleQuality);
  type.method("SetParticleQuality", &Self::SetParticleQuality);
  type.method("GetEmissionRate", &Self::GetEmissionRate);
  type.method("OnFPSLevelChanged", &Self::OnFPSLevelChanged);
  type.field("m_ParticleSystem", &Self::m_ParticleSystem);
  type.field("m_AutoPlay", &Self::m_AutoPlay);
  type.field("m_Scale", &Self::m_Scale);
  type.field("m_OriEmissionRate", &Self::m_OriEmissionRate);
  type.field("m_CurrentParticleQuality", &Self::m_CurrentParticleQuality);
  type.field("ChangeStartRotaion", &Self::ChangeStartRotaion);
  type.field("m_OriginalStartSpeed", &Self::m_OriginalStartSpeed);
  type.field("m_OriginalStartSize", &Self::m_OriginalStartSize);
  type.field("m_OriginalGravityModifier", &Self::m_OriginalGravityModifier);
  type.field("m_OriginalPlaybackSpeed", &Self::m_OriginalPlaybackSpeed);
  type.field("m_Applied", &Self::m_Applied);
  type.field("m_OriBursts", &Self::m_OriBursts);
  type.property("m_OriBurstCount", &Self::get_OriBurstCount);
}

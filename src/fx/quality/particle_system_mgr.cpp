/*
 * Estimates how long an effect's particles last, in seconds. For a prefab, an EffectFxEvent found
 * under it decides; otherwise the longest of its particle systems does. Each public function first
 * passes through its hotfix hook, so a replacement can take over the call.
 */
#include "fx/quality/particle_system_mgr.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "fx/parts/effect_fx_event.h"
#include "host/pools/scratch.h"
#include "reflect/builder.h"
#include "reflect/hotfix.h"

namespace {

using Prefab = float (*)(const reflect::Ref<engine::SceneObject>&);
using System = float (*)(const reflect::Ref<engine::ParticleSystem>&);

// Starts from 0, so a null curve, one without keys or one with only negative keys gives 0.
float largest_key(const reflect::Ref<engine::AnimationCurve>& curve) {
  float largest = 0;
  if (curve)
    for (const auto& key : curve->keys()) largest = std::max(largest, key.value);
  return largest;
}

// Any mode other than Constant counts as emitting, without a look at its values.
bool emits(const engine::MinMaxCurve& rate) {
  return rate.mode != engine::ParticleSystemCurveMode::Constant ||
         !ParticleSystemMgr::IsEqualZero(rate.constant());
}

}  // namespace

float ParticleSystemMgr::GetDuration(const reflect::Ref<engine::SceneObject>& goPrefab) {
  VUSK_HOTFIX_STATIC(static_cast<Prefab>(&ParticleSystemMgr::GetDuration), goPrefab);
  if (!goPrefab) return 0;
  // The event's duration is taken as it is, even when a particle system would last longer.
  if (const auto event = goPrefab->GetComponentInChildren<EffectFxEvent>(true)) return event->duration;
  // This list is shared through the cache, so nothing called during the loop may refill it. It is
  // emptied afterwards to avoid holding references to the systems.
  auto& systems = ComponentListCache::Instance().Get<engine::ParticleSystem>();
  systems = goPrefab->GetComponentsInChildren<engine::ParticleSystem>(true);
  float longest = 0;
  for (const auto& system : systems) longest = std::max(longest, GetDuration(system));
  systems.clear();
  return longest;
}

float ParticleSystemMgr::GetDuration(const reflect::Ref<engine::ParticleSystem>& particleSystem) {
  VUSK_HOTFIX_STATIC(static_cast<System>(&ParticleSystemMgr::GetDuration), particleSystem);
  if (!particleSystem) return 0;
  const auto& main = particleSystem->main;
  const auto& emission = particleSystem->emission;
  const float tail =
      GetMaxValueForMinMaxCurve(main.startDelay) + GetMaxValueForMinMaxCurve(main.startLifetime);
  // With duration 5, start delay 1 and lifetime 2, a system with a rate gives 5 + 3 = 8, and one
  // with bursts alone gives 3. One that does neither gives 0.
  float continuous = 0;
  if (emits(emission.rateOverTime) || emits(emission.rateOverDistance)) continuous = main.duration + tail;
  const bool bursts = std::any_of(emission.bursts.begin(), emission.bursts.end(),
                                  [](const auto& burst) { return burst.maxCount != 0; });
  return std::max(0.0f, std::max(continuous, bursts ? tail : 0.0f));
}

float ParticleSystemMgr::GetMaxValueForMinMaxCurve(const engine::MinMaxCurve& minMaxCurve) {
  VUSK_HOTFIX_STATIC(&ParticleSystemMgr::GetMaxValueForMinMaxCurve, minMaxCurve);
  switch (minMaxCurve.mode) {
    case engine::ParticleSystemCurveMode::Constant:
      return minMaxCurve.constant();
    case engine::ParticleSystemCurveMode::TwoConstants:
      return minMaxCurve.constantMax;
    // Both curve modes read curveMax, the upper curve when there are two.
    case engine::ParticleSystemCurveMode::Curve:
    case engine::ParticleSystemCurveMode::TwoCurves:
      return largest_key(minMaxCurve.curveMax);
  }
  return 0;
}

bool ParticleSystemMgr::IsEqualZero(float value) {
  VUSK_HOTFIX_STATIC(&ParticleSystemMgr::IsEqualZero, value);
  // The tolerance is the smallest positive float, so even a rate of 0.000001 counts as emitting.
  return std::fabs(value) <= std::numeric_limits<float>::denorm_min();
}

VUSK_CLASS(ParticleSystemMgr, void) {
  type.method("GetDuration", static_cast<Prefab>(&Self::GetDuration));
  type.method("GetDuration", static_cast<System>(&Self::GetDuration));
  type.method("GetMaxValueForMinMaxCurve", &Self::GetMaxValueForMinMaxCurve);
  type.method("IsEqualZero", &Self::IsEqualZero);
}

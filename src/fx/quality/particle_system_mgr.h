#pragma once
// How long particle templates play, for the scripts.
#include "engine/particles/min_max_curve.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/scene_object.h"

class ParticleSystemMgr {
 public:
  /// Seconds: the template's EffectFxEvent duration when one is anywhere in it (inactive objects
  /// included), else the longest of its particle systems, 0 without any.
  static float GetDuration(const reflect::Ref<engine::SceneObject>& goPrefab);
  /// Seconds until the system's last particle can have died: emission over time or distance lasts
  /// the duration, a burst with particles fires within it; both add the longest delay and lifetime.
  static float GetDuration(const reflect::Ref<engine::ParticleSystem>& particleSystem);
  /// The largest constant, or the largest key of the (upper) curve counted from 0, multiplier left out.
  static float GetMaxValueForMinMaxCurve(const engine::MinMaxCurve& minMaxCurve);
  /// True for |value| no greater than the smallest positive float.
  static bool IsEqualZero(float value);
};

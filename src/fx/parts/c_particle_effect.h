#pragma once
// The particle part: plays a particle system at the effect's speed, scale and heading, and carries
// the system-wide particle quality, three emission curves that thin out emission when many particle
// parts are active and the frame rate is low.
#include <cstdint>
#include <vector>

#include "engine/particles/particle_system.h"
#include "fx/parts/c_effect.h"

namespace VUSK::Engine {

enum class EParticleQuality : int32_t { Good = 0, Normal = 1, Bad = 2 };

/// One segment of an emission curve: up to `emissionRate` the value is percent * x + additive.
struct ParticleQualityInfo {
  using IsReflectedValue = void;
  float emissionRate = 0;
  float percent = 0;
  float additive = 0;
  bool operator==(const ParticleQualityInfo&) const = default;
};

class CParticleEffect : public CEffect {
 public:
  using Burst = engine::ParticleSystem::Burst;
  using QualityTable = std::vector<ParticleQualityInfo>;

  static inline int32_t s_ActiveParticleEffectCount = 0;
  static inline int32_t s_ParticleEffectShrinkThreshold = 150;
  static inline EParticleQuality s_DesireParticleQuality = EParticleQuality::Good;
  static inline EParticleQuality s_ParticleQuality = EParticleQuality::Good;
  /// The curve in force; each table is made on first use.
  static QualityTable s_ParticleQualityInfo;
  static QualityTable s_ParticleQualityInfoGood, s_ParticleQualityInfoNormal, s_ParticleQualityInfoBad;
  /// Scratch through which every part writes its bursts; grows to the most bursts a system has.
  static std::vector<Burst> s_BurstData;

  static EParticleQuality get_ParticleQuality() { return s_ParticleQuality; }
  /// Asks for a quality: the one put in force also depends on the active count and the frame rate.
  static void set_ParticleQuality(EParticleQuality quality);
  static int32_t get_ParticleEffectShrinkThreshold() { return s_ParticleEffectShrinkThreshold; }
  static void set_ParticleEffectShrinkThreshold(int32_t threshold);
  /// Stores the wanted quality and gives the one to put in force.
  static EParticleQuality SetDesireParticleQuality(EParticleQuality quality);
  /// Puts the curve of `quality` in force (Bad for an unknown value) and gives `quality` back.
  static EParticleQuality SetParticleQuality(EParticleQuality quality);
  /// The curve in force at `emissionRate`; 0 for an empty curve.
  static float GetEmissionRate(float emissionRate);
  /// Asks again for the wanted quality; for when the performance monitor's level changes.
  static void OnFPSLevelChanged();

  reflect::Ref<engine::ParticleSystem> m_ParticleSystem;
  bool m_AutoPlay = true;
  float m_Scale = 1;
  /// The system's bursts when the part was created, every one of them.
  std::vector<Burst> m_OriBursts;
  float m_OriEmissionRate = 0;
  EParticleQuality m_CurrentParticleQuality = EParticleQuality::Good;
  bool ChangeStartRotaion = false;
  float m_OriginalStartSpeed = 0;
  float m_OriginalStartSize = 0;
  float m_OriginalGravityModifier = 0;
  float m_OriginalPlaybackSpeed = 1;
  bool m_Applied = false;

  int32_t get_OriBurstCount() const { return static_cast<int32_t>(m_OriBursts.size()); }

  void Apply(const reflect::Ref<CBaseFX>& fx) override;
  void Unload() override;
  /// -1 for a looping system, else its duration and start lifetime.
  float get_Duration() const override;
  bool get_IsImportant() const override { return false; }

  void Awake() override;
  void OnDestroy() override;

 private:
  void apply_quality();
};

}  // namespace VUSK::Engine

#pragma once
// Particle components for game effects: telling the scripts when particles hit chosen UI objects,
// and pulling every live particle into a point along curved paths.
#include <map>
#include <vector>

#include "engine/particles/particle_system.h"
#include "engine/scene/component.h"
#include "engine/scene/maths.h"
#include "engine/step/step.h"
#include "reflect/delegate.h"

class ParticleCollisionNotify final : public engine::Component {
 public:
  using Action = reflect::Delegate<void()>;

  void Awake() override;
  /// Emits emitRate a second for `duration` seconds (the authored duration when negative) and calls
  /// back whenever particles have entered the box collider of one of `objects`.
  void Vello_StartPlay(int32_t emitRate, int32_t duration,
                       const std::vector<reflect::Ref<engine::SceneObject>>& objects,
                       const Action& triggerCallback);
  void StartPlay(int32_t emitRate, int32_t duration,
                 const std::vector<reflect::Ref<engine::SceneObject>>& cols, const Action& triggerCallback);
  float GetDuration() const;
  /// The system's enter callback.
  void OnParticleTrigger();

  reflect::Ref<engine::ParticleSystem> m_Part;
  int32_t enterCount = 0, exitCount = 0, inCount = 0, outCount = 0;  ///< for the component's lifetime
  std::vector<engine::ParticleSystem::Particle> enter;
  Action m_TriggerCallback;
};

class ParticleConverge final : public engine::Component {
 public:
  using Action = reflect::Delegate<void()>;

  void Awake() override;
  /// Space released: converge on the target object.
  void Update() override;
  void StartConverge(engine::Vector3 target, const Action& endCb);
  /// Stops a running converge without its end action and flies every live particle to `target`.
  void Converge(engine::Vector3 target);
  /// begin, a control point 10 to 20 % along the way and as far to one side, and end; seeded by
  /// the index and the frame count.
  std::vector<engine::Vector3> GeneratePath(engine::Vector3 begin, engine::Vector3 end, int32_t k) const;

  reflect::Ref<engine::SceneObject> m_TargetObj;
  engine::Vector2 m_FlyDuration;  ///< seconds, (min, max)
  reflect::Ref<engine::ParticleSystem> m_Part;
  std::vector<engine::ParticleSystem::Particle> m_Pars;
  float m_ElapsedTime = 0;
  std::map<int32_t, std::vector<engine::Vector3>> m_PathMap;
  std::map<int32_t, float> m_DurationMap;
  float m_MaxDuration = 0;
  Action m_EndCb;

 private:
  static engine::Step Timer(reflect::Ref<ParticleConverge> self);
  static engine::Step Fly(reflect::Ref<ParticleConverge> self);
};

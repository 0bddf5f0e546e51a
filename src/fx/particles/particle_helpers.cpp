/*
 * Drives particle systems in two ways. The collision part sets up emission and trigger colliders
 * and starts the system; the system's trigger callback then adds up counts and calls the stored
 * action. The converge part gives every live particle a curved path and a flight time, then runs
 * two coroutines side by side: one advances m_ElapsedTime, the other moves the particles by it.
 * Starting or finishing a flight stops both together.
 */
#include "fx/particles/particle_helpers.h"

#include <algorithm>
#include <glm/glm.hpp>

#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/random/random.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "reflect/builder.h"
#include "ui/facade/ui_manager_tween.h"

using engine::ParticleSystem;
using engine::ParticleSystemOverlapAction;
using engine::ParticleSystemTriggerEventType;

void ParticleCollisionNotify::Awake() {
  m_Part = object()->GetComponent<ParticleSystem>();
  if (m_Part) m_Part->Stop();
}

void ParticleCollisionNotify::Vello_StartPlay(int32_t emitRate, int32_t duration,
                                              const std::vector<reflect::Ref<engine::SceneObject>>& objects,
                                              const Action& triggerCallback) {
  StartPlay(emitRate, duration, objects, triggerCallback);
}

void ParticleCollisionNotify::StartPlay(int32_t emitRate, int32_t duration,
                                        const std::vector<reflect::Ref<engine::SceneObject>>& cols,
                                        const Action& triggerCallback) {
  if (!m_Part) return;
  m_Part->emission.rateOverTime = float(emitRate);
  // Zero is taken as a duration; only a negative value keeps the authored one.
  if (duration >= 0) m_Part->main.duration = float(duration);
  auto& trigger = m_Part->trigger;
  trigger.enabled = true;
  // The slot follows the position in the list; a null entry puts a null collider in its slot
  // instead of shifting the later ones.
  for (size_t i = 0; i < cols.size(); ++i)
    trigger.SetCollider(int32_t(i), cols[i] ? cols[i]->GetComponent<engine::BoxCollider>() : nullptr);
  trigger.inside = trigger.outside = trigger.exit = ParticleSystemOverlapAction::Ignore;
  trigger.enter = ParticleSystemOverlapAction::Callback;
  m_TriggerCallback = triggerCallback;
  m_Part->Play(true);
}

float ParticleCollisionNotify::GetDuration() const { return m_Part ? m_Part->main.duration : 0; }

void ParticleCollisionNotify::OnParticleTrigger() {
  if (!m_Part) return;
  enterCount += m_Part->GetTriggerParticles(ParticleSystemTriggerEventType::Enter, enter);
  exitCount += m_Part->GetTriggerParticles(ParticleSystemTriggerEventType::Exit, enter);
  inCount += m_Part->GetTriggerParticles(ParticleSystemTriggerEventType::Inside, enter);
  outCount += m_Part->GetTriggerParticles(ParticleSystemTriggerEventType::Outside, enter);
  if (enterCount >= 1 && m_TriggerCallback) m_TriggerCallback();
}

void ParticleConverge::Awake() {
  m_Part = object()->GetComponent<ParticleSystem>();
  // The max keeps a negative maxParticles from turning into a huge size.
  if (m_Part && m_Pars.size() < size_t(std::max(0, m_Part->main.maxParticles)))
    m_Pars.resize(size_t(m_Part->main.maxParticles));
}

void ParticleConverge::Update() {
  if (engine::Input::GetKeyUp(engine::KeyCode::Space) && m_TargetObj)
    Converge(engine::Vector3(m_TargetObj->transform().position()));
}

// Converge itself leaves m_EndCb alone, so a flight started by the Space key ends with the action
// stored here last.
void ParticleConverge::StartConverge(engine::Vector3 target, const Action& endCb) {
  m_EndCb = endCb;
  Converge(target);
}

std::vector<engine::Vector3> ParticleConverge::GeneratePath(engine::Vector3 begin, engine::Vector3 end,
                                                            int32_t k) const {
  const glm::vec3 b = begin.glm(), dir = end.glm() - b;
  const glm::vec3 perp{-dir.y / dir.x, 1, 0};
  auto& random = engine::Random::current();
  // Reseeding per particle gives the particles of one frame different curves; the same index and
  // frame number repeat the same random values.
  random.seed(uint32_t(k + engine::Time::current().frame_count()));
  const float r1 = random.value(), r2 = random.value();
  // r2 picks the side and r1 the distance: r1 = 0.5 gives 0.15 of the way's length to one side for
  // r2 = 0.8, and -0.15, the other side, for r2 = 0.3.
  const float side = r2 > 0.5f ? (r1 + 1) / 10 : (r1 - 2) / 10;
  const glm::vec3 control = b + dir * ((r1 + 1) / 10) + glm::normalize(perp) * glm::length(dir) * side;
  return {begin, engine::Vector3(control), end};
}

void ParticleConverge::Converge(engine::Vector3 target) {
  // The old timer has to stop before a new one starts: two of them would both add to m_ElapsedTime
  // and the flight would run at double speed.
  StopAllCoroutines();
  m_ElapsedTime = 0;
  m_PathMap.clear();
  m_DurationMap.clear();
  m_MaxDuration = 0;
  const reflect::Ref<ParticleConverge> self(this);
  StartCoroutine(Timer(self));
  if (!m_Part) return;
  if (m_Pars.size() < size_t(std::max(0, m_Part->main.maxParticles)))
    m_Pars.resize(size_t(m_Part->main.maxParticles));
  const int32_t count = m_Part->GetParticles(m_Pars);
  for (int32_t k = 0; k < count; ++k) {
    m_PathMap[k] = GeneratePath(m_Pars[size_t(k)].position, target, k);
    // An m_FlyDuration of (1, 3) and a random value of 0.5 give 1 + 2 * 0.5 = 2 seconds. The draw
    // continues the stream that GeneratePath has just reseeded.
    const float d = m_FlyDuration.x + (m_FlyDuration.y - m_FlyDuration.x) * engine::Random::current().value();
    m_DurationMap[k] = d;
    m_MaxDuration = std::max(d, m_MaxDuration);
  }
  StartCoroutine(Fly(self));
}

engine::Step ParticleConverge::Timer(reflect::Ref<ParticleConverge> self) {
  for (;;) {
    co_await engine::NextFrame{};
    if (!self.alive()) co_return;
    self->m_ElapsedTime += engine::Time::current().delta_time();
  }
}

engine::Step ParticleConverge::Fly(reflect::Ref<ParticleConverge> self) {
  co_await engine::NextFrame{};
  for (;;) {
    if (!self.alive() || !self->m_Part) co_return;
    const int32_t count = self->m_Part->GetParticles(self->m_Pars);
    for (int32_t k = 0; k < count; ++k) {
      const auto path = self->m_PathMap.find(k);
      if (path == self->m_PathMap.end()) continue;  // emitted after the start: no path
      // Each particle keeps its own pace: 0.5 seconds into a flight of 2 gives 0.25. Shorter
      // flights go past 1 while the longest is still under way.
      self->m_Pars[size_t(k)].position =
          VUSK::UI::UIManagerTween::BezierCore(path->second, self->m_ElapsedTime / self->m_DurationMap[k]);
    }
    self->m_Part->SetParticles(self->m_Pars, count);
    // Tested after the positions are written, so the last ones still reach the system before it is
    // cleared. Without live particles at the start m_MaxDuration is 0, and the flight ends as soon
    // as time has passed.
    if (self->m_ElapsedTime > self->m_MaxDuration) break;
    co_await engine::NextFrame{};
  }
  self->m_Part->Clear();
  // The callback may start another flight, which replaces m_EndCb; the local copy is unaffected.
  // Calling it last keeps the new flight's coroutines from being stopped here.
  const Action end = self->m_EndCb;
  self->StopAllCoroutines();
  if (end) end();
}

VUSK_CLASS(ParticleCollisionNotify, engine::Component) {
  type.field("enterCount", &Self::enterCount);
  type.field("exitCount", &Self::exitCount);
  type.field("inCount", &Self::inCount);
  type.field("outCount", &Self::outCount);
  type.method("Vello_StartPlay", &Self::Vello_StartPlay);
  type.method("StartPlay", &Self::StartPlay);
  type.method("GetDuration", &Self::GetDuration);
  type.method("OnParticleTrigger", &Self::OnParticleTrigger);
}

VUSK_CLASS(ParticleConverge, engine::Component) {
  type.field("m_TargetObj", &Self::m_TargetObj);
  type.field("m_FlyDuration", &Self::m_FlyDuration);
  type.field("m_ElapsedTime", &Self::m_ElapsedTime);
  type.field("m_MaxDuration", &Self::m_MaxDuration);
  type.method("StartConverge", &Self::StartConverge);
  type.method("Converge", &Self::Converge);
}

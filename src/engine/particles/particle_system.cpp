/*
 * Simulates particles held as parallel arrays in store_, where one index means the same particle
 * in each array. Update calls step, which ages and moves particles, removes the dead, emits new
 * ones through emit_over, emit_bursts and spawn, then updates trails and triggers. Removal shifts
 * later particles down, so an index holds only until the next compact. Random picks are recomputed
 * from a particle's stored seed instead of being stored. Play, Pause, Stop and Clear change the
 * state that step reads, for one system or its whole tree.
 */
#include "engine/particles/particle_system.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "base/failure.h"
#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/random/random.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"

namespace engine {

namespace {

constexpr float kTau = 6.28318530718f;

// A particle's own random numbers, one a channel, so that its picks stay the same all its life.
enum Channel : uint32_t {
  // The position in this list is the number that enters the hash, so reordering or inserting
  // channels changes the picks that existing seeds give.
  kLifetime,
  kSpeed,
  kSize,
  kRotation,
  kColor,
  kGravity,
  kOverColor,
  kOverSize,
  kVelX,
  kVelY,
  kVelZ,
  kTrail,
  kTrailLife
};
// kTrailWidthPick is a channel number from outside this enum. It has to lie past the last one
// here, or two picks of a particle would be the same number. A channel added at the end must take
// kTrailLife's place in this check.
static_assert(ParticleSystem::kTrailWidthPick > kTrailLife);

// Hashes seed and channel into a number from 0 to 1, both ends possible. The last shift leaves 24
// bits, whose largest value is 16777215 and which a float holds exactly.
float channel_value(uint32_t seed, uint32_t channel) {
  uint32_t h = seed ^ (channel * 0x9E3779B9u + 0x7F4A7C15u);
  h ^= h >> 16;
  h *= 0x7feb352dU;
  h ^= h >> 15;
  h *= 0x846ca68bU;
  h ^= h >> 16;
  return static_cast<float>(h >> 8) * (1.0f / 16777215.0f);
}

bool varies(const MinMaxCurve& c) {
  return c.mode == ParticleSystemCurveMode::TwoConstants || c.mode == ParticleSystemCurveMode::TwoCurves;
}

bool varies(const MinMaxGradient& g) {
  return g.mode == ParticleSystemGradientMode::TwoColors ||
         g.mode == ParticleSystemGradientMode::TwoGradients;
}

// The particle's pick between two curves or colours; none is needed for one.
template <class C>
float pick(const C& c, uint32_t seed, uint32_t channel) {
  // With a single curve or colour Evaluate ignores the pick, so the hash is skipped.
  return varies(c) ? channel_value(seed, channel) : 1.f;
}

float random01() { return Random::current().value(); }

// Uniform over the sphere: equal steps in z cover equal areas, so z is drawn evenly and the ring
// at that height gets a random angle. For z = 0.6 the ring's radius is 0.8.
glm::vec3 random_unit() {
  const float z = random01() * 2 - 1;
  const float a = random01() * kTau;
  const float r = std::sqrt(std::max(0.f, 1 - z * z));
  return {r * std::cos(a), r * std::sin(a), z};
}

// Distance from the centre for a uniform pick over a disc (power 2) or ball (power 3) whose inner
// share 1 - thickness is left empty.
float shell_radius(float radius, float thickness, float power) {
  // The root undoes the growth of area or volume with distance, which would otherwise crowd picks
  // at the centre. For a disc of radius 2 and thickness 0.5, inner is 0.25, so draws of 0 and 1
  // give distances 1 and 2. Thickness 0 puts each pick on the rim.
  const float inner = std::pow(std::clamp(1 - thickness, 0.f, 1.f), power);
  return radius * std::pow(inner + (1 - inner) * random01(), 1 / power);
}

// Gives a start position and a unit direction in the system's own space; spawn takes them to world
// space if needed. With the shape off, particles start at the origin and head along +Z.
void shape_sample(const ParticleSystem::ShapeModule& s, glm::vec3& position, glm::vec3& direction) {
  position = glm::vec3(0);
  direction = glm::vec3(0, 0, 1);
  if (!s.enabled) return;
  const float arc = glm::radians(std::clamp(s.arc, 0.f, 360.f));
  switch (s.shapeType) {
    case ParticleSystemShapeType::Sphere:
    case ParticleSystemShapeType::Hemisphere: {
      glm::vec3 d = random_unit();
      // Folds the lower half up, which keeps the spread even over the half that remains.
      if (s.shapeType == ParticleSystemShapeType::Hemisphere) d.z = std::abs(d.z);
      direction = d;
      position = d * shell_radius(s.radius, s.radiusThickness, 3);
      break;
    }
    case ParticleSystemShapeType::Cone: {
      const float theta = random01() * arc;
      const float r = shell_radius(s.radius, s.radiusThickness, 2);
      // The tilt grows from the axis to the rim: at angle 30, a particle halfway out leans 15
      // degrees. A radius of 0 leaves no share to compute, so particles go straight along the
      // axis.
      const float share = s.radius > 0 ? r / s.radius : 0;
      const float tilt = glm::radians(std::clamp(s.angle, 0.f, 90.f)) * share;
      position = {r * std::cos(theta), r * std::sin(theta), 0};
      direction = {std::sin(tilt) * std::cos(theta), std::sin(tilt) * std::sin(theta), std::cos(tilt)};
      break;
    }
    case ParticleSystemShapeType::Box:
      // A unit cube about the centre; its size comes from scale below, and the direction stays +Z.
      position = {random01() - 0.5f, random01() - 0.5f, random01() - 0.5f};
      break;
    case ParticleSystemShapeType::Circle: {
      const float theta = random01() * arc;
      const float r = shell_radius(s.radius, s.radiusThickness, 2);
      direction = {std::cos(theta), std::sin(theta), 0};
      position = direction * r;
      break;
    }
  }
  if (s.randomDirectionAmount > 0) {
    const glm::vec3 mixed = glm::mix(direction, random_unit(), std::clamp(s.randomDirectionAmount, 0.f, 1.f));
    const float length = glm::length(mixed);
    // Mixing with a nearly opposite vector can cancel out to almost nothing, and normalising that
    // would divide by zero, so a fresh direction is drawn.
    direction = length > 1e-6f ? mixed / length : random_unit();
  }
  const glm::quat rotation(glm::radians(s.rotation.glm()));
  // Scale first, then rotation, then offset. The direction is only rotated, so an uneven scale
  // changes neither its length nor its angle, and startSpeed stays the true speed.
  position = s.position.glm() + rotation * (position * s.scale.glm());
  direction = rotation * direction;
}

}  // namespace

float ParticleSystem::random_pick(uint32_t seed, uint32_t channel) { return channel_value(seed, channel); }

// --- modules --------------------------------------------------------------------------------------

void ParticleSystem::EmissionModule::set_burstCount(int32_t count) { bursts.resize(std::max(0, count)); }

int32_t ParticleSystem::EmissionModule::GetBursts(std::span<Burst> out) const {
  // Copies no more than the shorter side holds, and the return value says how many were written.
  const size_t n = std::min(out.size(), bursts.size());
  std::copy_n(bursts.begin(), n, out.begin());
  return static_cast<int32_t>(n);
}

void ParticleSystem::EmissionModule::SetBursts(std::span<const Burst> in, int32_t count) {
  // Replaces the whole list. A negative count acts as 0 and empties it, and a count beyond the
  // input is cut to the input's size.
  const size_t n = std::min(in.size(), static_cast<size_t>(std::max(0, count)));
  bursts.assign(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(n));
}

ParticleSystem::Burst ParticleSystem::EmissionModule::GetBurst(int32_t index) const {
  if (index < 0 || index >= burstCount())
    base::fail(base::FailureKind::IndexOutOfRange, "burst {} of {}", index, burstCount());
  return bursts[static_cast<size_t>(index)];
}

void ParticleSystem::EmissionModule::SetBurst(int32_t index, const Burst& burst) {
  if (index < 0 || index >= burstCount())
    base::fail(base::FailureKind::IndexOutOfRange, "burst {} of {}", index, burstCount());
  bursts[static_cast<size_t>(index)] = burst;
}

void ParticleSystem::TriggerModule::SetCollider(int32_t index, const reflect::Ref<Component>& collider) {
  if (index < 0) base::fail(base::FailureKind::IndexOutOfRange, "trigger collider {}", index);
  // Grows the list to reach the index: index 3 on an empty list makes four slots, the first three
  // empty. run_trigger skips empty slots.
  if (static_cast<size_t>(index) >= colliders.size()) colliders.resize(static_cast<size_t>(index) + 1);
  colliders[static_cast<size_t>(index)] = collider;
}

reflect::Ref<Component> ParticleSystem::TriggerModule::GetCollider(int32_t index) const {
  if (index < 0 || index >= colliderCount()) return {};
  return colliders[static_cast<size_t>(index)];
}

// --- control --------------------------------------------------------------------------------------

template <class F>
void ParticleSystem::for_tree(bool withChildren, F&& f) {
  // A system without an object has no hierarchy to walk, so only the system itself is visited.
  if (!withChildren || !object()) {
    f(*this);
    return;
  }
  // Hierarchy order, this one first.
  for (const auto& system : object()->GetComponentsInChildren<ParticleSystem>(true)) f(*system);
}

// Resets emission only. Particles still alive from an earlier run carry on, and clock_ is kept
// because their trail points are dated by it.
void ParticleSystem::restart() {
  time_ = 0;
  carry_ = 0;
  distance_carry_ = 0;
  // Forgetting the position keeps movement made while stopped from counting as distance to emit
  // over.
  has_last_position_ = false;
  emitting_ = true;
  delay_ = std::max(0.f, main.startDelay.Evaluate(0, varies(main.startDelay) ? random01() : 1.f));
  state_ = State::Playing;
}

// A paused system resumes where it was, a stopped one starts over, and one already playing is left
// alone.
void ParticleSystem::Play(bool withChildren) {
  for_tree(withChildren, [](ParticleSystem& s) {
    if (s.state_ == State::Paused)
      s.state_ = State::Playing;
    else if (s.state_ == State::Stopped)
      s.restart();
  });
}

void ParticleSystem::Pause(bool withChildren) {
  for_tree(withChildren, [](ParticleSystem& s) {
    // A stopped system that still has particles can be paused too, which freezes them. Play then
    // resumes it with emitting_ still false, so the particles finish without new ones joining
    // them.
    if (s.state_ == State::Playing || s.particleCount() > 0) s.state_ = State::Paused;
  });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  for_tree(withChildren, [behavior](ParticleSystem& s) {
    s.state_ = State::Stopped;
    s.emitting_ = false;
    // Not passed on to children, since for_tree already visits them. Without clearing, step keeps
    // running a stopped system until its last particle has died.
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) s.Clear(false);
  });
}

void ParticleSystem::Clear(bool withChildren) {
  for_tree(withChildren, [](ParticleSystem& s) {
    s.resize_store(0);
    for (auto& list : s.trigger_lists_) list.clear();
  });
}

void ParticleSystem::set_time(float seconds) {
  // Moves the emission time only; nothing is simulated for the stretch jumped over.
  time_ = std::clamp(seconds, 0.f, std::max(0.f, main.duration));
}

void ParticleSystem::OnEnable() {
  if (main.playOnAwake) {
    Clear(false);
    // Play restarts only a stopped system; left at Paused, it would resume with the old time and
    // carry instead.
    state_ = State::Stopped;
    Play(false);
  }
}

void ParticleSystem::OnDisable() {
  // A system that comes back starts afresh.
  Clear(false);
  state_ = State::Stopped;
  emitting_ = false;
}

void ParticleSystem::on_destroyed() {
  trigger.colliders.clear();
  for (auto& list : trigger_lists_) list.clear();
  Component::on_destroyed();
}

// --- storage --------------------------------------------------------------------------------------

void ParticleSystem::resize_store(size_t n) {
  // The arrays keep their capacity: once a system has been as full as it gets, it allocates no more.
  auto& s = store_;
  s.position.resize(n);
  s.velocity.resize(n);
  s.start_lifetime.resize(n);
  s.remaining.resize(n);
  s.start_size.resize(n);
  s.rotation.resize(n);
  s.rotation_cos.resize(n);
  s.rotation_sin.resize(n);
  s.start_color.resize(n);
  s.seed.resize(n);
  s.inside.resize(n);
  // Trail arrays are filled once trails are in use. From then on they follow the particle count
  // even with trails off, because compact takes a non-empty trail_head to mean that each particle
  // owns a block of kMaxPoints slots.
  if (trails.enabled || !s.trail_head.empty()) {
    s.trail_points.resize(n * TrailModule::kMaxPoints);
    s.trail_born.resize(n * TrailModule::kMaxPoints);
    s.trail_head.resize(n);
    s.trail_size.resize(n);
  }
}

// Closes the gaps of dead particles in one pass, keeping the order of the living. The write index
// never passes the read index, so nothing is overwritten before it has been copied: with the
// second of four dead, the third and fourth move to places two and three. An array added to store_
// has to be copied here and sized in resize_store, or its values would end up with the wrong
// particle.
void ParticleSystem::compact() {
  auto& s = store_;
  const size_t n = s.size();
  const bool trailing = !s.trail_head.empty();
  size_t w = 0;
  for (size_t r = 0; r < n; ++r) {
    if (s.remaining[r] <= 0) continue;
    if (w != r) {
      s.position[w] = s.position[r];
      s.velocity[w] = s.velocity[r];
      s.start_lifetime[w] = s.start_lifetime[r];
      s.remaining[w] = s.remaining[r];
      s.start_size[w] = s.start_size[r];
      s.rotation[w] = s.rotation[r];
      s.rotation_cos[w] = s.rotation_cos[r];
      s.rotation_sin[w] = s.rotation_sin[r];
      s.start_color[w] = s.start_color[r];
      s.seed[w] = s.seed[r];
      s.inside[w] = s.inside[r];
      if (trailing) {
        std::copy_n(&s.trail_points[r * TrailModule::kMaxPoints], TrailModule::kMaxPoints,
                    &s.trail_points[w * TrailModule::kMaxPoints]);
        std::copy_n(&s.trail_born[r * TrailModule::kMaxPoints], TrailModule::kMaxPoints,
                    &s.trail_born[w * TrailModule::kMaxPoints]);
        s.trail_head[w] = s.trail_head[r];
        s.trail_size[w] = s.trail_size[r];
      }
    }
    ++w;
  }
  if (w != n) resize_store(w);
}

void ParticleSystem::copy_in(size_t i, const Particle& p) {
  auto& s = store_;
  s.position[i] = p.position.glm();
  s.velocity[i] = p.velocity.glm();
  s.start_lifetime[i] = p.startLifetime;
  s.remaining[i] = p.remainingLifetime;
  s.start_size[i] = p.startSize;
  s.rotation[i] = p.rotation;
  // Cosine and sine are cached beside the angle, so whatever writes the rotation has to write them
  // as well.
  s.rotation_cos[i] = std::cos(p.rotation);
  s.rotation_sin[i] = std::sin(p.rotation);
  s.start_color[i] = p.startColor.glm();
  s.seed[i] = p.randomSeed;
}

ParticleSystem::Particle ParticleSystem::copy_out(size_t i) const {
  const auto& s = store_;
  Particle p;
  p.position = Vector3(s.position[i]);
  p.velocity = Vector3(s.velocity[i]);
  p.startLifetime = s.start_lifetime[i];
  p.remainingLifetime = s.remaining[i];
  p.startSize = s.start_size[i];
  p.startColor = Color(s.start_color[i].r, s.start_color[i].g, s.start_color[i].b, s.start_color[i].a);
  p.rotation = s.rotation[i];
  p.randomSeed = s.seed[i];
  return p;
}

// Positions and velocities come out in simulation space, as stored, not converted to world space.
int32_t ParticleSystem::GetParticles(std::span<Particle> out) const {
  const size_t n = std::min(out.size(), store_.size());
  for (size_t i = 0; i < n; ++i) out[i] = copy_out(i);
  return static_cast<int32_t>(n);
}

void ParticleSystem::SetParticles(std::span<const Particle> in, int32_t count) {
  // The smallest of the input's size, the count and maxParticles wins; negative numbers act as 0.
  const size_t n = std::min({in.size(), static_cast<size_t>(std::max(0, count)),
                             static_cast<size_t>(std::max(0, main.maxParticles))});
  const size_t old = store_.size();
  resize_store(n);
  for (size_t i = 0; i < n; ++i) {
    copy_in(i, in[i]);
    // Slots that existed before keep their trail and inside flag, so reading particles, editing
    // them and setting them back does not restart trails or repeat enter events.
    if (i >= old) {
      store_.inside[i] = 0;
      if (!store_.trail_size.empty()) store_.trail_size[i] = 0;
    }
  }
  // Particles given a remaining lifetime of 0 or less are removed here, so a caller can kill one
  // that way.
  compact();
}

std::vector<ParticleSystem::Particle> ParticleSystem::s_GetParticles() const {
  std::vector<Particle> out(store_.size());
  GetParticles(out);
  return out;
}

int32_t ParticleSystem::GetTriggerParticles(ParticleSystemTriggerEventType kind,
                                            std::vector<Particle>& out) const {
  // The lists are in the order run_trigger fills them: inside, outside, enter, exit. The mask
  // keeps an odd number within the four, so 4 reads list 0. The particles are copies made when the
  // trigger last ran.
  const auto& list = trigger_lists_[static_cast<size_t>(kind) & 3];
  out.assign(list.begin(), list.end());
  return static_cast<int32_t>(out.size());
}

std::vector<ParticleSystem::Particle> ParticleSystem::s_GetTriggerParticles(
    ParticleSystemTriggerEventType kind) const {
  std::vector<Particle> out;
  GetTriggerParticles(kind, out);
  return out;
}

// --- reading --------------------------------------------------------------------------------------

float ParticleSystem::scale_factor() const {
  if (!object()) return 1;
  const glm::vec3 s = glm::abs(transform().lossy_scale());
  // One number has to stand for three axes, so the largest wins: a scale of (1, 2, -3) gives 3.
  return std::max({s.x, s.y, s.z});
}

glm::mat4 ParticleSystem::simulation_to_world() const {
  // Particles simulated in world space are already stored in world coordinates.
  if (main.simulationSpace == ParticleSystemSimulationSpace::World || !object()) return glm::mat4(1);
  return transform().local_to_world();
}

float ParticleSystem::current_size(size_t i, float scale) const {
  const auto& s = store_;
  float size = s.start_size[i] * scale;
  if (sizeOverLifetime.enabled) {
    // Age runs from 0 at birth to 1 at death: 1 second left of 4 gives 0.75. SetParticles can
    // store a start lifetime of 0 with time remaining; such a particle counts as being at its end.
    const float age = s.start_lifetime[i] > 0 ? 1 - s.remaining[i] / s.start_lifetime[i] : 1;
    size *= sizeOverLifetime.size.Evaluate(age, pick(sizeOverLifetime.size, s.seed[i], kOverSize));
  }
  return size;
}

glm::vec4 ParticleSystem::current_color(size_t i) const {
  const auto& s = store_;
  glm::vec4 c = s.start_color[i];
  if (colorOverLifetime.enabled) {
    const float age = s.start_lifetime[i] > 0 ? 1 - s.remaining[i] / s.start_lifetime[i] : 1;
    // Multiplies channel by channel, alpha included, so white over the lifetime leaves the start
    // colour unchanged.
    c *= colorOverLifetime.color.Evaluate(age, pick(colorOverLifetime.color, s.seed[i], kOverColor)).glm();
  }
  return c;
}

// --- simulation -----------------------------------------------------------------------------------

void ParticleSystem::Emit(int32_t count) {
  // Does not look at state_: a stopped system can emit this way, and step then runs until those
  // particles are gone. In a paused one they stay frozen.
  if (count > 0) spawn(count);
}

void ParticleSystem::spawn(int32_t count) {
  const size_t cap = static_cast<size_t>(std::max(0, main.maxParticles));
  const size_t first = store_.size();
  // Takes what fits and drops the rest: with 90 alive and a limit of 100, asking for 20 adds 10.
  // The comparison comes before the subtraction because these are unsigned, and maxParticles may
  // have been lowered below the current count.
  const size_t n = std::min(static_cast<size_t>(count), cap > first ? cap - first : 0);
  if (n == 0) return;
  resize_store(first + n);
  const float duration = main.duration > 0 ? main.duration : 1;
  // Start values are read at the system's place in its cycle, not at the particle's age, which
  // would be 0 for each of them.
  const float t = std::clamp(time_ / duration, 0.f, 1.f);
  const bool world = main.simulationSpace == ParticleSystemSimulationSpace::World && object();
  auto& s = store_;
  for (size_t i = first; i < first + n; ++i) {
    // Multiplying by an odd number maps 32-bit values one to one, so different draws remain
    // different seeds.
    const uint32_t seed = static_cast<uint32_t>(Random::current().Range(0, INT32_MAX)) * 2654435761u;
    glm::vec3 position, direction;
    shape_sample(shape, position, direction);
    // Converted once, at birth, so later movement of the object does not drag the particle along.
    if (world) {
      position = transform().TransformPoint(position);
      direction = transform().TransformDirection(direction);
    }
    const float life = std::max(0.f, main.startLifetime.Evaluate(t, channel_value(seed, kLifetime)));
    s.seed[i] = seed;
    s.position[i] = position;
    s.velocity[i] = direction * main.startSpeed.Evaluate(t, channel_value(seed, kSpeed));
    s.start_lifetime[i] = life;
    s.remaining[i] = life;
    s.start_size[i] = main.startSize.Evaluate(t, channel_value(seed, kSize));
    s.rotation[i] = main.startRotation.Evaluate(t, channel_value(seed, kRotation));
    s.rotation_cos[i] = std::cos(s.rotation[i]);
    s.rotation_sin[i] = std::sin(s.rotation[i]);
    s.start_color[i] = main.startColor.Evaluate(t, channel_value(seed, kColor)).glm();
    s.inside[i] = 0;
    if (!s.trail_size.empty()) s.trail_size[i] = 0;
  }
  // Born dead (no lifetime) goes at once.
  for (size_t i = first; i < first + n; ++i)
    if (s.remaining[i] <= 0) {
      // One call removes the dead ones together, and it moves the indices this loop uses, so the
      // loop has to end here.
      compact();
      break;
    }
}

void ParticleSystem::emit_bursts(float from, float to) {
  for (const Burst& b : emission.bursts) {
    const float interval = b.repeatInterval;
    const int32_t cycles = b.cycleCount;
    int32_t k = 0;
    // Starts near the window instead of at the first cycle. With time 0, interval 0.5 and the
    // window 0.9 to 1.1, k starts at 1, whose 0.5 is too early; k = 2 fires at 1.0, and k = 3 at
    // 1.5 ends the loop.
    if (interval > 0 && from > b.time) k = static_cast<int32_t>(std::floor((from - b.time) / interval));
    for (;; ++k) {
      // A cycle count of 0 or less sets no limit, while an interval of 0 or less lets the burst
      // fire just once.
      if (cycles > 0 && k >= cycles) break;
      if (k > 0 && interval <= 0) break;
      const float at = b.time + static_cast<float>(k) * std::max(interval, 0.f);
      // The window includes its start but not its end, so a burst exactly on the border of two
      // steps fires once, in the later one.
      if (at >= to) break;
      if (at < from) continue;
      // Drawn anew for each cycle; a probability of 1 or more uses up no random number.
      if (b.probability < 1 && random01() >= b.probability) continue;
      // The two counts may be given in either order.
      const int32_t lo = std::min(b.minCount, b.maxCount), hi = std::max(b.minCount, b.maxCount);
      spawn(lo == hi ? lo : Random::current().Range(lo, hi + 1));
    }
  }
}

void ParticleSystem::emit_over(float from, float to) {
  if (!emission.enabled) return;
  const float duration = main.duration > 0 ? main.duration : 1;
  const float rate =
      emission.rateOverTime.Evaluate(from / duration, varies(emission.rateOverTime) ? random01() : 1.f);
  // Fractions are carried over, so slow rates still emit: 10 a second with steps of 0.016 adds
  // 0.16 each time, and the seventh step reaches 1.12, spawns one and keeps 0.12.
  carry_ += std::max(0.f, rate) * (to - from);
  // Bursts go before the steady rate, so they get first claim on the room left under maxParticles.
  emit_bursts(from, to);
  if (carry_ >= 1) {
    const float whole = std::floor(carry_);
    carry_ -= whole;
    spawn(static_cast<int32_t>(whole));
  }
}

void ParticleSystem::step(float frame_dt) {
  if (state_ == State::Paused) return;
  // A stopped system with living particles is still stepped, so that they age and die out.
  if (state_ == State::Stopped && store_.size() == 0) return;
  const float dt = frame_dt * main.simulationSpeed;
  if (dt <= 0) return;
  // Total simulated time, which unlike time_ does not wrap with the cycle; trail points take their
  // birth times from it.
  clock_ += dt;
  auto& s = store_;
  // Taken before emission, so particles born in this step are not aged or moved until the next.
  const size_t n = s.size();

  // Age and move.
  const float duration = main.duration > 0 ? main.duration : 1;
  const float tn = std::clamp(time_ / duration, 0.f, 1.f);
  glm::vec3 gravity = Physics::gravity.glm();
  const bool local = main.simulationSpace == ParticleSystemSimulationSpace::Local && object();
  // Local positions turn with the object, so gravity is turned the opposite way and still pulls
  // down in the world.
  if (local) gravity = glm::inverse(transform().rotation()) * gravity;
  const bool gravity_varies = varies(main.gravityModifier);
  const float gravity_fixed = main.gravityModifier.Evaluate(tn, 1);
  const bool vol = velocityOverLifetime.enabled;
  glm::mat3 vol_to_sim(1);
  if (vol && object() && velocityOverLifetime.space != main.simulationSpace) {
    const glm::mat3 rot = glm::mat3_cast(transform().rotation());
    // A rotation matrix's transpose is its inverse, so it leads from world to local. Only rotation
    // is applied; the object's scale does not change these speeds.
    vol_to_sim =
        velocityOverLifetime.space == ParticleSystemSimulationSpace::Local ? rot : glm::transpose(rot);
  }
  bool died = false;
  for (size_t i = 0; i < n; ++i) {
    s.remaining[i] -= dt;
    if (s.remaining[i] <= 0) {
      died = true;
      // Removal waits until the loop is over, so that the indices stay valid.
      continue;
    }
    const float g = gravity_varies ? main.gravityModifier.Evaluate(tn, channel_value(s.seed[i], kGravity))
                                   : gravity_fixed;
    s.velocity[i] += gravity * (g * dt);
    // A copy, because the velocity over lifetime is added to this step's movement only. Stored in
    // the particle, it would pile up step by step.
    glm::vec3 v = s.velocity[i];
    if (vol) {
      const float age = s.start_lifetime[i] > 0 ? 1 - s.remaining[i] / s.start_lifetime[i] : 1;
      const uint32_t seed = s.seed[i];
      const auto& o = velocityOverLifetime;
      v += vol_to_sim * glm::vec3(o.x.Evaluate(age, pick(o.x, seed, kVelX)),
                                  o.y.Evaluate(age, pick(o.y, seed, kVelY)),
                                  o.z.Evaluate(age, pick(o.z, seed, kVelZ)));
    }
    s.position[i] += v * dt;
  }
  // Done before emission, so the places of the dead are free again under maxParticles.
  if (died) compact();

  // Emit.
  if (state_ == State::Playing && emitting_) {
    float left = dt;
    if (delay_ > 0) {
      // The delay uses up part of the step: 0.1 of delay in a step of 0.25 leaves 0.15 to emit
      // over.
      const float wait = std::min(delay_, left);
      delay_ -= wait;
      left -= wait;
    }
    if (delay_ <= 0 && object() && emission.enabled && emission.rateOverDistance.max_value() > 0) {
      const glm::vec3 here = transform().position();
      // The first pass only records where the object is. After that, moving 0.75 at a rate of 2
      // per unit adds 1.5, which spawns one and carries 0.5.
      if (has_last_position_) {
        const float moved = glm::distance(here, last_position_);
        distance_carry_ +=
            moved * std::max(0.f, emission.rateOverDistance.Evaluate(
                                      tn, varies(emission.rateOverDistance) ? random01() : 1.f));
        if (distance_carry_ >= 1) {
          const float whole = std::floor(distance_carry_);
          distance_carry_ -= whole;
          spawn(static_cast<int32_t>(whole));
        }
      }
      last_position_ = here;
      has_last_position_ = true;
    }
    // The lower limit makes each round of the loop use up time; with a looping duration of 0 it
    // would not end.
    const float length = std::max(main.duration, 1e-4f);
    while (left > 0 && emitting_) {
      if (time_ + left < length) {
        emit_over(time_, time_ + left);
        time_ += left;
        break;
      }
      // A step that crosses the end is split: at 4.9 of 5 with 0.3 left, it emits over 4.9 to 5,
      // then over 0 to 0.2 of the next cycle. Otherwise bursts near the start would be missed.
      const float part = length - time_;
      emit_over(time_, length);
      left -= part;
      if (main.loop) {
        time_ = 0;
      } else {
        time_ = length;
        // The state stays Playing until the last particle has died; the end of step then sets
        // Stopped.
        emitting_ = false;
      }
    }
  }
  // After emission, so newborn particles get their first trail point and trigger test in the same
  // step.
  update_trails();
  run_trigger();
  if (state_ == State::Playing && !emitting_ && store_.size() == 0) state_ = State::Stopped;
}

void ParticleSystem::Update() { step(Time::current().delta_time()); }

void ParticleSystem::update_trails() {
  auto& s = store_;
  if (!trails.enabled) return;
  if (s.trail_head.size() != s.size()) {
    const size_t n = s.size();
    resize_store(n);  // trails switched on while particles lived: they start with none
    std::fill(s.trail_size.begin(), s.trail_size.end(), 0);
    std::fill(s.trail_head.begin(), s.trail_head.end(), 0);
  }
  const glm::mat4 to_world = simulation_to_world();
  const float min_distance = std::max(0.f, trails.minVertexDistance);
  constexpr int32_t kMax = TrailModule::kMaxPoints;
  for (size_t i = 0; i < s.size(); ++i) {
    const uint32_t seed = s.seed[i];
    // Decided by the seed, so a particle either has a trail all its life or never; a ratio of 0.25
    // gives one to about a quarter of them.
    if (channel_value(seed, kTrail) >= trails.ratio) continue;
    // The curve gives a share of the particle's start lifetime: 0.5 for one that lives 4 seconds
    // keeps points for 2. The lower limit avoids dividing by zero.
    const float keep = trails.lifetime.Evaluate(1 - s.remaining[i] / std::max(s.start_lifetime[i], 1e-6f),
                                                channel_value(seed, kTrailLife)) *
                       s.start_lifetime[i];
    glm::vec3* points = &s.trail_points[i * kMax];
    float* born = &s.trail_born[i * kMax];
    // Each block is a ring: head is the newest point and size counts back from it. Both are bytes,
    // so kMaxPoints has to stay within 255.
    uint8_t& head = s.trail_head[i];
    uint8_t& size = s.trail_size[i];
    // Drop from the tail what is too old.
    while (size > 0 && clock_ - born[(head + kMax - (size - 1)) % kMax] > keep) --size;
    // Points are kept in world space, so a trail stays where it was drawn when the object moves.
    const glm::vec3 here = glm::vec3(to_world * glm::vec4(s.position[i], 1));
    if (size == 0 || glm::distance(points[head], here) >= min_distance) {
      // In a full ring this overwrites the oldest point, and size stays at kMax.
      head = static_cast<uint8_t>((head + 1) % kMax);
      points[head] = here;
      born[head] = clock_;
      size = static_cast<uint8_t>(std::min<int32_t>(size + 1, kMax));
    }
  }
}

void ParticleSystem::run_trigger() {
  // Cleared before the early return, so switching the trigger off leaves no old events to read.
  for (auto& list : trigger_lists_) list.clear();
  if (!trigger.enabled || !object()) return;
  // Box volumes as world-to-box matrices, in box units (a unit cube about the centre).
  volumes_.clear();
  for (const auto& c : trigger.colliders) {
    auto* box = dynamic_cast<BoxCollider*>(c.get());
    if (!box || !c.alive() || !box->isActiveAndEnabled()) continue;
    // A flat box would divide by zero below, and a negative size would turn the box inside out.
    const glm::vec3 size = glm::max(glm::abs(box->size.glm()), glm::vec3(1e-6f));
    // Applied right to left: into the collider's space, relative to its centre, then divided by
    // its size. With centre 1 and size 2, a local x of 1.8 becomes 0.8 and then 0.4, inside the
    // limit of 0.5.
    volumes_.push_back(glm::scale(glm::mat4(1), 1.f / size) *
                       glm::translate(glm::mat4(1), -box->center.glm()) * box->transform().world_to_local());
  }
  auto& s = store_;
  const glm::mat4 to_world = simulation_to_world();
  // Actions, kinds and trigger_lists_ share this order; changing one means changing all three.
  const ParticleSystemOverlapAction actions[4] = {trigger.inside, trigger.outside, trigger.enter,
                                                  trigger.exit};
  bool callback = false, killed = false;
  for (size_t i = 0; i < s.size(); ++i) {
    const glm::vec4 world = to_world * glm::vec4(s.position[i], 1);
    bool in = false;
    // One box is enough, so overlapping boxes act as a single volume, and crossing between them is
    // neither an exit nor an enter.
    for (size_t v = 0; v < volumes_.size() && !in; ++v) {
      const glm::vec3 p = glm::vec3(volumes_[v] * world);
      in = std::abs(p.x) <= 0.5f && std::abs(p.y) <= 0.5f && std::abs(p.z) <= 0.5f;
    }
    const bool was = s.inside[i] != 0;
    s.inside[i] = in ? 1 : 0;
    // An entering particle is both inside and entering, so it can land in two lists. Newborn
    // particles start as outside, so one born in a box enters it.
    const bool kinds[4] = {in, !in, in && !was, !in && was};
    bool kill_it = false;
    for (size_t k = 0; k < 4; ++k) {
      if (!kinds[k]) continue;
      if (actions[k] == ParticleSystemOverlapAction::Kill) kill_it = true;
      if (actions[k] == ParticleSystemOverlapAction::Callback) {
        // Copied before any kill, so a particle that is both reported and killed appears with its
        // remaining lifetime.
        trigger_lists_[k].push_back(copy_out(i));
        callback = true;
      }
    }
    if (kill_it) {
      kill(i);
      killed = true;
    }
  }
  if (killed) compact();
  // The message goes out after the loop and compact, because its receiver may call SetParticles or
  // Clear and change the store. It is sent once per step, however many particles were listed.
  if (callback && !trigger.callback.empty()) {
    try {
      object()->SendMessage(trigger.callback);
    } catch (const std::exception& e) {
      // An exception from the receiver ends here as a log entry, so the step still finishes.
      Log::write(LogType::Exception,
                 fmt::format("particle trigger {} on '{}': {}", trigger.callback, name(), e.what()));
    }
  }
}

}  // namespace engine

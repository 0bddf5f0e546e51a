#pragma once
// Particle systems simulated on the CPU. Particles live in flat arrays in the order they were born;
// a dead one is removed keeping that order, so an index read by GetParticles names the same particle
// until one before it dies. Modules are plain records: C++ edits them in place, scripts copy one out,
// change it and assign it back.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/particles/min_max_curve.h"
#include "engine/scene/component.h"
#include "engine/scene/maths.h"

namespace engine {

class Component;

enum class ParticleSystemSimulationSpace : int32_t { Local = 0, World = 1 };
enum class ParticleSystemShapeType : int32_t { Sphere = 0, Hemisphere = 1, Cone = 2, Box = 3, Circle = 4 };
enum class ParticleSystemOverlapAction : int32_t { Ignore = 0, Kill = 1, Callback = 2 };
enum class ParticleSystemTriggerEventType : int32_t { Inside = 0, Outside = 1, Enter = 2, Exit = 3 };
enum class ParticleSystemStopBehavior : int32_t { StopEmittingAndClear = 0, StopEmitting = 1 };

class ParticleSystem : public Component {
 public:
  struct Particle {
    using IsReflectedValue = void;
    Vector3 position;  ///< in the system's simulation space
    Vector3 velocity;
    float startLifetime = 1;
    float remainingLifetime = 1;
    float startSize = 1;
    Color startColor{1, 1, 1, 1};
    float rotation = 0;  ///< radians
    uint32_t randomSeed = 0;
  };

  struct Burst {
    using IsReflectedValue = void;
    Burst() = default;
    Burst(float t, int32_t count) : time(t), minCount(count), maxCount(count) {}
    Burst(float t, int32_t min, int32_t max) : time(t), minCount(min), maxCount(max) {}
    Burst(float t, int32_t min, int32_t max, int32_t cycles, float interval)
        : time(t), minCount(min), maxCount(max), cycleCount(cycles), repeatInterval(interval) {}
    float time = 0;  ///< seconds into each loop of the system
    int32_t minCount = 30;
    int32_t maxCount = 30;
    int32_t cycleCount = 1;  ///< 0 repeats for as long as the loop lasts
    float repeatInterval = 0.01f;
    float probability = 1;  ///< the chance each cycle fires
  };

  struct MainModule {
    using IsReflectedValue = void;
    float duration = 5;  ///< seconds of one loop
    bool loop = true;
    MinMaxCurve startDelay = 0.f;
    MinMaxCurve startLifetime = 5.f;
    MinMaxCurve startSpeed = 5.f;
    MinMaxCurve startSize = 1.f;
    MinMaxCurve startRotation = 0.f;  ///< radians
    MinMaxGradient startColor;
    MinMaxCurve gravityModifier = 0.f;
    float simulationSpeed = 1;
    int32_t maxParticles = 1000;
    bool playOnAwake = true;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;

    float startLifetimeMultiplier() const { return startLifetime.multiplier(); }
    void set_startLifetimeMultiplier(float v) { startLifetime.set_multiplier(v); }
    float startSpeedMultiplier() const { return startSpeed.multiplier(); }
    void set_startSpeedMultiplier(float v) { startSpeed.set_multiplier(v); }
    float startSizeMultiplier() const { return startSize.multiplier(); }
    void set_startSizeMultiplier(float v) { startSize.set_multiplier(v); }
    float startRotationMultiplier() const { return startRotation.multiplier(); }
    void set_startRotationMultiplier(float v) { startRotation.set_multiplier(v); }
    float gravityModifierMultiplier() const { return gravityModifier.multiplier(); }
    void set_gravityModifierMultiplier(float v) { gravityModifier.set_multiplier(v); }
  };

  struct EmissionModule {
    using IsReflectedValue = void;
    bool enabled = true;
    MinMaxCurve rateOverTime = 10.f;     ///< particles a second, over the loop's normalised time
    MinMaxCurve rateOverDistance = 0.f;  ///< particles a world unit the emitter moves
    std::vector<Burst> bursts;

    float rateOverTimeMultiplier() const { return rateOverTime.multiplier(); }
    void set_rateOverTimeMultiplier(float v) { rateOverTime.set_multiplier(v); }
    float rateOverDistanceMultiplier() const { return rateOverDistance.multiplier(); }
    void set_rateOverDistanceMultiplier(float v) { rateOverDistance.set_multiplier(v); }
    int32_t burstCount() const { return static_cast<int32_t>(bursts.size()); }
    /// Fewer keeps the first ones; more adds default bursts.
    void set_burstCount(int32_t count);
    /// Copies up to out.size() bursts; returns how many.
    int32_t GetBursts(std::span<Burst> out) const;
    /// The first `count` of `in` become the bursts (any number).
    void SetBursts(std::span<const Burst> in, int32_t count);
    void SetBursts(std::span<const Burst> in) { SetBursts(in, static_cast<int32_t>(in.size())); }
    Burst GetBurst(int32_t index) const;
    void SetBurst(int32_t index, const Burst& burst);
  };

  struct ShapeModule {
    using IsReflectedValue = void;
    bool enabled = true;
    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    float radius = 1;
    /// 0 emits from the surface (the rim for circles and cones), 1 from the whole volume.
    float radiusThickness = 1;
    float angle = 25;        ///< degrees, the cone's half-angle
    float arc = 360;         ///< degrees of a circle, cone or sphere used, from +x
    Vector3 position;        ///< offset of the shape in the system's space
    Vector3 rotation;        ///< Euler degrees
    Vector3 scale{1, 1, 1};  ///< the box's size, and a stretch of the others
    /// 0 keeps the shape's direction, 1 makes it random.
    float randomDirectionAmount = 0;
  };

  struct ColorOverLifetimeModule {
    using IsReflectedValue = void;
    bool enabled = false;
    MinMaxGradient color;  ///< times the start colour
  };

  struct SizeOverLifetimeModule {
    using IsReflectedValue = void;
    bool enabled = false;
    MinMaxCurve size = 1.f;  ///< times the start size
    float sizeMultiplier() const { return size.multiplier(); }
    void set_sizeMultiplier(float v) { size.set_multiplier(v); }
  };

  struct VelocityOverLifetimeModule {
    using IsReflectedValue = void;
    bool enabled = false;
    MinMaxCurve x = 0.f;
    MinMaxCurve y = 0.f;
    MinMaxCurve z = 0.f;
    ParticleSystemSimulationSpace space = ParticleSystemSimulationSpace::Local;
  };

  /// A ribbon behind each particle, drawn with the renderer's trail material.
  struct TrailModule {
    using IsReflectedValue = void;
    static constexpr int32_t kMaxPoints = 32;  ///< a fixed ring a particle, so trails never allocate
    bool enabled = false;
    float ratio = 1;             ///< the share of particles that get a trail
    MinMaxCurve lifetime = 1.f;  ///< how long a point stays, as a share of the particle's lifetime
    float minVertexDistance = 0.2f;
    MinMaxCurve widthOverTrail = 1.f;  ///< times the particle's size, from head (0) to tail (1)
    MinMaxGradient colorOverTrail;
    bool inheritParticleColor = true;
  };

  struct TriggerModule {
    using IsReflectedValue = void;
    bool enabled = false;
    ParticleSystemOverlapAction inside = ParticleSystemOverlapAction::Ignore;
    ParticleSystemOverlapAction outside = ParticleSystemOverlapAction::Ignore;
    ParticleSystemOverlapAction enter = ParticleSystemOverlapAction::Ignore;
    ParticleSystemOverlapAction exit = ParticleSystemOverlapAction::Ignore;
    /// Box colliders whose volumes count; other slots or colliders are skipped.
    std::vector<reflect::Ref<Component>> colliders;
    /// The component method called on the system's object when a kind set to Callback happened.
    std::string callback = "OnParticleTrigger";

    int32_t colliderCount() const { return static_cast<int32_t>(colliders.size()); }
    void SetCollider(int32_t index, const reflect::Ref<Component>& collider);
    reflect::Ref<Component> GetCollider(int32_t index) const;
  };

  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  ColorOverLifetimeModule colorOverLifetime;
  SizeOverLifetimeModule sizeOverLifetime;
  VelocityOverLifetimeModule velocityOverLifetime;
  TrailModule trails;
  TriggerModule trigger;

  void Play(bool withChildren = true);
  /// Freezes particles and time; Play resumes.
  void Pause(bool withChildren = true);
  /// Stops emitting and lets the particles die, or clears them too.
  void Stop(bool withChildren = true,
            ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  void Clear(bool withChildren = true);
  /// Emits `count` particles now, playing or not.
  void Emit(int32_t count);

  bool isPlaying() const { return state_ == State::Playing; }
  bool isPaused() const { return state_ == State::Paused; }
  bool isStopped() const { return state_ == State::Stopped; }
  /// Playing and still to emit: within the loop (or looping) and not stopped.
  bool isEmitting() const { return state_ == State::Playing && emitting_; }
  int32_t particleCount() const { return static_cast<int32_t>(store_.size()); }
  /// Seconds into the current loop, after the start delay.
  float time() const { return time_; }
  void set_time(float seconds);

  /// Copies up to out.size() live particles in order; returns how many.
  int32_t GetParticles(std::span<Particle> out) const;
  /// The first `count` of `in` replace the live particles (at most maxParticles); one whose remaining
  /// lifetime is 0 or less dies.
  void SetParticles(std::span<const Particle> in, int32_t count);
  void SetParticles(std::span<const Particle> in) { SetParticles(in, static_cast<int32_t>(in.size())); }
  /// This frame's particles of one trigger kind; returns the count.
  int32_t GetTriggerParticles(ParticleSystemTriggerEventType kind, std::vector<Particle>& out) const;

  // Scripts: lists in and out.
  std::vector<Particle> s_GetParticles() const;
  void s_SetParticles(const std::vector<Particle>& particles) { SetParticles(particles); }
  std::vector<Particle> s_GetTriggerParticles(ParticleSystemTriggerEventType kind) const;

  /// For the renderer: the particle arrays, and where the simulation space sits in the world.
  struct Store {
    std::vector<glm::vec3> position, velocity;
    std::vector<float> start_lifetime, remaining, start_size, rotation;
    std::vector<float> rotation_cos, rotation_sin;  // of the rotation, which only Set changes
    std::vector<glm::vec4> start_color;
    std::vector<uint32_t> seed;
    std::vector<uint8_t> inside;  // in a trigger volume after the last frame's test
    // Trails: kMaxPoints world positions a particle, newest at head, with their birth times.
    std::vector<glm::vec3> trail_points;
    std::vector<float> trail_born;
    std::vector<uint8_t> trail_head, trail_size;
    size_t size() const { return position.size(); }
  };
  const Store& store() const { return store_; }
  /// Current size and colour of particle i, the over-lifetime modules applied; size times the scale.
  float current_size(size_t i) const { return current_size(i, scale_factor()); }
  /// The same with the scale factor read once for many particles.
  float current_size(size_t i, float scale) const;
  glm::vec4 current_color(size_t i) const;
  /// The system's space to world (identity for world space).
  glm::mat4 simulation_to_world() const;
  /// Seconds of the particle system's own clock; trails age by it.
  float clock() const { return clock_; }
  /// The largest absolute component of the object's world scale.
  float scale_factor() const;
  /// A particle's own random number in [0, 1] for one use of it, the same all its life.
  static float random_pick(uint32_t seed, uint32_t channel);
  static constexpr uint32_t kTrailWidthPick = 13, kTrailColorPick = 14;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 protected:
  void on_destroyed() override;

 private:
  enum class State : uint8_t { Stopped, Playing, Paused };
  template <class F>
  void for_tree(bool withChildren, F&& f);
  void step(float dt);
  void restart();
  void emit_over(float from, float to);
  /// Bursts whose moments lie in [from, to).
  void emit_bursts(float from, float to);
  void spawn(int32_t count);
  void kill(size_t i) { store_.remaining[i] = 0; }  // removed by the next compact()
  void compact();
  void resize_store(size_t n);
  void copy_in(size_t i, const Particle& p);
  Particle copy_out(size_t i) const;
  void update_trails();
  void run_trigger();

  Store store_;
  std::vector<Particle> trigger_lists_[4];
  State state_ = State::Stopped;
  bool emitting_ = false;
  float time_ = 0;
  float clock_ = 0;
  float delay_ = 0;  // start delay still to wait
  float carry_ = 0;  // fractional particles owed by the rate over time
  float distance_carry_ = 0;
  glm::vec3 last_position_{0};
  bool has_last_position_ = false;
};

}  // namespace engine

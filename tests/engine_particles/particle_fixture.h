#pragma once
// Particle systems on a manual clock with a seeded generator, so every pick repeats.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/particles/particle_system.h"
#include "engine/random/random.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"

namespace particles_test {

struct ParticleFixture : ::testing::Test {
  engine::ManualClock clock;
  engine::Time time{clock};
  engine::Current<engine::Time>::Scope use_time{time};
  engine::Random random;
  engine::Current<engine::Random>::Scope use_random{random};
  engine::World world;

  ParticleFixture() { random.seed(7); }

  /// A system set up by `setup` on an inactive object, then activated (so playOnAwake plays it).
  /// Its emitter is a point shooting along +z, unless `setup` says otherwise.
  reflect::Ref<engine::ParticleSystem> make(const std::function<void(engine::ParticleSystem&)>& setup,
                                            const std::string& name = "Particles") {
    auto object = world.create_object(name);
    object->SetActive(false);
    auto system = object->AddComponent<engine::ParticleSystem>();
    system->shape.enabled = false;
    system->main.startSpeed = 0.f;
    setup(*system);
    object->SetActive(true);
    return system;
  }

  /// Frames of `seconds` each; an eighth of a second adds up exactly.
  void frames(int count, double seconds = 0.125) {
    for (int i = 0; i < count; ++i) {
      clock.advance(seconds);
      world.frame(seconds);
    }
  }

  static std::vector<engine::ParticleSystem::Particle> particles(const engine::ParticleSystem& system) {
    std::vector<engine::ParticleSystem::Particle> out(static_cast<size_t>(system.particleCount()));
    system.GetParticles(out);
    return out;
  }
};

}  // namespace particles_test

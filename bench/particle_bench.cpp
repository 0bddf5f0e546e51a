// Twenty particle systems of 1,000 live particles each, with colour, size and velocity over their
// lifetimes: one frame's simulation and the meshes one camera collects. The budget is 2 ms for the
// 20,000, with nothing allocated once warm; the time is ours, outside GL.
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_system_renderer.h"
#include "engine/random/random.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"

namespace {

struct Fountains {
  engine::ManualClock clock;
  engine::Time time{clock};
  engine::Current<engine::Time>::Scope use_time{time};
  engine::Random random;
  engine::Current<engine::Random>::Scope use_random{random};
  engine::World world{"Bench"};
  reflect::Ref<engine::Camera> camera;
  std::vector<reflect::Ref<engine::ParticleSystem>> systems;
  engine::DrawList list;

  Fountains() {
    random.seed(1);
    auto eye = world.create_object("Camera");
    eye->transform().set_position({0, 0, -20});
    camera = eye->AddComponent<engine::Camera>();
    auto material = reflect::make<engine::Material>(engine::Shader::Find("Particles/Additive"));
    auto fade = reflect::make<engine::Gradient>(
        std::vector{engine::GradientColorKey({1, 1, 0, 1}, 0), engine::GradientColorKey({1, 0, 0, 1}, 1)},
        std::vector{engine::GradientAlphaKey(1, 0), engine::GradientAlphaKey(0, 1)});
    for (int i = 0; i < 20; ++i) {
      auto object = world.create_object("Fountain");
      object->SetActive(false);
      object->transform().set_position({float(i % 5) * 4 - 8, float(i / 5) * 4 - 6, 0});
      auto ps = object->AddComponent<engine::ParticleSystem>();
      auto& m = ps->main;
      m.maxParticles = 1000;
      m.startLifetime = engine::MinMaxCurve(1.5f, 2.5f);
      m.startSpeed = engine::MinMaxCurve(2, 4);
      m.startSize = engine::MinMaxCurve(0.1f, 0.3f);
      m.startRotation = engine::MinMaxCurve(0, 6.28f);
      m.gravityModifier = 0.3f;
      m.simulationSpace =
          i % 2 ? engine::ParticleSystemSimulationSpace::World : engine::ParticleSystemSimulationSpace::Local;
      ps->emission.rateOverTime = 700.f;  // above what the cap lets live: it stays full
      ps->shape.shapeType = engine::ParticleSystemShapeType::Cone;
      ps->colorOverLifetime.enabled = true;
      ps->colorOverLifetime.color = engine::MinMaxGradient(fade);
      ps->sizeOverLifetime.enabled = true;
      ps->sizeOverLifetime.size = engine::MinMaxCurve(1, engine::AnimationCurve::EaseInOut(0, 1, 1, 0));
      ps->velocityOverLifetime.enabled = true;
      ps->velocityOverLifetime.x = engine::MinMaxCurve(-0.5f, 0.5f);
      auto renderer = object->AddComponent<engine::ParticleSystemRenderer>();
      renderer->set_sharedMaterial(material);
      object->SetActive(true);
      systems.push_back(ps);
    }
    world.frame(1.0 / 60);                  // Start runs
    for (int i = 0; i < 240; ++i) frame();  // four seconds: every system full, every buffer grown
  }

  // The systems' own frame (as the world's update calls it) and one camera's collection.
  void frame() {
    clock.advance(1.0 / 60);
    time.begin_frame(1.0 / 60);
    for (const auto& s : systems) s->Update();
    list.clear();
    for (auto* source : engine::DrawSource::all()) source->collect(camera.get(), list);
  }

  double live() const {
    double n = 0;
    for (const auto& s : systems) n += s->particleCount();
    return n;
  }
};

void BM_ParticlesSimulateAndMesh20x1000(benchmark::State& state) {
  Fountains fountains;
  uint64_t allocations = 0;
  for (auto _ : state) {
    const uint64_t before = bench::heap_allocations();
    fountains.frame();
    allocations += bench::heap_allocations() - before;
  }
  state.counters["allocations"] = static_cast<double>(allocations);
  state.counters["particles"] = fountains.live();
  state.counters["items"] = static_cast<double>(fountains.list.items().size());
}

}  // namespace

BENCHMARK(BM_ParticlesSimulateAndMesh20x1000)->Unit(benchmark::kMicrosecond);

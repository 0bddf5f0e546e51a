// Raising an effect's canvases and particles above its window, as windows and effects do when they
// open, several times a frame at peaks: the operation should cost little more than the subtree
// queries it makes (canvases, active only; particle systems, inactive included), and allocate
// nothing once the shared lists have grown. "ratio" is the operation's time over the queries' alone,
// both measured in this run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "allocation_counter.h"
#include "engine/canvas/canvas.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_system_renderer.h"
#include "host/pools/scratch.h"
#include "ui/facade/ui_manager.h"

namespace {

/// A window canvas over an effect of 300 objects (30 groups of 10), 20 of them with a canvas and 40
/// with a particle system; every fifth group is inactive.
struct Effect {
  reflect::Ref<engine::SceneObject> window = reflect::make<engine::SceneObject>("Wnd");
  reflect::Ref<engine::SceneObject> fx = reflect::make<engine::SceneObject>("Fx");
  Effect() {
    window->transform().upgrade();
    window->AddComponent<engine::Canvas>()->set_sortingOrder(100);
    fx->transform().upgrade().SetParent(&window->transform(), false);
    int item = 0;
    for (int g = 0; g < 30; ++g) {
      auto group = reflect::make<engine::SceneObject>("Group" + std::to_string(g));
      group->transform().upgrade().SetParent(&fx->transform(), false);
      if (g % 5 == 4) group->SetActive(false);
      for (int i = 0; i < 9; ++i, ++item) {
        auto o = reflect::make<engine::SceneObject>("Item" + std::to_string(i));
        o->transform().upgrade().SetParent(&group->transform(), false);
        const int slot = item % 27;  // 2 canvases and 4 particle systems in every 27 items
        if (slot == 0 || slot == 13) o->AddComponent<engine::Canvas>()->set_overrideSorting(true);
        if (slot == 3 || slot == 8 || slot == 17 || slot == 22) {
          o->AddComponent<engine::ParticleSystem>();
          o->AddComponent<engine::ParticleSystemRenderer>();
        }
      }
    }
  }
  void queries() const {
    auto& cache = ComponentListCache::Instance();
    benchmark::DoNotOptimize(cache.InChildren<engine::Canvas>(*fx, false).data());
    benchmark::DoNotOptimize(cache.InChildren<engine::ParticleSystem>(*fx, true).data());
  }
};

constexpr int kBatch = 200;

template <class F>
double seconds(const F& body) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kBatch; ++i) body();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_RefreshCanvansQueries(benchmark::State& state) {
  const Effect effect;
  effect.queries();  // grow the shared lists
  const uint64_t before = bench::heap_allocations();
  for (auto _ : state) effect.queries();
  state.counters["allocations"] = static_cast<double>(bench::heap_allocations() - before);
}

void BM_RefreshCanvans(benchmark::State& state) {
  const Effect effect;
  const reflect::Value go{reflect::Ref<reflect::Object>(effect.fx)};
  const auto refresh = [&] { VUSK::UI::UIManager::RefreshCanvans(go, 1); };
  refresh();  // adds the canvas on Fx and grows the shared lists
  double measured = 0, alone = 0;
  uint64_t allocations = 0;
  for (auto _ : state) {
    alone += seconds([&] { effect.queries(); });
    const uint64_t before = bench::heap_allocations();
    measured += seconds(refresh);
    allocations += bench::heap_allocations() - before;
  }
  state.counters["ratio"] = measured / alone;
  state.counters["allocations"] = static_cast<double>(allocations);
}

}  // namespace

BENCHMARK(BM_RefreshCanvansQueries);
BENCHMARK(BM_RefreshCanvans)->Unit(benchmark::kMicrosecond);

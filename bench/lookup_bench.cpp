// Finding a widget by path, as busy screens do every frame: a lookup that finds its component and one
// that fails silently allocate nothing (the script's stack is fetched only for a message).
#include <benchmark/benchmark.h>

#include <string>

#include "allocation_counter.h"
#include "engine/canvas/image.h"
#include "ui/facade/ui_manager.h"

namespace {

/// Wnd/Panel/List/Row with eight siblings at each level to search past, and an image on Row.
struct Tree {
  reflect::Ref<engine::SceneObject> root = reflect::make<engine::SceneObject>("Wnd");
  Tree() {
    engine::Transform* at = &root->transform();
    for (const char* name : {"Panel", "List", "Row"}) {
      for (int i = 0; i < 8; ++i)
        reflect::make<engine::SceneObject>("Other" + std::to_string(i))->transform().SetParent(at, false);
      auto child = reflect::make<engine::SceneObject>(name);
      child->transform().SetParent(at, false);
      at = &child->transform();
    }
    at->object()->AddComponent<engine::Image>();
  }
};

void lookup(benchmark::State& state, const char* path, bool log) {
  Tree tree;
  const reflect::Value go{reflect::Ref<reflect::Object>(tree.root)};
  const uint64_t before = bench::heap_allocations();
  for (auto _ : state) {
    auto found = VUSK::UI::UIManager::_Vello_GetKAGUElement<engine::Image>(go, path, log);
    benchmark::DoNotOptimize(found);
  }
  state.counters["allocations"] = static_cast<double>(bench::heap_allocations() - before);
}

void BM_LookupFound(benchmark::State& s) { lookup(s, "Panel/List/Row", true); }
void BM_LookupSilentMiss(benchmark::State& s) { lookup(s, "Panel/List/Nope", false); }

}  // namespace

BENCHMARK(BM_LookupFound);
BENCHMARK(BM_LookupSilentMiss);

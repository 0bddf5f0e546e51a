// The drawing pass at 1280x720 without a display: 700 quads of one atlas (a canvas of 500 images
// and 200 short texts' worth), sorted, batched and drawn. The sort alone is our own time; the frame
// includes the GL driver's.
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_system.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace {

// Times the sort alone, then a whole frame, over the same grid of quads. Canvas builds one mesh
// and pushes one draw item per quad; the sort benchmark calls collect once itself, while the frame
// benchmark renders through a world, a display and a camera. Items hold raw pointers to the mesh
// and material, so a Canvas must outlive the lists it filled.
constexpr int kQuads = 700;

struct Canvas : engine::DrawSource {
  reflect::Ref<engine::Mesh> mesh = reflect::make<engine::Mesh>();
  reflect::Ref<engine::Material> material =
      reflect::make<engine::Material>(engine::Shader::Find("UI/Default"));
  Canvas() {
    mesh->submeshes.resize(1);
    for (int i = 0; i < kQuads; ++i) {
      // Rows of 35 make 20 rows; the last quad, 699, spans (1224, 684) to (1256, 716), still
      // inside 1280x720.
      const float x = float(i % 35) * 36, y = float(i / 35) * 36;
      const auto base = static_cast<uint32_t>(mesh->vertices.size());
      mesh->vertices.insert(mesh->vertices.end(),
                            {{x, y, 0}, {x, y + 32, 0}, {x + 32, y + 32, 0}, {x + 32, y, 0}});
      mesh->uv[0].insert(mesh->uv[0].end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
      // Quad 2 has base 8, giving 8, 9, 10, 10, 11, 8 from index 12, which is the first_index
      // collect computes.
      for (uint32_t k : {0u, 1u, 2u, 2u, 3u, 0u}) mesh->submeshes[0].push_back(base + k);
    }
    mesh->MarkChanged();
    add(this);
  }
  ~Canvas() override { remove(this); }
  void collect(const engine::Camera* camera, engine::DrawList& out) override {
    if (!camera) return;
    for (int i = 0; i < kQuads; ++i) {
      engine::DrawItem item;
      item.mesh = mesh.get();
      item.first_index = uint32_t(i) * 6;
      item.index_count = 6;
      item.material = material.get();
      // i / 100 runs from 0 to 6, so each hundred quads share it; the last field is unique, so no
      // two keys are equal.
      item.key = {1, i / 100, 3000, 0, uint32_t(i)};
      out.push(item);
    }
  }
};

// Member order matters: the renderer takes the world and display by reference, so both are built
// before it and destroyed after it.
struct Scene {
  engine::World world;
  std::unique_ptr<engine::Display> display = engine::Display::open({true, 1280, 720, "bench"});
  engine::RenderSystem renderer{world, *display};
  Canvas canvas;
  Scene() {
    auto object = world.create_object("Camera");
    auto camera = object->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 360;
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    object->transform().set_position(glm::vec3(640, 360, -10));
  }
};

void BM_RenderSort700(benchmark::State& state) {
  Canvas canvas;
  engine::DrawList list;
  canvas.collect(reinterpret_cast<const engine::Camera*>(&canvas), list);
  std::vector<const engine::DrawItem*> order;
  for (auto _ : state) {
    engine::sort_items(list, order);
    benchmark::DoNotOptimize(order.data());
  }
}

void BM_RenderFrame700(benchmark::State& state) {
  Scene scene;
  // One frame outside the loop keeps first-use work out of the time and the allocation count.
  scene.renderer.render_frame();
  uint64_t allocations = 0;
  for (auto _ : state) {
    const uint64_t before = bench::heap_allocations();
    scene.renderer.render_frame();
    allocations += bench::heap_allocations() - before;
  }
  state.counters["allocations"] = benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
  state.counters["draw_calls"] = scene.renderer.stats().draw_calls;
}

}  // namespace

BENCHMARK(BM_RenderSort700);
BENCHMARK(BM_RenderFrame700)->Unit(benchmark::kMillisecond);

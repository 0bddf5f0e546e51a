// Two hundred skeletons of 40 bones and 40 regions, each playing two tracks that mix between two
// animations: a frame's advance, pose and mesh, against meshing the same quads from a fixed pose,
// timed in turn in one run. The budget is 3x the meshing alone, with nothing allocated once warm.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "allocation_counter.h"
#include "engine/render/shader.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/skeleton/skeleton_animation.h"

namespace {

constexpr int kSkeletons = 200;
constexpr int kBones = 40;

// Bones in a tree (each under the one at half its index), a slot and region on each, and four
// animations: two key every bone's rotation and position, two every slot's colour.
std::string rig() {
  std::string bones, regions, slots, a, b, c, d;
  for (int i = 0; i < kBones; ++i) {
    const std::string n = std::to_string(i);
    bones += (i ? "," : "") + std::string(R"({"name": "b)") + n + "\"" +
             (i ? R"(, "parent": "b)" + std::to_string(i / 2) + "\"" : "") + R"(, "x": 10, "rotation": 5})";
    regions +=
        (i ? "," : "") + std::string(R"({"name": "r)") + n + R"(", "rect": [0, 0, 16, 16], "rotation": 10})";
    slots += (i ? "," : "") + std::string(R"({"name": "s)") + n + R"(", "bone": "b)" + n +
             R"(", "attachment": "r)" + n + "\"}";
    const std::string sep = i ? "," : "";
    a += sep + R"({"bone": "b)" + n +
         R"(", "rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 30}, {"time": 1, "angle": 0}],
                  "translate": [{"time": 0, "x": 0}, {"time": 1, "x": 4}]})";
    b += sep + R"({"bone": "b)" + n + R"(", "rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": -45}],
                  "translate": [{"time": 0, "y": 0}, {"time": 0.5, "y": 3}, {"time": 1, "y": 0}]})";
    c += sep + R"({"slot": "s)" + n +
         R"(", "color": [{"time": 0, "color": "ffffffff"}, {"time": 1, "color": "ff0000ff"}]})";
    d += sep + R"({"slot": "s)" + n +
         R"(", "color": [{"time": 0, "color": "00ff00ff"}, {"time": 1, "color": "0000ffff"}]})";
  }
  return R"({"name": "rig", "page": {"width": 64, "height": 64}, "scale": 0.01, "bones": [)" + bones +
         R"(], "regions": [)" + regions + R"(], "slots": [)" + slots + R"(], "animations": [
         {"name": "a", "duration": 1, "bones": [)" +
         a + R"(]}, {"name": "b", "duration": 1, "bones": [)" + b +
         R"(]}, {"name": "c", "duration": 1, "slots": [)" + c +
         R"(]}, {"name": "d", "duration": 1, "slots": [)" + d + "]}]}";
}

struct Crowd {
  engine::World world{"Bench"};
  std::vector<reflect::Ref<engine::SkeletonAnimation>> skeletons;

  Crowd() {
    auto data = engine::load_skeleton_data(std::string_view(rig()), "rig.skeleton", {});
    data->material = reflect::make<engine::Material>(engine::Shader::Find("Skeleton/Default"));
    for (int i = 0; i < kSkeletons; ++i) {
      auto o = world.create_object("Skeleton");
      o->SetActive(false);
      auto s = o->AddComponent<engine::SkeletonAnimation>();
      s->skeletonDataAsset = data;
      o->SetActive(true);
      // Each track mixes from one looping animation to another for the whole run.
      engine::SkeletonState& state = *s->state();
      state.SetAnimation(0, "a", true);
      state.SetAnimation(1, "c", true);
      state.data().defaultMix = 1e6f;
      state.SetAnimation(0, "b", true);
      state.SetAnimation(1, "d", true);
      skeletons.push_back(s);
    }
    for (int i = 0; i < 120; ++i) animate();
  }

  void animate() {
    for (const auto& s : skeletons) s->Step(1.f / 60);
  }
  void mesh() {
    for (const auto& s : skeletons) s->UpdateMesh();
  }
};

void BM_Skeletons200x40TwoTracksMixing(benchmark::State& state) {
  Crowd crowd;
  uint64_t allocations = 0;
  double animated = 0, meshed = 0;
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    const uint64_t before = bench::heap_allocations();
    const auto t0 = Clock::now();
    crowd.animate();
    const auto t1 = Clock::now();
    crowd.mesh();
    const auto t2 = Clock::now();
    allocations += bench::heap_allocations() - before;
    animated += std::chrono::duration<double>(t1 - t0).count();
    meshed += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["allocations"] = static_cast<double>(allocations);
  state.counters["frame_us"] = animated / static_cast<double>(state.iterations()) * 1e6;
  state.counters["mesh_only_us"] = meshed / static_cast<double>(state.iterations()) * 1e6;
  state.counters["ratio"] = meshed > 0 ? animated / meshed : 0;  // budget: at most 3
}

}  // namespace

BENCHMARK(BM_Skeletons200x40TwoTracksMixing)->Unit(benchmark::kMicrosecond);

// The event system's pass at the start of a frame, with the mouse over a grid of 500 targets: still,
// and moving to another target every frame.
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/input/input_module.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"

namespace {

// 25 columns by 20 rows make the 500 targets, over x from 0 to 1000 and y from 0 to 800.
constexpr int kColumns = 25, kRows = 20;
constexpr float kCell = 40;

// One hit per pointer: the cell under it.
class GridRaycaster : public engine::BaseRaycaster {
 public:
  std::vector<reflect::Ref<engine::SceneObject>> cells;
  reflect::Ref<engine::Camera> eventCamera() const override { return {}; }
  void Raycast(const engine::PointerEventData& data, std::vector<engine::RaycastResult>& hits) override {
    // Cells are stored row by row: position (60, 90) gives column 1, row 2 and so index 2 * 25 + 1
    // = 51. Past the grid's edges no hit is added.
    const int column = static_cast<int>(data.position.x / kCell),
              row = static_cast<int>(data.position.y / kCell);
    if (column < 0 || column >= kColumns || row < 0 || row >= kRows) return;
    engine::RaycastResult r;
    r.gameObject = cells[static_cast<size_t>(row * kColumns + column)];
    r.module = reflect::Ref<engine::BaseRaycaster>(this);
    hits.push_back(std::move(r));
  }
};

class Hover : public engine::Component,
              public engine::IPointerEnterHandler,
              public engine::IPointerExitHandler {
 public:
  int events = 0;
  void OnPointerEnter(engine::PointerEventData&) override { ++events; }
  void OnPointerExit(engine::PointerEventData&) override { ++events; }
};

struct Grid {
  // Members are built in this order and destroyed in reverse: time is built on clock, scope on
  // time, and the world goes first at the end, while all three still exist.
  engine::ManualClock clock;
  engine::Time time{clock};
  engine::Current<engine::Time>::Scope scope{time};
  engine::World world;

  Grid() {
    // Input's state is static and would carry over from one grid to the next, so it is reset here
    // and again in the destructor.
    engine::Input::reset();
    auto system = world.create_object("EventSystem");
    system->AddComponent<engine::EventSystem>();
    system->AddComponent<engine::StandaloneInputModule>();
    auto raycaster = world.create_object("Raycaster")->AddComponent<GridRaycaster>();
    for (int i = 0; i < kColumns * kRows; ++i) {
      auto cell = world.create_object("Cell" + std::to_string(i));
      cell->AddComponent<Hover>();
      raycaster->cells.push_back(cell);
    }
  }
  ~Grid() { engine::Input::reset(); }
  void frame() {
    clock.advance(0.016);
    time.begin_frame(0.016);
    engine::begin_input_frame();
  }
};

template <class Move>
void pass(benchmark::State& state, Move move) {
  Grid grid;
  // The middle of cell 0. The four frames after it keep the work of the first frames out of the
  // figures.
  engine::Input::inject_mouse_move({20, 20});
  for (int i = 0; i < 4; ++i) grid.frame();
  uint64_t allocations = 0, frames = 0;
  for (auto _ : state) {
    // The move is inside the timed loop but outside the allocation count. Counting frames here
    // also gives the divisor for the average below.
    move(frames++);
    const uint64_t before = bench::heap_allocations();
    grid.frame();
    allocations += bench::heap_allocations() - before;
  }
  state.counters["allocations/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

void BM_EventPassMouseStill(benchmark::State& state) {
  pass(state, [](uint64_t) {});
}

void BM_EventPassMouseToAnotherTarget(benchmark::State& state) {
  pass(state, [](uint64_t frame) {
    // Steps along the centres of the first row: frame 0 gives x = 20, frame 1 gives 60, frame 24
    // gives 980 and frame 25 is back at 20.
    const float x = static_cast<float>(frame % kColumns) * kCell + kCell / 2;
    engine::Input::inject_mouse_move({x, 20});
  });
}

}  // namespace

BENCHMARK(BM_EventPassMouseStill);
BENCHMARK(BM_EventPassMouseToAnotherTarget);

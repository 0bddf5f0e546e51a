// A recycling list scrolled 37 px a frame, back and forth, over 100 and over 100,000 rows of 100 px
// in a 600 px viewport: the frame (scene, UI rebuild) should cost the same whatever the item count,
// and once every row view exists a frame allocates nothing beyond what an idle frame of the same
// scene does (the world's own per-frame copies), which is measured first and taken off.
#include <benchmark/benchmark.h>

#include <chrono>

#include "allocation_counter.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_update_registry.h"
#include "engine/canvas/image.h"
#include "engine/render/screen.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "ui/widgets/better_scroll_views.h"

namespace {

using reflect::Ref;

struct ScrolledList {
  engine::ManualClock clock;
  engine::Time time{clock};
  engine::Current<engine::Time>::Scope time_scope{time};
  engine::World world{"Bench"};
  Ref<engine::RectTransform> content;
  Ref<VUSK::UI::BetterListView> view;
  double max = 0, at = 0, step = 37;

  explicit ScrolledList(int items) {
    engine::Screen::set_size(1280, 720);
    auto canvas = world.create_object("Canvas");
    canvas->transform().upgrade();
    canvas->AddComponent<engine::Canvas>();
    auto list = rect("List", canvas.get(), {300, 600});
    auto viewport = rect("Viewport", list->object(), {0, 0});
    viewport->set_anchor_min({0, 0});
    viewport->set_anchor_max({1, 1});
    content = rect("Content", viewport->object(), {0, 0});
    content->set_anchor_min({0, 1});
    content->set_anchor_max({1, 1});
    auto scroll = list->object()->AddComponent<engine::ScrollRect>();
    scroll->set_viewport(Ref<engine::RectTransform>(viewport));
    scroll->set_content(content);
    scroll->set_horizontal(false);
    auto row = rect("Row", nullptr, {300, 100});
    row->object()->AddComponent<engine::Image>();
    rect("Icon", row->object(), {40, 40})->object()->AddComponent<engine::Image>();
    row->object()->SetActive(false);
    view = list->object()->AddComponent<VUSK::UI::BetterListView>();
    view->Parameters().ItemPrefab = row;
    view->Fill(items);
    max = view->GetContentSize() - 600;
    // Enough frames for every view, the bin and the scratch lists to be made.
    for (int i = 0; i < 300; ++i) frame();
  }
  Ref<engine::RectTransform> rect(const std::string& name, engine::SceneObject* parent, glm::vec2 size) {
    auto object = world.create_object(name);
    auto& r = object->transform().upgrade();
    if (parent) r.SetParent(&parent->transform(), false);
    r.set_size_delta(size);
    return Ref<engine::RectTransform>(&r);
  }
  /// One frame of a drag: the content moves, the scene runs, the UI rebuilds.
  void frame(bool move = true) {
    if (at + step > max || at + step < 0) step = -step;
    if (move) at += step;
    content->set_anchored_position({0, static_cast<float>(at)});
    clock.advance(1.0 / 60);
    world.frame(1.0 / 60);
    engine::CanvasUpdateRegistry::PerformUpdate();
  }
};

void scroll(benchmark::State& state) {
  ScrolledList list(static_cast<int>(state.range(0)));
  constexpr int kIdle = 100;
  const uint64_t idle_before = bench::heap_allocations();
  for (int i = 0; i < kIdle; ++i) list.frame(false);
  const double idle = static_cast<double>(bench::heap_allocations() - idle_before) / kIdle;
  uint64_t allocations = 0, frames = 0;
  for (auto _ : state) {
    const uint64_t before = bench::heap_allocations();
    list.frame();
    allocations += bench::heap_allocations() - before;
    ++frames;
  }
  state.counters["allocations"] = static_cast<double>(allocations) - idle * static_cast<double>(frames);
  state.counters["idle frame allocations"] = idle;
  state.counters["views"] = list.view->VisibleItemsCount();
}

void BM_RecyclingListScrollFrame(benchmark::State& state) { scroll(state); }

// Frames of both lists in turn, so that a busy machine slows both alike: the long list's time over
// the short one's.
void BM_RecyclingListScrollFrameRatio(benchmark::State& state) {
  ScrolledList short_list(100), long_list(100000);
  double short_seconds = 0, long_seconds = 0;
  const auto timed = [](ScrolledList& list) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 64; ++i) list.frame();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  for (auto _ : state) {
    short_seconds += timed(short_list);
    long_seconds += timed(long_list);
  }
  state.counters["100000 over 100"] = long_seconds / short_seconds;
}

}  // namespace

BENCHMARK(BM_RecyclingListScrollFrame)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecyclingListScrollFrameRatio)->Unit(benchmark::kMicrosecond);

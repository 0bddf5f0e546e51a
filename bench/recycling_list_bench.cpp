// The two recycling lists (the loop list and the recycling list view) scrolled over rows of 100 px
// in a 600 px viewport, each row filled by a Lua binder that does nothing:
// - a frame (scene, UI rebuild) should cost the same whatever the item count, 100 or 100,000;
// - a frame that scrolls by one row, so that one row leaves and one is bound, should cost little
//   more than a still frame;
// - once every row object exists a frame allocates nothing beyond what a still frame of the same
//   scene does (the world's own per-frame copies), which is measured first and taken off.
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
#include "host/lua/lumo_manager.h"
#include "ui/widgets/better_scroll_views.h"
#include "ui/widgets/kagu_loop_list_view.h"

namespace {

using reflect::Ref;
using VUSK::Engine::Common::LumoManager;

enum class Kind { Loop, Recycling };

void lua_once() {
  if (LumoManager::m_LuaEnv) return;
  LumoManager::CreateLuaEnv();
  LumoManager::RegisterCFunction();
}

struct ScrolledList {
  engine::ManualClock clock;
  engine::Time time{clock};
  engine::Current<engine::Time>::Scope time_scope{time};
  engine::World world{"Bench"};
  Kind kind;
  int items;
  Ref<engine::RectTransform> content;
  Ref<VUSK::UI::BetterListView> recycling;
  Ref<VUSK::UI::KAGULoopListView> loop;
  float step = 37;

  ScrolledList(Kind k, int count) : kind(k), items(count) {
    lua_once();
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
    auto row = rect(kind == Kind::Loop ? "LoopRow" : "Row", nullptr, {300, 100});
    row->object()->AddComponent<engine::Image>();
    rect("Icon", row->object(), {40, 40})->object()->AddComponent<engine::Image>();
    row->object()->SetActive(false);
    const auto set_view = [&](reflect::Value view) {
      LumoManager::m_LuaEnv->state().set_global("view", std::move(view));
    };
    if (kind == Kind::Loop) {
      loop = list->object()->AddComponent<VUSK::UI::KAGULoopListView>();
      loop->set_viewport(Ref<engine::RectTransform>(viewport));
      loop->set_content(content);
      loop->set_horizontal(false);
      loop->set_inertia(false);
      loop->ModifyPrefab(Ref<engine::SceneObject>(row->object()));
      set_view(reflect::Value(loop));
      LumoManager::DoLuaScript("view.kAGULoopListViewHelper.InstantiateItemByIndex = function() end");
      loop->UpdateLoopListItem(items, true, 0, false, 0);
    } else {
      auto scroll = list->object()->AddComponent<engine::ScrollRect>();
      scroll->set_viewport(Ref<engine::RectTransform>(viewport));
      scroll->set_content(content);
      scroll->set_horizontal(false);
      scroll->set_inertia(false);
      recycling = list->object()->AddComponent<VUSK::UI::BetterListView>();
      recycling->Parameters().ItemPrefab = row;
      set_view(reflect::Value(recycling));
      LumoManager::DoLuaScript("view.notifyCallback.UpdateListItem = function() end");
      recycling->Fill(items);
    }
    // Enough frames, both ways, for every row object, the pool and the scratch lists to be made.
    for (int i = 0; i < 300; ++i) frame(i < 150 ? 37 : -37);
  }
  Ref<engine::RectTransform> rect(const std::string& name, engine::SceneObject* parent, glm::vec2 size) {
    auto object = world.create_object(name);
    auto& r = object->transform().upgrade();
    if (parent) r.SetParent(&parent->transform(), false);
    r.set_size_delta(size);
    return Ref<engine::RectTransform>(&r);
  }
  /// Scrolled from the list's start by this much: the recycling list's content holds every row,
  /// the loop list's only those in sight.
  bool at_end(float by) const {
    if (kind == Kind::Loop)
      return by > 0 ? loop->itemTypeEnd >= items
                    : loop->itemTypeStart <= 0 && content->anchored_position().y + by < 0;
    const float y = content->anchored_position().y + by;
    return y < 0 || y > static_cast<float>(recycling->GetContentSize()) - 600;
  }
  /// One frame of a drag by `by` units: the content moves, the scene runs, the UI rebuilds.
  void frame(float by) {
    if (by != 0) content->set_anchored_position(content->anchored_position() + glm::vec2(0, by));
    clock.advance(1.0 / 60);
    world.frame(1.0 / 60);
    engine::CanvasUpdateRegistry::PerformUpdate();
  }
  /// A frame of the back and forth drag.
  void scroll_frame() {
    if (at_end(step)) step = -step;
    frame(step);
  }
  int rows() const {
    return kind == Kind::Loop ? loop->itemTypeEnd - loop->itemTypeStart : recycling->VisibleItemsCount();
  }
};

void scroll(benchmark::State& state, Kind kind) {
  ScrolledList list(kind, static_cast<int>(state.range(0)));
  constexpr int kIdle = 100;
  const uint64_t idle_before = bench::heap_allocations();
  for (int i = 0; i < kIdle; ++i) list.frame(0);
  const double idle = static_cast<double>(bench::heap_allocations() - idle_before) / kIdle;
  uint64_t allocations = 0, frames = 0;
  for (auto _ : state) {
    const uint64_t before = bench::heap_allocations();
    list.scroll_frame();
    allocations += bench::heap_allocations() - before;
    ++frames;
  }
  state.counters["allocations"] = static_cast<double>(allocations) - idle * static_cast<double>(frames);
  state.counters["idle frame allocations"] = idle;
  state.counters["rows"] = list.rows();
}

void BM_LoopListScrollFrame(benchmark::State& state) { scroll(state, Kind::Loop); }
void BM_RecyclingListScrollFrame(benchmark::State& state) { scroll(state, Kind::Recycling); }

template <class Work>
double seconds(Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 64; ++i) work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Frames of both lengths in turn, so that a busy machine slows both alike: the long list's time
// over the short one's.
void count_ratio(benchmark::State& state, Kind kind) {
  ScrolledList short_list(kind, 100), long_list(kind, 100000);
  double short_seconds = 0, long_seconds = 0;
  for (auto _ : state) {
    short_seconds += seconds([&] { short_list.scroll_frame(); });
    long_seconds += seconds([&] { long_list.scroll_frame(); });
  }
  state.counters["100000 over 100"] = long_seconds / short_seconds;
}

void BM_LoopListScrollFrameRatio(benchmark::State& state) { count_ratio(state, Kind::Loop); }
void BM_RecyclingListScrollFrameRatio(benchmark::State& state) { count_ratio(state, Kind::Recycling); }

// Frames that each scroll by one row, binding one row through Lua, against still frames, in turn.
void row_ratio(benchmark::State& state, Kind kind) {
  ScrolledList list(kind, 100000);
  double moving = 0, still = 0;
  float by = 100;
  for (auto _ : state) {
    moving += seconds([&] {
      if (list.at_end(by)) by = -by;
      list.frame(by);
    });
    still += seconds([&] { list.frame(0); });
  }
  state.counters["one row over still"] = moving / still;
}

void BM_LoopListOneRowFrameRatio(benchmark::State& state) { row_ratio(state, Kind::Loop); }
void BM_RecyclingListOneRowFrameRatio(benchmark::State& state) { row_ratio(state, Kind::Recycling); }

}  // namespace

BENCHMARK(BM_LoopListScrollFrame)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecyclingListScrollFrame)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoopListScrollFrameRatio)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecyclingListScrollFrameRatio)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoopListOneRowFrameRatio)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecyclingListOneRowFrameRatio)->Unit(benchmark::kMicrosecond);

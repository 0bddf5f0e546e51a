// A canvas of 500 images cut from one atlas and 200 texts of one font, as a busy window has them: the UI
// rebuild and the collection of draw items that the pass sorts. An unchanged frame rebuilds no mesh and
// allocates nothing; the time is ours, outside GL.
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_scaler.h"
#include "engine/canvas/canvas_update_registry.h"
#include "engine/canvas/image.h"
#include "engine/canvas/mask.h"
#include "engine/render/screen.h"
#include "engine/scene/world.h"
#include "engine/text/font.h"
#include "engine/text/text.h"

namespace {

// The constructor builds the whole window under one root canvas and runs a few frames, so that the
// first mesh builds are over before anything is timed. frame() then does what both benchmarks
// measure: it lets the update registry rebuild what has changed and collects the draw items of
// every registered source into one list. run() repeats that, either leaving the canvas alone or
// recolouring one image beforehand, and reports allocations, item count and rebuilds per frame.
struct AtlasCanvas {
  engine::World world{"Bench"};
  reflect::Ref<engine::SceneObject> root = world.create_object("Canvas");
  std::vector<reflect::Ref<engine::Image>> images;
  engine::DrawList list;

  AtlasCanvas() {
    engine::Screen::set_size(1280, 720);
    root->transform().upgrade();
    root->AddComponent<engine::Canvas>();
    root->AddComponent<engine::CanvasScaler>()->m_UiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
    auto atlas = reflect::make<engine::Texture2D>(1024, 1024);
    auto font = engine::Font::GetDefault();
    // Ten panels of fifty icons each; every other panel clips its icons.
    for (int p = 0; p < 10; ++p) {
      auto panel = world.create_object("Panel" + std::to_string(p));
      auto& pr = panel->transform().upgrade();
      pr.SetParent(&root->transform(), false);
      pr.set_size_delta({180, 1000});
      // Panels are 180 wide at a step of 190, from x = -900 to 810, which leaves a gap of 10
      // between neighbours.
      pr.set_anchored_position({-900 + p * 190.f, 0});
      if (p % 2) panel->AddComponent<engine::RectMask2D>();
      for (int i = 0; i < 50; ++i) {
        auto icon = world.create_object("Icon");
        auto& r = icon->transform().upgrade();
        r.SetParent(&pr, false);
        r.set_size_delta({32, 32});
        // Four columns at x = -60, -20, 20 and 60, and thirteen rows from y = -480 up to 0. The
        // labels below start at y = 20.
        r.set_anchored_position({float(i % 4) * 40 - 60, float(i / 4) * 40 - 480});
        auto image = icon->AddComponent<engine::Image>();
        auto sprite = reflect::make<engine::Sprite>();
        sprite->texture = atlas;
        // The atlas holds 32 cells of 32 pixels in a row, so icon 49 takes the cell at x = 544, y
        // = 32. Every panel uses the same fifty cells.
        sprite->rect = {float(i % 32) * 32, float(i / 32) * 32, 32, 32};
        sprite->border = {4, 4, 4, 4};
        image->set_sprite(sprite);
        // Every third icon is sliced, 17 of the 50 in a panel, so both ways of building an image
        // mesh are covered.
        image->set_type(i % 3 ? engine::Image::Type::Simple : engine::Image::Type::Sliced);
        images.push_back(image);
      }
      for (int i = 0; i < 20; ++i) {
        auto label = world.create_object("Label");
        auto& r = label->transform().upgrade();
        r.SetParent(&pr, false);
        r.set_size_delta({170, 24});
        r.set_anchored_position({0, float(i) * 24 + 20});
        auto text = label->AddComponent<engine::Text>();
        text->set_font(font);
        text->set_fontSize(18);
        // The number makes each of the 200 texts different, and the colour tag brings in the
        // parsing of rich text.
        text->set_text("Label " + std::to_string(p * 20 + i) + " <color=#ffcc00>gold</color>");
      }
    }
    for (int i = 0; i < 3; ++i) frame();
  }

  void frame() {
    // Rebuilding comes before collecting, so that the list reflects this frame's changes and not
    // the last one's.
    engine::CanvasUpdateRegistry::PerformUpdate();
    list.clear();
    for (auto* source : engine::DrawSource::all()) source->collect(nullptr, list);
  }
};

void run(benchmark::State& state, bool change_one) {
  AtlasCanvas canvas;
  uint64_t allocations = 0, frames = 0;
  // The registry's count keeps running across scenes, so the builds made by the constructor are
  // subtracted through this starting value.
  const uint64_t rebuilt = engine::CanvasUpdateRegistry::graphics_rebuilt();
  for (auto _ : state) {
    if (change_one) {
      // Frames 0 to 499 set 1, frames 500 to 999 set 0.5, and so on. When its turn comes round
      // again, an image thus gets a colour other than its last one; a repeated value might not
      // count as a change.
      const float shade = (frames / 500) % 2 ? 0.5f : 1.f;
      canvas.images[frames % 500]->set_color({shade, shade, shade, 1});
    }
    // Taken after the colour is set, so the setter's own allocations stay out of the count, though
    // its time is in the benchmark's.
    const uint64_t before = bench::heap_allocations();
    canvas.frame();
    allocations += bench::heap_allocations() - before;
    ++frames;
  }
  state.counters["allocations"] = static_cast<double>(allocations);
  state.counters["items"] = static_cast<double>(canvas.list.items().size());
  state.counters["rebuilds/frame"] =
      static_cast<double>(engine::CanvasUpdateRegistry::graphics_rebuilt() - rebuilt) /
      static_cast<double>(frames);
}

void BM_CanvasUnchangedFrame500Images200Texts(benchmark::State& state) { run(state, false); }
void BM_CanvasFrameOneImageChanged(benchmark::State& state) { run(state, true); }

}  // namespace

BENCHMARK(BM_CanvasUnchangedFrame500Images200Texts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CanvasFrameOneImageChanged)->Unit(benchmark::kMicrosecond);

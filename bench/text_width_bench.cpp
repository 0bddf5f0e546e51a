// The scripts' text measure against the widget's own preferred-width query on the same text, both
// timed in the same iterations: the measure may cost at most 1.3 times the query ("ratio").
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/canvas/canvas.h"
#include "engine/render/screen.h"
#include "engine/scene/world.h"
#include "engine/text/font.h"
#include "engine/text/text.h"
#include "reflect/value.h"
#include "ui/facade/ui_manager_scene_objects.h"

namespace {

double seconds_of(auto&& work) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 32; ++i) work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_CalculateTextWidthRatio(benchmark::State& state) {
  engine::Screen::set_size(1280, 720);
  engine::World world{"Bench"};
  auto root = world.create_object("Canvas");
  root->transform().upgrade();
  root->AddComponent<engine::Canvas>();
  auto object = world.create_object("Label");
  object->transform().upgrade().set_size_delta({600, 80});
  object->transform().SetParent(&root->transform(), false);
  auto text = object->AddComponent<engine::Text>();
  text->set_font(engine::Font::GetDefault());
  text->set_fontSize(24);
  const std::string words[] = {"Visit the shop, the bank and the inn today",
                               "Visit the shop, the bank and the inn tonight"};
  const reflect::Value widget{reflect::Ref<reflect::Object>(text)};
  double measured = 0, queried = 0;
  float sink = 0;
  bool flip = false;
  for (auto _ : state) {
    // Each side sees a changed text every time, as a script measuring new words does.
    measured += seconds_of([&] {
      flip = !flip;
      sink += VUSK::UI::UIManagerSceneObjects::Vello_CalculateTextWidth(widget, words[flip]);
    });
    queried += seconds_of([&] {
      flip = !flip;
      text->set_text(words[flip]);
      sink += text->preferredWidth();
    });
  }
  benchmark::DoNotOptimize(sink);
  state.counters["ratio"] = queried > 0 ? measured / queried : 0;  // budget: at most 1.3
}

}  // namespace

BENCHMARK(BM_CalculateTextWidthRatio)->Unit(benchmark::kMicrosecond);

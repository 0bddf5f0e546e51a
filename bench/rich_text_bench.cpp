// Right-to-left rich text against shaping alone, and a rich text with three links against a plain
// text showing the same words, each rebuilt after its text changed: the parse and the link boxes
// are the rich text's own cost. Compare each pair from one run.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_update_registry.h"
#include "engine/render/screen.h"
#include "engine/scene/world.h"
#include "engine/text/arabic_shaper.h"
#include "engine/text/font.h"
#include "engine/text/text.h"
#include "ui/widgets/kagu_rich_text_parser.h"
#include "ui/widgets/rich_text.h"

namespace {

// Times two pairs: shaping a tagged Arabic string against converting it as rich text, and
// rebuilding a plain label against rebuilding one with links. The first pair shares this string,
// tags included, so both handle the same bytes. The second shares one template that sets up a
// label under a canvas and then alternates two texts.
const std::string kArabic =
    "<b>مرحبا</b> بكم في <color='#ffcc00'>المتجر</color> اليوم <size=30>عرض</size> <i>خاص</i> لكم";

void BM_ShapeArabic(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(engine::ArabicShaper::Shape(kArabic, true, true));
}

void BM_ConvertToArabicRichString(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(VUSK::UI::KAGURichTextParser::ConvertToArabicRichString(kArabic));
}

// T needs set_font, set_fontSize and set_text. The label starts with a and the first timed pass
// sets b, so every pass, the first included, changes the text and cannot be skipped as unchanged.
template <class T>
void rebuild(benchmark::State& state, const std::string& a, const std::string& b) {
  engine::Screen::set_size(1280, 720);
  engine::World world{"Bench"};
  auto root = world.create_object("Canvas");
  root->transform().upgrade();
  root->AddComponent<engine::Canvas>();
  auto object = world.create_object("Label");
  object->transform().upgrade().set_size_delta({600, 80});
  object->transform().SetParent(&root->transform(), false);
  auto text = object->AddComponent<T>();
  text->set_font(engine::Font::GetDefault());
  text->set_fontSize(20);
  text->set_text(a);
  // Does the first build of the canvas and label before timing starts.
  engine::CanvasUpdateRegistry::PerformUpdate();
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    text->set_text(flip ? b : a);
    engine::CanvasUpdateRegistry::PerformUpdate();
  }
}

void BM_TextRebuild(benchmark::State& state) {
  rebuild<engine::Text>(state, "Visit the shop, the bank and the inn today",
                        "Visit the shop, the bank and the inn tonight");
}

void BM_RichTextRebuildThreeLinks(benchmark::State& state) {
  // With the tags removed this reads exactly as the plain benchmark's text, up to the last word;
  // edit both together or the pair stops being comparable.
  const std::string links =
      "Visit <a href=shop>the shop</a>, <color='#ffcc00'><a href=bank>the bank</a></color> and "
      "<a href=inn>the inn</a> ";
  rebuild<RichText>(state, links + "today", links + "tonight");
}

}  // namespace

BENCHMARK(BM_ShapeArabic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConvertToArabicRichString)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextRebuild)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RichTextRebuildThreeLinks)->Unit(benchmark::kMicrosecond);

// Laying out 200 texts of 20 characters, as a screen of labels does when every one changes; the glyphs
// are already in the atlas, as they are after the first frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/text/font.h"
#include "engine/text/system_fonts.h"
#include "engine/text/text_generator.h"

namespace {

void LayOutTwoHundredTexts(benchmark::State& state) {
  auto face = engine::system_fonts::find("DejaVu Sans");
  auto font = face ? engine::Font::load(face->path()) : reflect::Ref<engine::Font>();
  if (!font) {
    state.SkipWithError("DejaVu Sans is not installed");
    return;
  }
  engine::TextGenerationSettings settings;
  settings.font = font;
  settings.fontSize = 24;
  settings.generationExtents = {160, 40};
  settings.textAnchor = engine::TextAnchor::MiddleCenter;
  std::vector<std::string> texts;
  for (int i = 0; i < 200; ++i) texts.push_back("Player #" + std::to_string(100000 + i) + " <b>wins</b>!");
  std::vector<engine::TextGenerator> generators(texts.size());
  for (auto _ : state) {
    for (size_t i = 0; i < texts.size(); ++i) {
      generators[i].Invalidate();
      benchmark::DoNotOptimize(generators[i].Populate(texts[i], settings));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(texts.size()));
}

}  // namespace

BENCHMARK(LayOutTwoHundredTexts)->Unit(benchmark::kMicrosecond);

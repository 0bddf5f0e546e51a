// Masking a chat line against a full replace list, as a ratio to bare ICU finds of the same
// patterns compiled once: the filter's own cost (matcher reuse, the time limit, the text's trips
// between UTF-8 and UTF-16, the masked copy) should stay small beside the matching itself.
#include <benchmark/benchmark.h>
#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "base/text.h"
#include "host/utilities/word_filter.h"

namespace {

using VUSK::Utils::ICUBinding;

constexpr int kPatterns = 300;
constexpr int kRounds = 200;

std::vector<std::string> patterns() {
  std::vector<std::string> all;
  for (int i = 0; i < kPatterns; ++i) {
    const std::string n = std::to_string(i);
    switch (i % 3) {
      case 0:
        all.push_back("bad" + n + "word");
        break;
      case 1:
        all.push_back("f[uv]zz" + n + "[a-z]*");
        break;
      default:
        all.push_back("(spam|scam)" + n);
        break;
    }
  }
  return all;
}

/// 120 units of chat, mixed scripts, with two hits.
std::string chat_line() {
  std::string line = "hello there, \xE4\xBD\xA0\xE5\xA5\xBD! this is spam7 and bad9word, ";
  while (base::utf16_length(line) < 120) line += "ok \xE5\xA5\xBD ";
  return base::utf16_substr(line, 0, 120);
}

void BM_MaskAgainst300Patterns(benchmark::State& state) {
  const auto texts = patterns();
  const std::string line = chat_line();
  const ICUBinding::List list = reflect::make<VUSK::Utils::RegexFilterList>("bench list");
  for (const auto& p : texts) ICUBinding::add_regex_to_filter(p, list);

  std::vector<std::unique_ptr<icu::RegexMatcher>> bare;
  for (const auto& p : texts) {
    UErrorCode status = U_ZERO_ERROR;
    bare.emplace_back(new icu::RegexMatcher(icu::UnicodeString::fromUTF8(p), 0, status));
  }
  const icu::UnicodeString units = icu::UnicodeString::fromUTF8(line);

  std::string masked;
  const auto finds = [&] {
    int found = 0;
    for (auto& m : bare) {
      m->reset(units);
      UErrorCode status = U_ZERO_ERROR;
      found += m->find(0, status);
    }
    return found;
  };
  const auto mask = [&] { ICUBinding::replace_in_filters_withlen(line, list, masked); };
  finds();
  mask();  // warm up

  double bare_seconds = 0, mask_seconds = 0;
  uint64_t mask_allocations = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < kRounds; ++r) benchmark::DoNotOptimize(finds());
    bare_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const uint64_t before = bench::heap_allocations();
    start = std::chrono::steady_clock::now();
    for (int r = 0; r < kRounds; ++r) mask();
    mask_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    mask_allocations += bench::heap_allocations() - before;
  }
  state.counters["ratio"] = mask_seconds / bare_seconds;
  state.counters["allocations_per_mask"] =
      static_cast<double>(mask_allocations) / static_cast<double>(state.iterations() * kRounds);
  if (masked.find("*****") == std::string::npos) state.SkipWithError("the line was not masked");
}

}  // namespace

BENCHMARK(BM_MaskAgainst300Patterns)->Unit(benchmark::kMillisecond)->MinTime(0.5);

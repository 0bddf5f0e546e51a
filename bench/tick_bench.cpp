// Registering and cancelling a timer with few and with many timers pending: the cost must not grow
// with the number pending.
#include <benchmark/benchmark.h>

#include <vector>

#include "host/tick/tick_mgr.h"

namespace {

void RegisterAndCancel(benchmark::State& state) {
  CTickMgr::Init(33);
  const auto pending = static_cast<int>(state.range(0));
  std::vector<reflect::Delegate<void()>> keep;
  keep.reserve(static_cast<size_t>(pending));
  auto noop = reflect::Delegate<void()>::from([] {});
  for (int i = 0; i < pending; ++i)  // spread over every level
    keep.push_back(
        CTickMgr::Register(noop, static_cast<uint32_t>(1 + (i * 7919u) % 200000000u), ETickType::Loop));
  int64_t n = 0;
  for (auto _ : state) {
    auto stop = CTickMgr::Register(noop, 1000 + static_cast<uint32_t>(n % 3000), ETickType::Once);
    stop();
    if (++n % 4096 == 0) {  // let the wheel drop what was cancelled, off the clock
      state.PauseTiming();
      CTickMgr::OnTick(4096);
      state.ResumeTiming();
    }
  }
  for (auto& stop : keep) stop();
  CTickMgr::OnTick(4096);
}

}  // namespace

BENCHMARK(RegisterAndCancel)->Arg(100)->Arg(100000);

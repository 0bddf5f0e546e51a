// The cost of crossing the bridge, as a ratio to `math.abs(i)` in the same script loop.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "allocation_counter.h"
#include "reflect/builder.h"
#include "script/state.h"

namespace bench {

// Target is a small reflected class that scripts can create and call, and each benchmark hands
// ratio() one Lua statement that crosses into it. Loop builds a script state with two functions of
// the same shape, a baseline that calls math.abs and a measured one that runs the statement.
// ratio() times them in turn and reports the quotient of the total times, along with the
// allocations the measured loop makes beyond the baseline's.
class Target : public reflect::Object {
 public:
  int value = 7;
  int Get(int i) const { return value + i; }
  static int Twice(int i) {
    VUSK_HOTFIX_STATIC(&Target::Twice, i);
    return i * 2;
  }
};

}  // namespace bench

// The script finds members by the names given here, so renaming one means changing the Lua text in
// Loop and in the benchmarks too.
VUSK_CLASS(bench::Target, reflect::Object) {
  type.constructor<>();
  type.field("value", &Self::value);
  type.method("Get", &Self::Get);
  type.method("Twice", &Self::Twice);
}

namespace {

constexpr int kLoop = 200000;

struct Loop {
  script::ScriptState state;
  Loop(const std::string& body) {
    // These are globals because each run() is a chunk of its own, whose locals the later chunks
    // could not see. The functions copy them into locals before looping, so that no global lookup
    // is timed on each pass.
    state.run("target = Host.bench.Target() abs = math.abs twice = Host.bench.Target.Twice");
    state.run("function baseline(n) local abs = abs local x = 0 for i = 1, n do x = abs(i) end return x end");
    state.run("function measured(n) local t, twice, abs = target, twice, abs local x = 0 for i = 1, n do " +
              body + " end return x end");
  }
  double seconds(const char* function) {
    const auto start = std::chrono::steady_clock::now();
    // One entry from C++ is spread over kLoop passes, so its cost hardly shows in the result.
    state.call(function, {reflect::Value(kLoop)});
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
};

void ratio(benchmark::State& bench_state, const std::string& body) {
  Loop loop(body);
  loop.seconds("measured");  // warm up
  double measured = 0, baseline = 0;
  int64_t extra_allocations = 0;  // beyond those of the baseline loop, which are the harness's own
  for (auto _ : bench_state) {
    // Two counters are added together: operator new for the C++ side and the script state's own
    // count.
    uint64_t heap_before = bench::heap_allocations(), script_before = loop.state.allocations();
    baseline += loop.seconds("baseline");
    const auto baseline_allocations = static_cast<int64_t>(bench::heap_allocations() - heap_before +
                                                           loop.state.allocations() - script_before);
    heap_before = bench::heap_allocations();
    script_before = loop.state.allocations();
    measured += loop.seconds("measured");
    // Signed, since a measured loop may allocate less than the baseline. With 3 allocations in the
    // baseline and 5 in the measured loop, this adds 2.
    extra_allocations += static_cast<int64_t>(bench::heap_allocations() - heap_before +
                                              loop.state.allocations() - script_before) -
                         baseline_allocations;
  }
  bench_state.counters["ratio"] = measured / baseline;
  bench_state.counters["allocations"] = static_cast<double>(extra_allocations);
}

void BM_ReplaceableStaticCall(benchmark::State& s) { ratio(s, "x = twice(i)"); }
// The method is looked up on the object in every pass, while the static call above uses a function
// already held in a local.
void BM_MethodCall(benchmark::State& s) { ratio(s, "x = t:Get(i)"); }
void BM_FieldRead(benchmark::State& s) { ratio(s, "x = t.value"); }

}  // namespace

BENCHMARK(BM_ReplaceableStaticCall)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_MethodCall)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_FieldRead)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// Two hundred coins in flight, each moved along its curve and resized by three UI animations,
// against 600 plain float tweens of the tween library, one frame of each timed in turn in one run.
// The budget is 2x the tweens.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/scene/world.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "engine/tween/tweens.h"
#include "fx/coins/ui_animation.h"

namespace {

constexpr int kCoins = 200;

void BM_Coins200x3AnimationsAgainst600FloatTweens(benchmark::State& state) {
  engine::ManualClock clock;
  engine::Time time{clock};
  engine::Current<engine::Time>::Scope use_time(time);
  engine::TweenManager tweens;
  engine::Current<engine::TweenManager>::Scope use_tweens(tweens);
  engine::World world;

  // Flights that turn back at each end, so that none finishes during the run.
  std::vector<reflect::Ref<UIAnimation>> animations;
  for (int i = 0; i < kCoins; ++i) {
    auto coin = world.create_object("Coin");
    engine::RectTransform* rect = &coin->transform().upgrade();
    rect->set_size_delta({80, 80});
    for (auto animation :
         {UIAnimation::Bezier(rect, engine::Vector3(0, 0, 0), engine::Vector3(700, 380, 0), 0.8f),
          UIAnimation::Width(rect, 80, 60, 0.8f), UIAnimation::Height(rect, 80, 60, 0.8f)}) {
      animation->style = UIAnimationStyle::EaseIn;
      animation->loopType = UIAnimationLoopType::Reverse;
      animation->Play();
      animations.push_back(animation);
    }
  }
  std::vector<float> values(3 * kCoins);
  for (float& v : values) {
    float* value = &v;
    engine::Tweens::Float(reflect::Delegate<float()>::from([value] { return *value; }),
                          reflect::Delegate<void(float)>::from([value](float x) { *value = x; }), 1, 0.8f)
        ->SetLoops(-1, engine::LoopType::Yoyo)
        ->SetEase(engine::Ease::InCubic);
  }
  tweens.update(1.f / 60, 1.f / 60);  // every tween starts

  using Clock = std::chrono::steady_clock;
  double animated = 0, tweened = 0;
  for (auto _ : state) {
    clock.advance(1.0 / 60);
    time.begin_frame(1.0 / 60);
    const auto t0 = Clock::now();
    for (const auto& animation : animations) animation->Update();
    const auto t1 = Clock::now();
    tweens.update(1.f / 60, 1.f / 60);
    const auto t2 = Clock::now();
    animated += std::chrono::duration<double>(t1 - t0).count();
    tweened += std::chrono::duration<double>(t2 - t1).count();
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["coins_us"] = animated / n * 1e6;
  state.counters["tweens_us"] = tweened / n * 1e6;
  state.counters["ratio"] = tweened > 0 ? animated / tweened : 0;  // budget: at most 2
  state.counters["playing"] = static_cast<double>(tweens.TotalPlaying());
}

}  // namespace

BENCHMARK(BM_Coins200x3AnimationsAgainst600FloatTweens)->Unit(benchmark::kMicrosecond);

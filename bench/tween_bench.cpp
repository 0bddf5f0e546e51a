// One manager update with many running tweens: moves, rotations, scales and plain values on their
// own objects, endless so that none ends during the run. The budget is 2 ms for 10,000.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/scene/world.h"
#include "engine/tween/tweens.h"

namespace {

void RunningTweens(benchmark::State& state) {
  engine::TweenManager manager;
  engine::Current<engine::TweenManager>::Scope scope(manager);
  engine::World world;
  const auto count = static_cast<int>(state.range(0));
  std::vector<reflect::Ref<engine::SceneObject>> objects;
  std::vector<float> values(static_cast<size_t>(count / 4 + 1));
  for (int i = 0; i < count; ++i) {
    auto& object = objects.emplace_back(world.create_object("t"));
    engine::Transform* t = &object->transform();
    reflect::Ref<engine::Tweener> tween;
    switch (i % 4) {
      case 0:
        tween = engine::Tweens::LocalMove(t, {1, 2, 3}, 1);
        break;
      case 1:
        tween = engine::Tweens::LocalRotate(t, {0, 0, 360}, 1, engine::RotateMode::FastBeyond360);
        break;
      case 2:
        tween = engine::Tweens::Scale(t, {2, 2, 2}, 1);
        break;
      default: {
        float* v = &values[static_cast<size_t>(i / 4)];
        tween = engine::Tweens::property<float, engine::SceneObject>(
            object.get(), [v](engine::SceneObject&) { return *v; },
            [v](engine::SceneObject&, const float& x) { *v = x; }, 1, 1);
      }
    }
    tween->SetLoops(-1, engine::LoopType::Yoyo)->SetEase(engine::Ease::InOutSine);
  }
  manager.update(0.016f, 0.016f);  // every tween starts
  for (auto _ : state) manager.update(0.016f, 0.016f);
  state.counters["tweens"] = manager.TotalPlaying();
}

}  // namespace

BENCHMARK(RunningTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

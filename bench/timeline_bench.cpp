// Fifty directors, each playing a timeline of ten animation tracks (one clip each, on its own child)
// and twenty clips that do nothing, against sampling the same five hundred clips on the same objects
// directly, timed in turn in one run. The budget is 1.5x the direct sampling.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/animation/pose.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/timeline/playable_director.h"

namespace {

// Compares playing timelines through directors with sampling the same clips straight into poses.
// Stage builds both sides over the same targets and clips, so each target is written twice per
// iteration, first by its director and then by its pose. Both sides step by the same amount and
// wrap at the same length, which keeps them at about the same point of the clips. The benchmark
// times the two halves separately and reports their ratio.
constexpr int kDirectors = 50;
constexpr int kAnimated = 10;
constexpr int kIdle = 20;
constexpr double kLength = 10;

// The distance varies from 1 to 7 with i: clip 34 gets 1 + 34 % 7 = 7, so x goes from 0 to 7 at 5
// s and back to 0 at 10 s, while y climbs to 7. The key times are literals that match kLength, so
// change them together.
reflect::Ref<engine::AnimationClip> moving_clip(int i) {
  auto clip = reflect::make<engine::AnimationClip>();
  clip->name = "move" + std::to_string(i);
  const float far = 1.f + static_cast<float>(i % 7);
  clip->SetCurve("", "Transform", "localPosition.x",
                 reflect::make<engine::AnimationCurve>(engine::Keyframe(0, 0), engine::Keyframe(5, far),
                                                       engine::Keyframe(10, 0)));
  clip->SetCurve("", "Transform", "localPosition.y", engine::AnimationCurve::Linear(0, 0, 10, far));
  return clip;
}

struct Stage {
  engine::World world{"Bench"};
  std::vector<reflect::Ref<engine::PlayableDirector>> directors;
  struct Direct {
    reflect::Ref<engine::SceneObject> target;
    reflect::Ref<engine::AnimationClip> clip;
    engine::Pose pose;
  };
  std::vector<Direct> direct;
  double time = 0;

  Stage() {
    // Holds all 500 entries from the start, so adding one never reallocates and moves the poses
    // already built.
    direct.reserve(kDirectors * kAnimated);
    for (int d = 0; d < kDirectors; ++d) {
      auto root = world.create_object("Director");
      auto timeline = reflect::make<engine::TimelineAsset>();
      timeline->duration = kLength;
      std::vector<reflect::Ref<engine::SceneObject>> targets;
      for (int a = 0; a < kAnimated; ++a) {
        auto target = world.create_object("Target");
        target->transform().SetParent(&root->transform(), false);
        auto track = reflect::make<engine::TrackAsset>();
        track->name = "Anim" + std::to_string(a);
        track->type = engine::TrackType::Animation;
        auto clip = reflect::make<engine::TimelineClip>();
        clip->duration = kLength;
        clip->animationClip = moving_clip(d * kAnimated + a);
        track->clips.push_back(clip);
        timeline->tracks.push_back(track);
        targets.push_back(target);
        direct.push_back({target, clip->animationClip, engine::Pose(target.get())});
      }
      auto idle = reflect::make<engine::TrackAsset>();
      idle->name = "Idle";
      for (int i = 0; i < kIdle; ++i) {
        auto clip = reflect::make<engine::TimelineClip>();
        // Twenty clips of 0.5 s laid end to end fill the timeline: clip 3 starts at 1.5 s and ends
        // where clip 4 starts.
        clip->start = kLength / kIdle * i;
        clip->duration = kLength / kIdle;
        clip->asset = reflect::make<engine::PlayableAsset>();
        idle->clips.push_back(clip);
      }
      timeline->tracks.push_back(idle);
      auto director = root->AddComponent<engine::PlayableDirector>();
      director->extrapolationMode = engine::DirectorWrapMode::Loop;
      director->set_playableAsset(timeline);
      // The first kAnimated tracks are the animated ones because the idle track was pushed last;
      // it gets no binding.
      for (int a = 0; a < kAnimated; ++a)
        director->SetGenericBinding(timeline->tracks[static_cast<size_t>(a)],
                                    targets[static_cast<size_t>(a)]);
      director->Play();
      directors.push_back(director);
    }
    // Two seconds of steps on both sides, so that first-use work is done before anything is timed.
    for (int i = 0; i < 120; ++i) {
      play(1.f / 60);
      sample(1.f / 60);
    }
  }

  void play(float seconds) {
    for (const auto& d : directors) d->advance(seconds);
  }
  void sample(float seconds) {
    // Wraps as the looping directors do, so a step past 10 s carries its remainder over to the
    // start.
    time = std::fmod(time + seconds, kLength);
    for (Direct& d : direct) {
      d.pose.begin_frame();
      d.pose.begin_layer(1);
      d.pose.add(*d.clip, static_cast<float>(time), 1);
      d.pose.end_layer();
      d.pose.apply();
    }
  }
};

void BM_Directors50x10AnimationAnd20IdleClips(benchmark::State& state) {
  Stage stage;
  double played = 0, sampled = 0;
  using Clock = std::chrono::steady_clock;
  // The benchmark's own time covers both halves together; only the counters below tell them apart.
  for (auto _ : state) {
    const auto t0 = Clock::now();
    stage.play(1.f / 60);
    const auto t1 = Clock::now();
    stage.sample(1.f / 60);
    const auto t2 = Clock::now();
    played += std::chrono::duration<double>(t1 - t0).count();
    sampled += std::chrono::duration<double>(t2 - t1).count();
  }
  // Total seconds divided by iterations, then scaled to microseconds for one pass over all fifty
  // directors.
  state.counters["frame_us"] = played / static_cast<double>(state.iterations()) * 1e6;
  state.counters["direct_us"] = sampled / static_cast<double>(state.iterations()) * 1e6;
  state.counters["ratio"] = sampled > 0 ? played / sampled : 0;  // budget: at most 1.5
}

}  // namespace

BENCHMARK(BM_Directors50x10AnimationAnd20IdleClips)->Unit(benchmark::kMicrosecond);

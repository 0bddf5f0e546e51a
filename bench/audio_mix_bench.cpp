// The mixer's cost: 12 sources through 4 groups, each group compressing, against a plain sum of the
// same 12 buffers, timed in turn in one run; and the heap allocations of the mixing itself.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <vector>

#include "allocation_counter.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template_loader.h"
#include "engine/scene/world.h"

namespace {

// MixScene sets up twelve looping tones, one audio source each, behind a mixer built from JSON,
// and both benchmarks pull blocks from the one AudioEngine instance through its mix(). The first
// benchmark mixes a few blocks to settle, then counts the heap allocations made while the timed
// loop runs. The second alternates batches of mix() with batches of sum(), which adds up the
// samples of the same clips into the same output buffer, and reports one time divided by the
// other.
constexpr int kSources = 12;
constexpr int kFrames = 1024;  // one pull of the device

struct MixScene {
  engine::World world;
  engine::AudioEngine& audio = engine::AudioEngine::instance();
  reflect::Ref<engine::AudioMixer> mixer =
      engine::load_object(
          R"({"fields": {"groups": ["Master", "Master/Music", "Master/Sound", "Master/Voice"],
          "compressors": [{"group": "Master", "threshold": -12}, {"group": "Master/Music", "threshold": -18},
                          {"group": "Master/Sound", "threshold": -18}, {"group": "Master/Voice", "threshold": -18}]}})",
          reflect::type_of<engine::AudioMixer>(), "bench.mixer")
          .as<engine::AudioMixer>();
  std::vector<reflect::Ref<engine::AudioClip>> clips;
  std::vector<reflect::Ref<engine::AudioSource>> sources;
  std::vector<float> out = std::vector<float>(kFrames * 2);

  MixScene() {
    const char* groups[] = {"Master/Music", "Master/Sound", "Master/Voice"};
    for (int i = 0; i < kSources; ++i) {
      std::vector<float> frames(48000 * 2);
      // Each tone is a whole number of hertz, from 220 for source 0 to 825 for source 11, so 48000
      // samples hold whole cycles and the end of the clip meets its start without a jump. Left and
      // right get the same value.
      for (size_t f = 0; f < 48000; ++f)
        frames[2 * f] = frames[2 * f + 1] =
            0.3f * static_cast<float>(std::sin(2 * std::numbers::pi * (220 + 55 * i) * double(f) / 48000));
      clips.push_back(engine::AudioClip::from_frames(std::move(frames), "tone"));
      auto source = world.create_object("Source")->AddComponent<engine::AudioSource>();
      source->set_clip(clips.back());
      // Without looping a source would run dry during the benchmark: played frame for frame, 48000
      // frames last less than 47 pulls of 1024.
      source->set_loop(true);
      // Four sources go to each of the three lower groups, for example 0, 3, 6 and 9 to
      // Master/Music; none is sent to Master directly.
      source->set_outputAudioMixerGroup(mixer->group(groups[i % 3]));
      source->Play();
      sources.push_back(source);
    }
  }
  void mix() { audio.render(out.data(), kFrames); }
  /// The same buffers added up, nothing else.
  void sum(size_t at) {
    std::fill(out.begin(), out.end(), 0.f);
    for (const auto& clip : clips) {
      // The position counts stereo frames, hence the factor 2. It must not exceed 48000 - kFrames,
      // or the loop reads past the end of the clip.
      const float* in = clip->frames().data() + 2 * at;
      for (int i = 0; i < 2 * kFrames; ++i) out[i] += in[i];
    }
  }
};

void BM_AudioMixTwelveSourcesFourGroups(benchmark::State& state) {
  MixScene scene;
  for (int i = 0; i < 8; ++i) scene.mix();  // warm
  const uint64_t before = bench::heap_allocations();
  for (auto _ : state) {
    scene.mix();
    benchmark::DoNotOptimize(scene.out.data());
  }
  // A total over all iterations, not an average, and it includes allocations made by other threads
  // in that time.
  state.counters["allocations"] = static_cast<double>(bench::heap_allocations() - before);
}

// Both in turn, so that a busy machine slows both alike: the mixer's time over the plain sum's.
void BM_AudioMixOverPlainSum(benchmark::State& state) {
  MixScene scene;
  double mixed = 0, summed = 0;
  size_t at = 0;
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    auto start = Clock::now();
    for (int i = 0; i < 16; ++i) scene.mix();
    benchmark::DoNotOptimize(scene.out.data());
    mixed += std::chrono::duration<double>(Clock::now() - start).count();
    start = Clock::now();
    for (int i = 0; i < 16; ++i) {
      scene.sum(at);
      // The modulus keeps a whole block inside the clip: after 46080 comes 47104 % 46976 = 128.
      at = (at + kFrames) % (48000 - kFrames);
      benchmark::DoNotOptimize(scene.out.data());
    }
    summed += std::chrono::duration<double>(Clock::now() - start).count();
  }
  state.counters["mix over sum"] = mixed / summed;
}

}  // namespace

BENCHMARK(BM_AudioMixTwelveSourcesFourGroups)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AudioMixOverPlainSum)->Unit(benchmark::kMicrosecond);

#include "engine/audio/audio_engine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/audio/audio_clip.h"

namespace engine {

namespace audio_format {

// A fade that ends on 0.0001 writes -79.9986 dB: that is silence too.
float to_gain(float decibels) { return decibels < -79.99f ? 0.f : std::pow(10.f, decibels / 20.f); }

}  // namespace audio_format

namespace {

// The inner loops, kept plain (and their buffers apart) so that the compiler vectorises them; the
// build's cautious cost model would leave them a sample at a time.
#define VUSK_MIX_LOOP [[gnu::optimize("tree-vectorize", "vect-cost-model=dynamic")]]

VUSK_MIX_LOOP void mix_add_scaled(float* __restrict into, const float* __restrict from, int samples,
                                  float gain) {
  for (int i = 0; i < samples; ++i) into[i] += from[i] * gain;
}

/// Stereo frames, the gain moving by `step` a frame and reaching `gain + step` on the first.
VUSK_MIX_LOOP void mix_add_ramped(float* __restrict into, const float* __restrict from, int frames,
                                  float gain, float step) {
  for (int i = 0; i < frames; ++i) {
    const float g = gain + step * static_cast<float>(i + 1);
    into[2 * i] += from[2 * i] * g;
    into[2 * i + 1] += from[2 * i + 1] * g;
  }
}

// Four floats at a time, written out: the compiler leaves loops with float comparisons in them
// scalar under the build's strict maths.
using FloatLanes = float __attribute__((vector_size(16)));
using IntLanes = int32_t __attribute__((vector_size(16)));

FloatLanes lanes_of(float value) { return FloatLanes{value, value, value, value}; }

/// log2 and exp2 to about 1e-4, which a compressor's gain needs, for a fraction of the library's cost.
FloatLanes mix_log2(FloatLanes x) {
  const auto bits = reinterpret_cast<IntLanes>(x);
  const auto exponent = __builtin_convertvector(((bits >> 23) & 255) - 127, FloatLanes);
  const auto m = reinterpret_cast<FloatLanes>((bits & 0x7fffff) | 0x3f800000);  // 1..2
  const FloatLanes t = (m - 1.f) / (m + 1.f), t2 = t * t;                       // 0..1/3
  return exponent + 2.8853901f * t * (1.f + t2 * (1.f / 3 + t2 * 0.2f));
}
FloatLanes mix_exp2(FloatLanes y) {
  y = y < -126.f ? lanes_of(-126.f) : y;
  y = 126.f < y ? lanes_of(126.f) : y;
  const auto truncated = __builtin_convertvector(__builtin_convertvector(y, IntLanes), FloatLanes);
  const FloatLanes whole = truncated - (truncated > y ? lanes_of(1.f) : lanes_of(0.f));  // floor
  const FloatLanes f = y - whole;
  const FloatLanes fraction = 1.f + f * (0.6960656f + f * (0.224494f + f * 0.0792043f));
  return reinterpret_cast<FloatLanes>((__builtin_convertvector(whole, IntLanes) + 127) << 23) * fraction;
}

/// The compressor's gains for a block's envelopes (`count` a multiple of four): 1 up to the
/// threshold, then falling by `slope`.
void mix_reductions(float* levels, int count, float threshold, float slope) {
  for (int i = 0; i < count; i += 4) {
    FloatLanes level;
    std::memcpy(&level, levels + i, sizeof level);
    const FloatLanes reduced = mix_exp2(-slope * mix_log2(level / threshold));
    level = level > threshold ? reduced : lanes_of(1.f);
    std::memcpy(levels + i, &level, sizeof level);
  }
}

float mix_peak_of(const float* samples, int count) {
  // Four lanes at a time, in two chains; a maximum does not depend on the order.
  FloatLanes a = {}, b = {};
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    FloatLanes x, y;
    std::memcpy(&x, samples + i, sizeof x);
    std::memcpy(&y, samples + i + 4, sizeof y);
    x = reinterpret_cast<FloatLanes>(reinterpret_cast<IntLanes>(x) & 0x7fffffff);
    y = reinterpret_cast<FloatLanes>(reinterpret_cast<IntLanes>(y) & 0x7fffffff);
    a = a < x ? x : a;
    b = b < y ? y : b;
  }
  a = a < b ? b : a;
  float peak = std::max(std::max(a[0], a[1]), std::max(a[2], a[3]));
  for (; i < count; ++i) peak = std::max(peak, std::fabs(samples[i]));
  return peak;
}

/// Each sample's frame count from the start of a block, 1 for the first frame: a ramp's steps, read
/// rather than converted each time.
constexpr auto kFrameCounts = [] {
  std::array<float, AudioEngine::kBlock * audio_format::kChannels> counts{};
  for (size_t i = 0; i < counts.size(); ++i) counts[i] = static_cast<float>(i / audio_format::kChannels + 1);
  return counts;
}();

/// A compressed bus into its parent: each frame scaled by the compressor's gain, `reduction` moving
/// by `step` a frame from the slice's start, then by the bus's, `gain` moving by `gain_step` a frame
/// from the block's start `first` frames before. The products are the separate passes' own.
VUSK_MIX_LOOP void mix_add_twice_ramped(float* __restrict into, const float* __restrict from, int frames,
                                        float reduction, float step, float gain, float gain_step, int first) {
  const float* __restrict counts = kFrameCounts.data();
  const float* __restrict along = kFrameCounts.data() + first * audio_format::kChannels;
  const int samples = frames * audio_format::kChannels;
  if (gain_step == 0) {
    for (int i = 0; i < samples; ++i) into[i] += from[i] * (reduction + step * counts[i]) * gain;
  } else {
    for (int i = 0; i < samples; ++i)
      into[i] += from[i] * (reduction + step * counts[i]) * (gain + gain_step * along[i]);
  }
}

}  // namespace

/// A streamed voice's decoded frames ahead of the audio thread: a ring the main thread tops up.
struct AudioEngine::Stream {
  static constexpr int64_t kFrames = audio_format::kRate / 2;
  std::unique_ptr<ClipStream> source;
  std::vector<float> ring = std::vector<float>(kFrames * audio_format::kChannels);
  int64_t read = 0, written = 0;  ///< frames since the start, wrapping in the ring
  bool ended = false;             ///< the source has given its last frame
};

AudioEngine& AudioEngine::instance() {
  static AudioEngine engine;
  return engine;
}

AudioEngine::AudioEngine()
    : voices_(kMaxVoices),
      buses_(kMaxBuses),
      clock_block_(4096 * audio_format::kChannels),
      slice_(4096 * audio_format::kChannels) {
  order_.reserve(kMaxBuses);
  live_.reserve(kMaxVoices);
}

AudioEngine::~AudioEngine() { close(); }

// Buses.

int AudioEngine::add_bus(int parent) {
  std::lock_guard lock(mutex_);
  for (int i = 0; i < kMaxBuses; ++i) {
    Bus& bus = buses_[i];
    if (bus.used) continue;
    bus = Bus();
    bus.used = true;
    bus.parent = parent >= 0 && parent < kMaxBuses && buses_[parent].used ? parent : kOutput;
    order_buses();
    return i;
  }
  return -1;
}

void AudioEngine::remove_bus(int index) {
  std::lock_guard lock(mutex_);
  if (index < 0 || index >= kMaxBuses || !buses_[index].used) return;
  const int parent = buses_[index].parent;
  for (Bus& bus : buses_)
    if (bus.used && bus.parent == index) bus.parent = parent;
  for (Voice& voice : voices_)
    if (voice.used && voice.bus == index) voice.bus = parent;
  buses_[index].used = false;
  order_buses();
}

void AudioEngine::order_buses() {
  order_.clear();
  for (int i = 0; i < kMaxBuses; ++i) {
    if (!buses_[i].used) continue;
    int depth = 0;
    for (int at = buses_[i].parent; at >= 0 && depth < kMaxBuses; at = buses_[at].parent) ++depth;
    buses_[i].depth = depth;
    order_.push_back(i);
  }
  std::stable_sort(order_.begin(), order_.end(),
                   [&](int a, int b) { return buses_[a].depth > buses_[b].depth; });
}

void AudioEngine::set_bus_volume(int bus, float decibels) {
  std::lock_guard lock(mutex_);
  if (bus >= 0 && bus < kMaxBuses) buses_[bus].decibels = decibels;
}

float AudioEngine::bus_volume(int bus) const {
  std::lock_guard lock(mutex_);
  return bus >= 0 && bus < kMaxBuses ? buses_[bus].decibels : 0.f;
}

void AudioEngine::set_compressor(int bus, const CompressorSettings& settings) {
  std::lock_guard lock(mutex_);
  if (bus < 0 || bus >= kMaxBuses) return;
  buses_[bus].compress = true;
  buses_[bus].compressor = settings;
  tune(buses_[bus]);
}

void AudioEngine::set_compressor_threshold(int bus, float decibels) {
  std::lock_guard lock(mutex_);
  if (bus < 0 || bus >= kMaxBuses) return;
  buses_[bus].compressor.threshold = decibels;
  tune(buses_[bus]);
}

float AudioEngine::compressor_threshold(int bus) const {
  std::lock_guard lock(mutex_);
  return bus >= 0 && bus < kMaxBuses ? buses_[bus].compressor.threshold : 0.f;
}

int AudioEngine::voice_bus() {
  {
    std::lock_guard lock(mutex_);
    if (voice_bus_ >= 0 && buses_[voice_bus_].used) return voice_bus_;
  }
  voice_bus_ = add_bus(kOutput);
  return voice_bus_;
}

// Voices.

int AudioEngine::add_voice() {
  std::lock_guard lock(mutex_);
  for (int i = 0; i < kMaxVoices; ++i) {
    if (voices_[i].used) continue;
    voices_[i] = Voice();
    voices_[i].used = true;
    live_.insert(std::lower_bound(live_.begin(), live_.end(), i), i);
    return i;
  }
  return -1;
}

void AudioEngine::remove_voice(int voice) {
  std::unique_ptr<Stream> gone;  // freed outside the lock
  {
    std::lock_guard lock(mutex_);
    if (voice < 0 || voice >= kMaxVoices) return;
    gone = std::move(voices_[voice].stream);
    voices_[voice] = Voice();
    if (const auto at = std::lower_bound(live_.begin(), live_.end(), voice);
        at != live_.end() && *at == voice)
      live_.erase(at);
  }
}

void AudioEngine::set_frames(int voice, const std::vector<float>* frames) {
  std::unique_ptr<Stream> gone;
  std::lock_guard lock(mutex_);
  Voice& v = voices_.at(voice);
  gone = std::move(v.stream);
  v.frames = frames;
  v.state = Voice::State::Stopped;
  v.position = 0;
}

void AudioEngine::set_stream(int voice, std::unique_ptr<ClipStream> source) {
  auto stream = std::make_unique<Stream>();
  stream->source = std::move(source);
  std::unique_ptr<Stream> gone;
  std::lock_guard lock(mutex_);
  Voice& v = voices_.at(voice);
  gone = std::exchange(v.stream, std::move(stream));
  v.frames = nullptr;
  v.state = Voice::State::Stopped;
  v.position = 0;
}

void AudioEngine::set_bus(int voice, int bus) {
  std::lock_guard lock(mutex_);
  voices_.at(voice).bus = bus >= 0 && bus < kMaxBuses && buses_[bus].used ? bus : kOutput;
}

void AudioEngine::set_volume(int voice, float volume) {
  std::lock_guard lock(mutex_);
  voices_.at(voice).volume = std::clamp(volume, 0.f, 1.f);
}

void AudioEngine::set_mute(int voice, bool mute) {
  std::lock_guard lock(mutex_);
  voices_.at(voice).mute = mute;
}

void AudioEngine::set_loop(int voice, bool loop) {
  std::lock_guard lock(mutex_);
  voices_.at(voice).loop = loop;
}

void AudioEngine::play(int voice, int64_t frame) {
  std::lock_guard lock(mutex_);
  Voice& v = voices_.at(voice);
  if (!v.frames && !v.stream) return;
  v.state = Voice::State::Playing;
  v.gain = v.mute ? 0.f : v.volume;  // a start is not faded in
  if (v.stream) {
    v.stream->source->rewind();
    v.stream->read = v.stream->written = 0;
    v.stream->ended = false;
    v.position = 0;
  } else {
    v.position =
        std::clamp<int64_t>(frame, 0, static_cast<int64_t>(v.frames->size() / audio_format::kChannels));
  }
}

void AudioEngine::set_paused(int voice, bool paused) {
  std::lock_guard lock(mutex_);
  Voice& v = voices_.at(voice);
  if (paused && v.state == Voice::State::Playing) v.state = Voice::State::Paused;
  if (!paused && v.state == Voice::State::Paused) v.state = Voice::State::Playing;
}

void AudioEngine::stop(int voice) {
  std::lock_guard lock(mutex_);
  voices_.at(voice).state = Voice::State::Stopped;
  voices_.at(voice).position = 0;
}

bool AudioEngine::playing(int voice) const {
  std::lock_guard lock(mutex_);
  return voices_.at(voice).state == Voice::State::Playing;
}

bool AudioEngine::paused(int voice) const {
  std::lock_guard lock(mutex_);
  return voices_.at(voice).state == Voice::State::Paused;
}

int64_t AudioEngine::position(int voice) const {
  std::lock_guard lock(mutex_);
  return voices_.at(voice).position;
}

// Streams.

void AudioEngine::pump() {
  std::lock_guard lock(mutex_);
  const int64_t slice_frames = static_cast<int64_t>(slice_.size() / audio_format::kChannels);
  for (Voice& v : voices_) {
    if (!v.used || !v.stream || v.state == Voice::State::Stopped) continue;
    Stream& s = *v.stream;
    for (int64_t room = Stream::kFrames - (s.written - s.read); room > 0 && !s.ended;) {
      const int want = static_cast<int>(std::min(room, slice_frames));
      int got = s.source->read(slice_.data(), want);
      if (got < want) {
        if (v.loop && s.written + got > 0) {
          s.source->rewind();
        } else {
          s.ended = true;
        }
      }
      for (int i = 0; i < got; ++i, ++s.written) {
        float* slot = &s.ring[static_cast<size_t>(s.written % Stream::kFrames) * audio_format::kChannels];
        slot[0] = slice_[i * audio_format::kChannels];
        slot[1] = slice_[i * audio_format::kChannels + 1];
      }
      room -= got;
      if (got == 0 && !s.ended) break;  // a source that gives nothing even after rewinding
    }
  }
}

// Mixing.

void AudioEngine::mix_voice(Voice& v, float* into, int frames) {
  const float target = v.mute ? 0.f : v.volume;
  const float from = v.gain, step = (target - from) / static_cast<float>(frames);
  int done = 0;
  while (done < frames && v.state == Voice::State::Playing) {
    const float* source = nullptr;
    int take = 0;
    if (v.stream) {
      Stream& s = *v.stream;
      const int64_t ready = s.written - s.read;
      const int64_t at = s.read % Stream::kFrames;
      take = static_cast<int>(std::min<int64_t>({frames - done, ready, Stream::kFrames - at}));
      source = &s.ring[static_cast<size_t>(at) * audio_format::kChannels];
      if (take == 0) {
        if (s.ended) v.state = Voice::State::Stopped;
        break;  // waiting for the main thread's next slice
      }
      s.read += take;
    } else {
      const int64_t length = static_cast<int64_t>(v.frames->size() / audio_format::kChannels);
      take = static_cast<int>(std::min<int64_t>(frames - done, length - v.position));
      source = v.frames->data() + v.position * audio_format::kChannels;
      if (take <= 0) {
        if (v.loop && length > 0) {
          v.position = 0;
          continue;
        }
        v.state = Voice::State::Stopped;
        v.position = 0;
        break;
      }
    }
    float* out = into + done * audio_format::kChannels;
    if (step == 0)
      mix_add_scaled(out, source, take * audio_format::kChannels, from);
    else
      mix_add_ramped(out, source, take, from + step * static_cast<float>(done), step);
    done += take;
    v.position += take;
  }
  v.gain = target;
}

constexpr int kCompressorSlice = 32;

void AudioEngine::tune(Bus& bus) {
  constexpr float kSlicesPerMs = audio_format::kRate / 1000.f / kCompressorSlice;
  const CompressorSettings& c = bus.compressor;
  bus.attack = std::exp(-1.f / (std::max(c.attack, 0.01f) * kSlicesPerMs));
  bus.release = std::exp(-1.f / (std::max(c.release, 0.01f) * kSlicesPerMs));
  bus.slope = 1.f - 1.f / std::max(c.ratio, 1.f);
  bus.threshold = std::pow(10.f, c.threshold / 20.f);
}

void AudioEngine::finish_bus(Bus& bus, float* into, int frames) {
  const float* samples = bus.buffer.data();
  const float target = audio_format::to_gain(bus.decibels);
  const float gain_step = target == bus.gain ? 0.f : (target - bus.gain) / static_cast<float>(frames);
  if (!bus.compress) {
    if (gain_step == 0)
      mix_add_scaled(into, samples, frames * audio_format::kChannels, target);
    else
      mix_add_ramped(into, samples, frames, bus.gain, gain_step);
    bus.gain = target;
    return;
  }
  // A stereo-linked peak follower that moves once a slice, on the slice's peak; the gain it asks
  // for, (envelope / threshold) to the power -(1 - 1 / ratio) past the threshold, is ramped across
  // the slice. Only the follower runs slice after slice: the peaks before it and the gains after it
  // are worked out for the whole block, so that the slices' sums overlap.
  constexpr int kSlices = kBlock / kCompressorSlice;
  const int slices = (frames + kCompressorSlice - 1) / kCompressorSlice;
  std::array<float, kSlices> level{};
  static_assert(kSlices % 4 == 0);
  for (int s = 0; s < slices; ++s) {
    const int count = std::min(frames - s * kCompressorSlice, kCompressorSlice);
    level[s] = mix_peak_of(samples + audio_format::kChannels * s * kCompressorSlice,
                           count * audio_format::kChannels);
  }
  for (int s = 0; s < slices; ++s) {
    const float peak = level[s];
    const float k = peak > bus.envelope ? bus.attack : bus.release;
    bus.envelope = peak + k * (bus.envelope - peak);
    // Silence would leave it sinking through the slow subnormals; it is far below any threshold.
    if (bus.envelope < std::numeric_limits<float>::min()) bus.envelope = 0;
    level[s] = bus.envelope;
  }
  mix_reductions(level.data(), kSlices, bus.threshold, bus.slope);
  for (int s = 0; s < slices; ++s) {
    const int start = s * kCompressorSlice, count = std::min(frames - start, kCompressorSlice);
    const float wanted = level[s];
    mix_add_twice_ramped(into + audio_format::kChannels * start, samples + audio_format::kChannels * start,
                         count, bus.reduction, (wanted - bus.reduction) / static_cast<float>(count), bus.gain,
                         gain_step, start);
    bus.reduction = wanted;
  }
  bus.gain = target;
}

void AudioEngine::render(float* out, int frames) {
  std::lock_guard lock(mutex_);
  for (int done = 0; done < frames;) {
    const int n = std::min(kBlock, frames - done);
    const size_t samples = static_cast<size_t>(n) * audio_format::kChannels;
    std::fill_n(output_.begin(), samples, 0.f);
    for (const int b : order_) std::fill_n(buses_[b].buffer.begin(), samples, 0.f);
    for (const int i : live_) {
      Voice& v = voices_[i];
      if (v.state != Voice::State::Playing) continue;
      float* into = v.bus >= 0 && buses_[v.bus].used ? buses_[v.bus].buffer.data() : output_.data();
      mix_voice(v, into, n);
    }
    for (const int b : order_) {
      Bus& bus = buses_[b];
      finish_bus(bus, bus.parent >= 0 ? buses_[bus.parent].buffer.data() : output_.data(), n);
    }
    std::copy_n(output_.begin(), samples, out + static_cast<size_t>(done) * audio_format::kChannels);
    done += n;
  }
  rendered_.fetch_add(frames, std::memory_order_release);
}

}  // namespace engine

#pragma once
// The mixer that plays: voices summed into a tree of buses, each with a gain and an optional
// compressor, into 48 kHz stereo. The main thread sets it up; render() runs on whichever clock drives
// it (SDL's audio thread, or the frame loop). Everything render() touches is allocated beforehand.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/audio_format.h"

namespace engine {

class ClipStream;

struct CompressorSettings {
  float threshold = 0;  ///< dB
  float ratio = 4;
  float attack = 10;    ///< ms
  float release = 100;  ///< ms
};

class AudioEngine {
 public:
  static constexpr int kMaxVoices = 256;
  static constexpr int kMaxBuses = 64;
  static constexpr int kBlock = 256;  ///< frames mixed at a time
  /// No bus: straight to the output.
  static constexpr int kOutput = -1;

  static AudioEngine& instance();

  // Buses; main thread.
  /// -1 when every bus is taken.
  int add_bus(int parent);
  /// Its children and voices go to its parent.
  void remove_bus(int bus);
  void set_bus_volume(int bus, float decibels);
  float bus_volume(int bus) const;
  void set_compressor(int bus, const CompressorSettings& settings);
  void set_compressor_threshold(int bus, float decibels);
  float compressor_threshold(int bus) const;
  /// The bus voice messages play through, straight to the output; made at first use.
  int voice_bus();

  // Voices; main thread. A voice plays a whole clip's frames (which must outlive its use) or a stream.
  /// -1 when every voice is taken.
  int add_voice();
  void remove_voice(int voice);
  void set_frames(int voice, const std::vector<float>* frames);
  /// The stream's slices are decoded by pump(); the voice owns the stream from here on.
  void set_stream(int voice, std::unique_ptr<ClipStream> stream);
  void set_bus(int voice, int bus);
  void set_volume(int voice, float volume);
  void set_mute(int voice, bool mute);
  void set_loop(int voice, bool loop);
  /// Starts from `frame` (a stream restarts from its beginning).
  void play(int voice, int64_t frame);
  void set_paused(int voice, bool paused);
  void stop(int voice);
  bool playing(int voice) const;  ///< started, not paused, not at its end
  bool paused(int voice) const;
  int64_t position(int voice) const;

  // Clocks.
  /// Opens the sound device and lets SDL's audio thread pull from the mixer. Where no device opens,
  /// warns once and keeps time with SDL's dummy driver. Returns the driver's name.
  std::string open_device();
  /// The frame loop drives the mixer: each advance() renders the frames its seconds hold.
  void use_frame_clock();
  /// Ends either clock and closes the device.
  void close();
  bool frame_clock() const { return frame_clock_; }
  /// Once a frame: decodes the slices streams need next, and on the frame clock renders `seconds`
  /// worth of frames and hands them to the listener.
  void advance(double seconds);
  /// Receives what the frame clock renders (interleaved stereo, `frames` frames); empty for none.
  void set_listener(std::function<void(const float*, int)> listener);

  /// Mixes `frames` frames into `out`; any thread. Allocates nothing.
  void render(float* out, int frames);
  /// Frames mixed so far, on whichever clock; any thread. A microphone file is read against it.
  int64_t rendered_frames() const { return rendered_.load(std::memory_order_acquire); }

 private:
  struct Bus {
    bool used = false;
    int parent = kOutput;
    int depth = 0;
    float decibels = 0;
    float gain = 1;  ///< where the last block ended, to ramp from
    bool compress = false;
    CompressorSettings compressor;
    /// Worked out from `compressor` when it changes: per 32-frame slice, and the threshold as a gain.
    float attack = 0, release = 0, slope = 0, threshold = 1;
    float envelope = 0;
    float reduction = 1;
    std::array<float, kBlock * audio_format::kChannels> buffer{};
  };
  struct Stream;
  struct Voice {
    bool used = false;
    enum class State { Stopped, Playing, Paused } state = State::Stopped;
    int bus = kOutput;
    float volume = 1;
    bool mute = false;
    bool loop = false;
    float gain = 0;
    const std::vector<float>* frames = nullptr;
    int64_t position = 0;
    std::unique_ptr<Stream> stream;
  };

  AudioEngine();
  ~AudioEngine();
  void order_buses();
  static void tune(Bus& bus);
  void mix_voice(Voice& voice, float* into, int frames);
  void finish_bus(Bus& bus, float* into, int frames);
  void pump();

  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  std::vector<Bus> buses_;
  std::vector<int> order_;  ///< used buses, deepest first
  std::vector<int> live_;   ///< used voices, in index order: the order they are summed in
  std::array<float, kBlock * audio_format::kChannels> output_{};
  std::vector<float> clock_block_;
  std::vector<float> slice_;
  bool frame_clock_ = false;
  double clock_seconds_ = 0;
  int64_t clock_frames_ = 0;
  uint32_t device_ = 0;
  int voice_bus_ = -1;
  std::atomic<int64_t> rendered_{0};
  std::function<void(const float*, int)> listener_;
};

}  // namespace engine

// What recording the player's voice adds to a main-thread frame: a frame of the world (the client's
// main object, a window of 100 pictures drawn at 1280x720 without a display, the mixer on the frame
// clock) while the desktop's voice service records a microphone file to Ogg Opus, beside the same
// frame idle. Taking, measuring and encoding the samples are the engine's background jobs; the main
// thread only hands them over and sends what they report, which is the added time also reported.
#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <numbers>
#include <thread>
#include <utility>
#include <vector>

#include "device/desktop/desktop.h"
#include "device/desktop/voice_service_plugin.h"
#include "device/facts.h"
#include "device/gateway.h"
#include "engine/audio/audio_engine.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/render/display.h"
#include "engine/render/gl/device.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/scene/world.h"
#include "engine/storage/folders.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "host/app/game_main.h"
#include "host/lua/lumo_manager.h"
#include "launch/patch_mgr.h"
#include "net/network/network_mgr.h"
#include "reflect/builder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kStep = 0.033;

/// Takes the loudness as the client's listener does.
class BenchVoiceListener : public engine::Component {
 public:
  double volume = 0;
  int successes = 0;
  void OnUpdateRecordVolume(std::string value) { volume = std::stod(value); }
  void OnRecordSuccess(std::string) { ++successes; }
};

}  // namespace

VUSK_CLASS(BenchVoiceListener, engine::Component) {
  type.constructor<>();
  type.method("OnUpdateRecordVolume", &Self::OnUpdateRecordVolume);
  type.method("OnRecordSuccess", &Self::OnRecordSuccess);
}

namespace {

/// Ten seconds of a 300 Hz voice, as a 48 kHz mono WAV.
void write_microphone(const fs::path& path) {
  SF_INFO info{};
  info.samplerate = 48000;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  std::vector<float> tone(10 * 48000);
  for (size_t i = 0; i < tone.size(); ++i)
    tone[i] =
        0.4f * static_cast<float>(std::sin(2 * std::numbers::pi * 300 * static_cast<double>(i) / 48000));
  sf_writef_float(file, tone.data(), static_cast<sf_count_t>(tone.size()));
  sf_close(file);
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
  return values[values.size() / 2];
}

struct RecordingClient {
  fs::path folder = fs::temp_directory_path() / "vusk-bench-voice";
  engine::ManualClock clock;
  engine::Time time{clock};
  engine::Current<engine::Time>::Scope scope{time};
  engine::World world;
  std::unique_ptr<engine::Display> display;
  std::unique_ptr<engine::RenderSystem> renderer;
  engine::AudioEngine& audio = engine::AudioEngine::instance();
  reflect::Ref<engine::SceneObject> main_object;
  reflect::Ref<BenchVoiceListener> listener;

  explicit RecordingClient(bool draw) {
    if (draw) {
      display = engine::Display::open({true, 1280, 720, "bench"});
      renderer = std::make_unique<engine::RenderSystem>(world, *display);
    }
    fs::create_directories(folder);
    write_microphone(folder / "microphone.wav");
    engine::Folders::current().set_temporary_cache(folder);
    device::Facts::current().load({{"microphone_file", (folder / "microphone.wav").string()},
                                   {"permissions", {{"granted", {"Microphone"}}}}});
    device::install_desktop_plugins();
    audio.use_frame_clock();

    auto& patches = VUSK::Engine::PatchMgr::Inst();
    auto loader = world.create_object("loader")->AddComponent<engine::Component>();
    loader->StartCoroutine(patches.LoadLocalData({}));
    for (int i = 0; i < 3 && !patches.GetLocalData(); ++i) frame();
    main_object = world.create_object("GameMain");
    main_object->AddComponent<VUSK::Game::GameMain>();
    listener = world.create_object("VoiceListener")->AddComponent<BenchVoiceListener>();
    engine::Screen::set_size(1280, 720);
    auto window = world.create_object("Window");
    window->transform().upgrade();
    window->AddComponent<engine::Canvas>();
    for (int i = 0; i < 100; ++i) {
      auto picture = world.create_object("Picture");
      auto& rect = picture->transform().upgrade();
      rect.SetParent(&window->transform(), false);
      rect.set_size_delta({96, 64});
      rect.set_anchored_position(
          {static_cast<float>(i % 10) * 100 - 500, static_cast<float>(i / 10) * 70 - 350});
      picture->AddComponent<engine::Image>();
    }
    for (int i = 0; i < 10; ++i) frame();  // past start-up work
  }
  ~RecordingClient() {
    device::Gateway::current().install(device::kVoiceServiceClass, nullptr);
    engine::DestroyImmediate(reflect::Ref<reflect::Object>(main_object));
    VUSK::Engine::Network::NetworkMgr_NetworkThread::Inst().Join();
    VUSK::Engine::Common::LumoManager::DisposeLuaEnv();
    audio.close();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  void frame() {
    clock.advance(kStep);
    world.frame(kStep);
    audio.advance(kStep);
    if (!renderer) return;
    renderer->render_frame();
    uint8_t pixel[4];
    display->device().read_pixels(0, 0, 1, 1, pixel);  // drawn to its end
  }
  static void call(const char* method) {
    device::Gateway::current().call(device::kVoiceServiceClass, method, {reflect::Value("activity")});
  }
  /// The seconds each of `count` frames takes, after a few frames to settle.
  void frames(int count, std::vector<double>& seconds) {
    for (int i = 0; i < 4; ++i) frame();
    for (int i = 0; i < count; ++i) {
      const auto start = Clock::now();
      frame();
      seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
  }
};

/// Idle and recording in turn, so that a busy machine slows both alike; the medians of each.
std::pair<double, double> idle_and_recording(benchmark::State& state, RecordingClient& client) {
  std::vector<double> idle, recording;
  for (auto _ : state) {
    client.frames(30, idle);
    RecordingClient::call("StartRecord");
    client.frames(30, recording);
    RecordingClient::call("StopRecord");
  }
  // The last recording's report, once its background job has finished it.
  for (int i = 0; i < 500 && client.listener->successes < state.iterations(); ++i) {
    client.frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  state.counters["loudness heard"] = client.listener->volume;
  state.counters["recordings"] = client.listener->successes;
  return {median(idle), median(recording)};
}

void BM_VoiceRecordFrameOverIdleFrame(benchmark::State& state) {
  RecordingClient client(true);
  const auto [idle, recording] = idle_and_recording(state, client);
  state.counters["recording over idle"] = recording / idle;
  state.counters["idle ms/frame"] = idle * 1e3;
}

// The same without drawing: what the main thread does for a recording, beside a frame that does
// next to nothing.
void BM_VoiceRecordMainThreadWork(benchmark::State& state) {
  RecordingClient client(false);
  const auto [idle, recording] = idle_and_recording(state, client);
  state.counters["added us/frame"] = (recording - idle) * 1e6;
  state.counters["idle us/frame"] = idle * 1e6;
}

}  // namespace

BENCHMARK(BM_VoiceRecordFrameOverIdleFrame)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VoiceRecordMainThreadWork)->Iterations(400)->Unit(benchmark::kMillisecond);

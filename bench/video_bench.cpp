// Video at 640x360 on a UI image, in a 1280x720 frame drawn without a display: what the player adds
// to a frame (its picture due each frame, decoded ahead on its worker), and what presenting one
// picture costs beside uploading an RGBA picture of the same size. Each pair is measured in turn,
// so that a busy machine slows both alike.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "../tests/support/movie_file.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_update_registry.h"
#include "engine/canvas/image.h"
#include "engine/render/display.h"
#include "engine/render/gl/device.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/scene/world.h"
#include "engine/video/video_decoder.h"
#include "engine/video/video_player.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 640, kHeight = 360;

const fs::path& movie() {
  static const fs::path path = [] {
    const fs::path made = fs::temp_directory_path() / "vusk-bench-video.mp4";
    test_support::Movie spec;
    spec.width = kWidth;
    spec.height = kHeight;
    spec.colours = {{200, 40, 40}, {40, 200, 40}};
    spec.tone_hz = 0;
    test_support::write_movie(made, spec);
    return made;
  }();
  return path;
}

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

/// The middle value: a loaded machine's stalls land in single samples, not in the median.
double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
  return values[values.size() / 2];
}

/// A canvas whose one image shows a 640x360 render texture, with or without a player filling it.
struct VideoFrame {
  engine::World world{"Bench"};
  std::unique_ptr<engine::Display> display = engine::Display::open({true, 1280, 720, "bench"});
  engine::RenderSystem renderer{world, *display};
  reflect::Ref<engine::RenderTexture> picture =
      reflect::make<engine::RenderTexture>(kWidth, kHeight, 0, engine::RenderTextureFormat::ARGB32);
  reflect::Ref<engine::VideoPlayer> player;

  explicit VideoFrame(bool playing) {
    engine::Screen::set_size(1280, 720);
    auto root = world.create_object("Canvas");
    root->transform().upgrade();
    root->AddComponent<engine::Canvas>();
    auto icon = world.create_object("Video");
    auto& rect = icon->transform().upgrade();
    rect.SetParent(&root->transform(), false);
    rect.set_size_delta({kWidth, kHeight});
    auto material = reflect::make<engine::Material>(engine::Shader::Find("UI/Default"));
    material->SetTexture(engine::Shader::PropertyToID("_MainTex"), picture);
    icon->AddComponent<engine::Image>()->set_material(material);
    if (playing) {
      player = icon->AddComponent<engine::VideoPlayer>();
      player->playOnAwake = false;
      player->isLooping = true;
      player->source = engine::VideoSource::Url;
      player->url = movie().string();
      player->audioOutputMode = engine::VideoAudioOutputMode::None;
      player->targetTexture = picture;
      player->Play();
    }
    for (int i = 0; i < 10; ++i) frame();  // prepared and playing
  }
  /// One frame, drawn to its end as presenting it would wait for.
  void frame() {
    world.frame(1.0 / 30);  // a new picture is due every frame
    renderer.render_frame();
    uint8_t pixel[4];
    display->device().read_pixels(0, 0, 1, 1, pixel);
  }
};

// The same frame without the video: the player paused, so that nothing else differs.
void BM_VideoFrameOverFrameWithout(benchmark::State& state) {
  VideoFrame scene(true);
  std::vector<double> video, plain;
  int64_t moved = 0;
  for (auto _ : state) {
    scene.player->Pause();
    auto start = Clock::now();
    for (int i = 0; i < 8; ++i) scene.frame();
    plain.push_back(seconds_since(start));
    scene.player->Play();
    const int64_t before = scene.player->get_frame();
    start = Clock::now();
    for (int i = 0; i < 8; ++i) scene.frame();
    video.push_back(seconds_since(start));
    moved += scene.player->get_frame() != before;
  }
  state.counters["video over plain"] = median(video) / median(plain);
  state.counters["ms/frame"] = median(video) / 8 * 1000;
  state.counters["pictures moved"] = static_cast<double>(moved) / static_cast<double>(state.iterations());
}

void BM_VideoPresentOverRgbaUpload(benchmark::State& state) {
  VideoFrame scene(false);
  engine::gl::Device& device = *engine::gl::Device::current();
  engine::VideoDecoder decoder({movie().string(), kWidth, kHeight, false});
  decoder.wait_ready();
  auto upload = reflect::make<engine::Texture2D>(kWidth, kHeight);
  engine::RenderStats stats;
  engine::VideoDecoder::Frame frame;
  std::vector<double> presented, uploaded;
  double time = 0;
  for (auto _ : state) {
    // The picture due, decoded ahead as the worker has it; its decoding is not the main thread's.
    if (!decoder.take(time, true, frame)) {
      decoder.rewind();
      time = 0;
      decoder.take(time, true, frame);
    }
    time += 1.0 / 30;
    if (decoder.finished(time)) decoder.rewind(), time = 0;
    // The same picture for both, read once beforehand, so that both copy from a warm cache.
    std::copy(frame.pixels.begin(), frame.pixels.end(), upload->mutable_pixels().begin());
    uint8_t pixel[4];
    auto start = Clock::now();
    device.write_pixels(*scene.picture, frame.pixels.data(), stats);
    device.read_pixels(0, 0, 1, 1, pixel);  // the copy has happened
    presented.push_back(seconds_since(start));
    start = Clock::now();
    upload->Apply();
    device.texture(upload.get(), stats);
    device.read_pixels(0, 0, 1, 1, pixel);
    uploaded.push_back(seconds_since(start));
  }
  state.counters["present over upload"] = median(presented) / median(uploaded);
  state.counters["present us"] = median(presented) * 1e6;
}

}  // namespace

BENCHMARK(BM_VideoFrameOverFrameWithout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VideoPresentOverRgbaUpload)->Unit(benchmark::kMicrosecond);

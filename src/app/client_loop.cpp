#include "app/client_loop.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "app/client_start.h"
#include "app/tour.h"
#include "device/desktop/bootstrap_loader.h"
#include "engine/app/application.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/audio_file_writer.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/render/display.h"
#include "engine/render/render_system.h"
#include "engine/render/screen_capture.h"
#include "engine/render/shader.h"
#include "engine/scene/world.h"
#include "engine/storage/folders.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "engine/video/video_player.h"

namespace app {

namespace {

/// How long to wait before the next frame at the application's target rate (none for -1).
std::chrono::duration<double> frame_interval() {
  const int rate = engine::Application::current().target_frame_rate;
  return rate > 0 ? std::chrono::duration<double>(1.0 / rate) : std::chrono::duration<double>(1.0 / 60);
}

}  // namespace

int run_frames(const Options& options) {
  engine::Application& application = engine::Application::current();
  // Every file the run depends on is read before the window opens, so that a bad one ends the
  // run with its one line and nothing else.
  read_start_files(options);
  std::unique_ptr<Tour> tour;
  if (!options.tour.empty()) {
    const std::string pictures = options.tour_pictures.empty()
                                     ? engine::Folders::current().persistent() + "/tour"
                                     : options.tour_pictures;
    tour = std::make_unique<Tour>(options.tour, pictures);
  }
  engine::World world;
  // The window (or the headless surface) first: scripts read the screen's size at start. A
  // package may bring shaders of its own beside the built-in ones.
  auto display = engine::Display::open({options.headless, options.width, options.height, "vusk"});
  engine::Log::write(engine::LogType::Log, "drawing in " + display->describe());
  engine::Shader::set_source_folder(options.package + "/shaders");
  // Sound: SDL's audio thread pulls from the mixer, unless the run must repeat exactly or be
  // written down, when each frame mixes its own length.
  engine::AudioEngine& audio = engine::AudioEngine::instance();
  std::unique_ptr<engine::AudioFileWriter> audio_file;
  if (!options.audio_file.empty()) {
    audio_file = std::make_unique<engine::AudioFileWriter>(options.audio_file);
    if (!audio_file->ok()) {
      std::fprintf(stderr, "vusk: the audio file \"%s\" cannot be written\n", options.audio_file.c_str());
      return 1;
    }
    audio.set_listener([&](const float* frames, int count) { audio_file->write(frames, count); });
  }
  // On a fixed clock, videos wait for each picture due, so that runs repeat.
  engine::VideoPlayer::set_lockstep(options.fixed_step_ms.has_value());
  if (audio_file || options.fixed_step_ms)
    audio.use_frame_clock();
  else
    engine::Log::write(engine::LogType::Log, "sound through the \"" + audio.open_device() + "\" driver");
  display->set_event_handler([&](const engine::DisplayEvent& event) {
    using Kind = engine::DisplayEvent::Kind;
    using engine::Input;
    switch (event.kind) {
      case Kind::PointerDown:
      case Kind::PointerUp:
        Input::inject_mouse_button(event.button, event.kind == Kind::PointerDown, event.position);
        break;
      case Kind::PointerMove:
        Input::inject_mouse_move(event.position);
        break;
      case Kind::Wheel:
        Input::inject_scroll(event.wheel);
        break;
      case Kind::KeyDown:
      case Kind::KeyUp:
        if (!event.repeat)
          Input::inject_key(static_cast<engine::KeyCode>(event.key), event.kind == Kind::KeyDown);
        else if (event.kind == Kind::KeyDown)
          Input::inject_key_repeat(static_cast<engine::KeyCode>(event.key));
        break;
      case Kind::TextInput:
        Input::inject_text(event.text);
        break;
      case Kind::Quit:
        application.quit(0);
        break;
      case Kind::Focus:
        world.application_focus(event.focused);
        break;
      case Kind::Resize:
        break;  // Screen already has the new size
    }
  });
  start_client(world, options);
  engine::RenderSystem renderer(world, *display);
  long frames = 0;
  auto next = std::chrono::steady_clock::now();
  const engine::Clock& clock = engine::SystemClock::instance();
  double last = clock.seconds();
  auto touring = [&] { return !tour || (!tour->out_of_frames() && !tour->done()); };
  while (!application.should_stop() && (!options.frames || frames < *options.frames) && touring()) {
    display->poll_events();
    if (options.fixed_step_ms) {
      world.frame(*options.fixed_step_ms / 1000.0);
      audio.advance(*options.fixed_step_ms / 1000.0);
    } else {
      const double now = clock.seconds();
      world.frame(now - last);
      audio.advance(now - last);
      last = now;
      next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(frame_interval());
      std::this_thread::sleep_until(next);
    }
    display->present();
    if (tour) tour->after_frame();
    if (++frames == 1) device::bootstrap::confirm_started();
  }
  const bool shot = options.screenshot.empty() || engine::ScreenCapture::save(options.screenshot);
  world.application_quit();
  application.shutdown();
  audio.close();
  audio.set_listener({});
  const bool sound_written = !audio_file || audio_file->finish();
  engine::Log::drain();
  if (!sound_written) {
    std::fprintf(stderr, "vusk: the audio file \"%s\" cannot be written\n", options.audio_file.c_str());
    return 1;
  }
  if (!shot) {
    std::fprintf(stderr, "vusk: the screenshot \"%s\" cannot be written\n", options.screenshot.c_str());
    return 1;
  }
  if (tour) return application.exit_code() != 0 ? application.exit_code() : tour->verdict();
  return application.exit_code();
}

}  // namespace app

#include "app/client_loop.h"

#include "app/client_start.h"

#include <chrono>
#include <thread>

#include "engine/app/application.h"
#include "engine/log/log.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"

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
  engine::World world;
  start_client(world, options);
  long frames = 0;
  auto next = std::chrono::steady_clock::now();
  const engine::Clock& clock = engine::SystemClock::instance();
  double last = clock.seconds();
  while (!application.should_stop() && (!options.frames || frames < *options.frames)) {
    if (options.fixed_step_ms) {
      world.frame(*options.fixed_step_ms / 1000.0);
    } else {
      const double now = clock.seconds();
      world.frame(now - last);
      last = now;
      next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(frame_interval());
      std::this_thread::sleep_until(next);
    }
    ++frames;
  }
  world.application_quit();
  application.shutdown();
  engine::Log::drain();
  return application.exit_code();
}

}  // namespace app

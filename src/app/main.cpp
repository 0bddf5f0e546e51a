// vusk: the game client.
#include <cstdio>
#include <exception>

#include "app/client_loop.h"
#include "app/options.h"
#include "device/desktop/bootstrap_loader.h"
#include "engine/app/application.h"
#include "engine/storage/folders.h"
#include "host/timing/client_version.h"

int main(int argc, char** argv) {
  app::Options options;
  if (auto status = app::parse_options(argc, argv, options)) return *status;
  try {
    engine::Application::install_signal_handlers();
    engine::Application::current().arguments = options.arguments;
    engine::Folders& folders = engine::Folders::current();
    if (!options.data.empty()) folders.use_data_root(options.data);
    folders.set_packaged(options.package);
    folders.create();
    // A staged engine build takes over here; it reaches this line itself and goes on.
    device::bootstrap::run_chosen_build(argv);
    if (const auto build = device::bootstrap::running_metadata())
      VUSK::Engine::CClientVersion::g_CodeVersionInfo = build->code_version;
    return app::run_frames(options);
  } catch (const std::exception& failure) {
    // Whatever lies beneath (a bad start file, a failing device), the run ends with one line.
    std::fprintf(stderr, "vusk: %s\n", failure.what());
    return 1;
  }
}

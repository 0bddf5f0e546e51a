// vusk: the game client.
#include <cstdio>

#include "app/client_loop.h"
#include "app/options.h"
#include "base/failure.h"
#include "engine/app/application.h"
#include "engine/storage/folders.h"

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
    return app::run_frames(options);
  } catch (const base::Failure& failure) {
    std::fprintf(stderr, "vusk: %s\n", failure.what());
    return 1;
  }
}

#include "app/client_start.h"

#include <filesystem>
#include <string>

#include "app/launch_scene.h"
#include "base/failure.h"
#include "base/zip.h"
#include "device/desktop/desktop.h"
#include "engine/scene/world.h"
#include "host/logging/d.h"
#include "host/settings/settings.h"
#include "host/timing/client_version.h"
#include "net/web_settings.h"

namespace app {

namespace {

/// A package whose own script archive is damaged cannot start, patched or not: the run ends here
/// with one line rather than on a launch window that waits for ever.
void check_script_archive(const std::string& package) {
  const std::filesystem::path archive =
      std::filesystem::path(package) / "assetbundles/assets/res/syncload/vusklua.assetbundle";
  try {
    base::ZipReader::open_file(archive);
  } catch (const base::Failure& failure) {
    base::fail(base::FailureKind::IO, "the package has no readable script archive: {}", failure.what());
  }
}

}  // namespace

void start_client(engine::World& world, const Options& options) {
  D::Init();
  device::install_desktop_plugins();
  if (!options.settings.empty()) Settings::current().load_file(options.settings);
  ApplyWebSettings();
  check_script_archive(options.package);
  VUSK::Engine::CClientVersion::set_development(options.development);
  // The launch controller in the scene takes it from here: the splash, the patch run and the
  // hand-over to the launcher, which starts the scripts.
  load_launch_scene(world);
}

}  // namespace app

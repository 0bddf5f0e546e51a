#include "app/client_start.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

#include "app/launch_scene.h"
#include "base/failure.h"
#include "base/file.h"
#include "base/json.h"
#include "base/zip.h"
#include "device/desktop/desktop.h"
#include "device/facts.h"
#include "engine/app/application.h"
#include "engine/scene/world.h"
#include "host/logging/d.h"
#include "host/settings/settings.h"
#include "host/timing/client_version.h"
#include "net/web_settings.h"

namespace app {

namespace {

namespace fs = std::filesystem;

void load_settings(const std::string& file) {
  try {
    Settings::current().load_file(file);
  } catch (const std::exception& failure) {
    base::fail(base::FailureKind::Parse, "the settings file \"{}\": {}", file, failure.what());
  }
}

/// The package's build configuration, a flat object of texts, is read whole here so that a damaged
/// one stops the start rather than leaving the launch without its addresses. Its "version" a.b.c is
/// the application's own, from which the client reckons its engine version. A package without the
/// file keeps the built-in version; the launch reports the missing configuration.
void read_build_config(const std::string& package) {
  const fs::path file = fs::path(package) / "build_config.json";
  if (!base::file_exists(file)) return;
  base::Json config;
  try {
    config = base::parse_json(base::read_file_text(file));
  } catch (const std::exception& failure) {
    base::fail(base::FailureKind::Parse, "the package's build_config.json: {}", failure.what());
  }
  if (!config.is_object())
    base::fail(base::FailureKind::Parse, "the package's build_config.json is not a JSON object");
  for (const auto& [key, value] : config.items()) {
    if (!value.is_string() && !value.is_number() && !value.is_null())
      base::fail(base::FailureKind::Parse,
                 "the package's build_config.json: \"{}\" is {}, where a text is expected", key,
                 value.dump());
  }
  if (const auto version = config.find("version"); version != config.end()) {
    if (!version->is_string())
      base::fail(base::FailureKind::Parse,
                 "the package's build_config.json: \"version\" is {}, where a text is expected",
                 version->dump());
    engine::Application::current().version = version->get<std::string>();
  }
}

/// A package whose own script archive is damaged cannot start, patched or not: the run ends here
/// with one line rather than on a launch window that waits for ever.
void check_script_archive(const std::string& package) {
  const fs::path archive = fs::path(package) / "assetbundles/assets/res/syncload/vusklua.assetbundle";
  try {
    base::ZipReader::open_file(archive);
  } catch (const std::exception& failure) {
    base::fail(base::FailureKind::IO, "the package has no readable script archive: {}", failure.what());
  }
}

}  // namespace

void read_start_files(const Options& options) {
  if (!options.settings.empty()) load_settings(options.settings);
  // A desktop's locale is seldom the player's device language; the settings may name that instead.
  if (const auto language = device::Facts::current().text("language"); !language.empty())
    engine::Application::current().system_language = language;
  ApplyWebSettings();
  read_build_config(options.package);
}

void start_client(engine::World& world, const Options& options) {
  D::Init();
  device::install_desktop_plugins();
  check_script_archive(options.package);
  VUSK::Engine::CClientVersion::set_development(options.development);
  // The launch controller in the scene takes it from here: the splash, the patch run and the
  // hand-over to the launcher, which starts the scripts.
  load_launch_scene(world);
}

}  // namespace app

#include "app/client_start.h"

#include "app/launch_scene.h"

#include "device/desktop/desktop.h"
#include "engine/scene/world.h"
#include "host/app/app_client.h"
#include "host/app/game_main.h"
#include "host/logging/d.h"
#include "host/lua/lumo_manager.h"
#include "host/settings/settings.h"
#include "host/timing/client_version.h"
#include "launch/patch_mgr.h"
#include "net/web_settings.h"
#include "resource/resource_manager.h"

namespace app {

void start_client(engine::World& world, const Options& options) {
  D::Init();
  device::install_desktop_plugins();
  if (!options.settings.empty()) Settings::current().load_file(options.settings);
  ApplyWebSettings();
  load_launch_scene(world);
  VUSK::Engine::CClientVersion::set_development(options.development);
  VUSK::Engine::CAppClient::SetupStartupPlayerPrefs();
  VUSK::Engine::PatchMgr::Inst().InitializeResourceManager();

  // The preferences record and the build configuration load as steps; they are there within a
  // frame or two.
  auto loader = world.create_object("LocalDataLoader")->AddComponent<engine::Component>();
  loader->StartCoroutine(VUSK::Engine::PatchMgr::Inst().LoadLocalData({}));
  const auto config = loader->StartCoroutine(VUSK::Engine::PatchMgr::Inst().LoadBuildConfig({}));
  for (int frame = 0; frame < 8 && (!VUSK::Engine::PatchMgr::Inst().GetLocalData() || !config->done());
       ++frame)
    world.frame(0);
  engine::Destroy(loader->gameObject());

  world.create_object("GameMain")->AddComponent<VUSK::Game::GameMain>();
  VUSK::Game::GameMain::InstallShutdownOrder();
  // A package without a readable script archive is damaged: the caller ends the run.
  try {
    VUSK::Game::GameMain::Inst->LoadLuaAsset();
  } catch (const base::Failure& failure) {
    base::fail(base::FailureKind::IO, "the package has no readable script archive: {}", failure.what());
  }
  if (!VUSK::Engine::Common::LumoManager::get_LuaZipArchive())
    base::fail(base::FailureKind::IO, "the package has no readable script archive");
  try {
    VUSK::Engine::Common::LumoManager::RunLuaScript_DoFile();
    VUSK::Game::GameMain::Inst->RunLuaScript_LuaStartup();
  } catch (const std::exception& failure) {
    D::LogException(failure);
  }
}

}  // namespace app

// The hand-over to the launcher, and the two ways to a new application: the store and the
// publisher's download link.
#include "base/text.h"
#include "device/desktop/url_opener.h"
#include "engine/scene/scene_object.h"
#include "engine/web/web_request.h"
#include "host/launcher/launcher.h"
#include "host/settings/settings.h"
#include "host/utilities/extensions.h"
#include "launch/launch_events.h"
#include "launch/patch_mgr.h"
#include "launch/patch_wnd/launch_patch_wnd.h"

namespace VUSK::Engine {

namespace {

using launch_events::trace;

// An absent setting reads as an empty text and get_string is not asked for it.
std::string setting(const char* key) {
  const Settings& settings = Settings::current();
  return settings.has(key) ? settings.get_string(key) : std::string();
}

}  // namespace

// The "{0}" in the template takes the channel name, filled in by
// try_download_new_version_coroutine.
std::string CLaunchPatchWnd::PUBLIC_NEW_VERSION_URL_TEMPLATE() {
  return setting("launch.new_version_url_template");
}

std::string CLaunchPatchWnd::BACKUP_PUBLIC_NEW_VERSION_URL_TEMPLATE() {
  return setting("launch.new_version_url_template_backup");
}

// The engine patch, the development path and the fallback to local files all come here. The method
// only starts the launch step, so its end trace marks a started launch, not a loaded game.
void CLaunchPatchWnd::LaunchGame() {
  trace("LaunchGame begin");
  PatchMgr::Inst().RemoveGameCacheIfNeeded();
  SetProgress(EnumLaunchModule::LaunchGame, 0);
  StartCoroutine(launch_game_coroutine());
  trace("LaunchGame end");
}

void CLaunchPatchWnd::LaunchGameWithLocalFiles() {
  // The run stopped before it re-pointed the bundles: take the patched files this device holds, or
  // the shipped ones when it holds none that read back whole.
  PatchMgr& patch = PatchMgr::Inst();
  patch.GenPatchedDict();
  patch.GenerateNewRouteMap();
  LaunchGame();
}

::engine::Step CLaunchPatchWnd::launch_game_coroutine() {
  Launcher& launcher = Launcher::Inst();
  if (!launcher.DevelopmentBuild) {
    // The order matters: check_ip_config_version sets Utilities::ServerGroupID, from which
    // check_server_group_ip builds its address. Development builds skip both.
    co_await check_ip_config_version();
    co_await check_server_group_ip();
  }
  StartCoroutine(launcher.LaunchGameCoroutine());
  for (; launcher.Status != EnumLauncherStatus::Done; co_await ::engine::NextFrame{}) {
    switch (launcher.Status) {
      case EnumLauncherStatus::LoadGameLauncher:
        SetPatchMessage(Text("LAUNCH_PATCH_LOADING_BASIC_RESOURCES"));
        SetProgress(EnumLaunchModule::LaunchGame, 0.02f);
        break;
      case EnumLauncherStatus::LoadCommon:
        SetPatchMessage(Text("LAUNCH_PATCH_LOADING_BASIC_RESOURCES"));
        SetProgress(EnumLaunchModule::LaunchGame, 0.12f);
        break;
      case EnumLauncherStatus::LoadMain:
        SetPatchMessage(Text("LAUNCH_PATCH_LOADING_BASIC_RESOURCES"));
        SetProgress(EnumLaunchModule::LaunchGame, 0.15f);
        break;
      case EnumLauncherStatus::PreloadResource:
        SetPatchMessage(Text("LAUNCH_PATCH_LOADING_GAME_DATA"));
        // Preloading takes the bar from 0.15, where LoadMain left it, up to 1: a progress of 0.4
        // shows 0.15 + 0.34 = 0.49.
        SetProgress(EnumLaunchModule::LaunchGame, 0.15f + 0.85f * launcher.PreloadResourceProgress);
        break;
      case EnumLauncherStatus::Done:
        break;
    }
  }
  if (launcher.Result == EnumLauncherResult::Succeeded) {
    SetPatchMessage(Text("LAUNCH_PATCH_ERTERING_GAME"));
    SetProgress(EnumLaunchModule::LaunchGame, 1);
    if (m_Root) engine::Destroy(reflect::Ref<reflect::Object>(m_Root));
    launcher.OnLaunchSucceeded();
    CreateEventSystem();
  } else {
    ShowMessageBox(Text("LAUNCH_PATCH_LOAD_GAME_FAIL"), {}, quit_action(), "",
                   engine::TextAnchor::MiddleCenter, "", "");
  }
}

void CLaunchPatchWnd::TryJump2AppStore() {
  // The patch manager's answer picks the box. On true the first button calls this method again, so
  // the player can go to the store more than once; on false the box has no action but quitting.
  if (PatchMgr::Inst().TryJump2AppStore()) {
    ShowMessageBox(Text("LAUNCH_PATCH_NEW_VERSION_AVAILABLE"), Action::from([this] { TryJump2AppStore(); }),
                   quit_action(), "", engine::TextAnchor::MiddleCenter, "", "");
  } else {
    // The text asks the player to install the newest version from the store the game came from, so
    // that the account is not lost.
    ShowMessageBox("版本更新，请前往之前下载游戏的商店安装最新版本，以免账号丢失", {}, quit_action(), "",
                   engine::TextAnchor::MiddleCenter, "", "");
  }
}

void CLaunchPatchWnd::TryDownLoadNewVersion() {
  // At most one download step runs. An earlier one that is still waiting is stopped first, or both
  // could open the address and quit.
  if (m_TryDownLoadCoroutine && m_TryDownLoadCoroutine->running()) StopCoroutine(m_TryDownLoadCoroutine);
  m_TryDownLoadCoroutine = StartCoroutine(try_download_new_version_coroutine());
}

::engine::Step CLaunchPatchWnd::try_download_new_version_coroutine() {
  // The main address comes first; the backup is asked only when the first gave nothing that could
  // be opened.
  for (const std::string& format :
       {PUBLIC_NEW_VERSION_URL_TEMPLATE(), BACKUP_PUBLIC_NEW_VERSION_URL_TEMPLATE()}) {
    const std::string url = base::replace_all(format, "{0}", GetChannelName());
    auto request = ::engine::WebRequest::Get(Extensions::MakeTimestampURL(url).value_or(url));
    request->timeout = kRequestTimeout;
    request->SendWebRequest();
    const ::engine::WaitUntil done([request] { return request->isDone(); });
    co_await done;
    // An answer counts only without an error and with code 200. The text is trimmed because a line
    // end after the address would otherwise become part of it.
    const bool answered = !request->error && request->responseCode() == 200;
    const std::string address(base::trim(answered ? request->text() : std::string()));
    request->Dispose();
    // A downloaded address goes only to the opener that checks its scheme; one it refuses counts
    // as no answer.
    if (answered && device::UrlOpener::open(address)) {
      co_await ::engine::NextFrame{};
      Quit();
      co_return;
    }
  }
}

}  // namespace VUSK::Engine

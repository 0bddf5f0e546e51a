// The engine patch as the launch window follows it: each stage started beside a fresh poller, the
// polled status turned into a status line and a bar, and the result box.
#include "base/format.h"
#include "launch/launch_events.h"
#include "launch/patch_mgr.h"
#include "launch/patch_wnd/launch_patch_wnd.h"

namespace VUSK::Engine {

namespace {

using launch_events::post;

}  // namespace

// The patch step is started before its poller. The poller ends as soon as it reads Done, so a Done
// left over from an earlier run would bring up the old result if the poller looked before a new
// status was set. The redownload methods and the confirmation keep the same order.
void CLaunchPatchWnd::CheckEnginePatch() {
  StartCoroutine(PatchMgr::Inst().StartProccessEnginePatch(this));
  StartCoroutine(sync_engine_patch_progress());
}

void CLaunchPatchWnd::ReDownLoadEngineVersion() {
  StartCoroutine(PatchMgr::Inst().DownloadRemoteEngineVersionCoroutine(this));
  StartCoroutine(sync_engine_patch_progress());
}

void CLaunchPatchWnd::ReDownLoadEngine() {
  StartCoroutine(PatchMgr::Inst().DownloadEnginePatch(this));
  StartCoroutine(sync_engine_patch_progress());
}

// Runs from the prompt's first button. The poller that raised the prompt has ended by then, so the
// download gets a new one.
void CLaunchPatchWnd::ConfirmEngineDownload() {
  PatchMgr& patch = PatchMgr::Inst();
  patch.ConfirmDownloadPatch();
  post("client_app_enginepatch_none_wifi_ok", patch.GetEventPostData());
  StartCoroutine(patch.ConfirmEngineDownLoad());
  StartCoroutine(sync_engine_patch_progress());
}

reflect::Ref<::engine::StepHandle> CLaunchPatchWnd::SyncEnginePatchProgress() {
  return sync_engine_patch_progress().unstarted();
}

::engine::Step CLaunchPatchWnd::sync_engine_patch_progress() {
  PatchMgr& patch = PatchMgr::Inst();
  // The status is read anew each frame and only Done ends the loop. on_engine_patch_done then
  // reads the result at once, so the result has to be set before the status turns to Done.
  while (patch.get_EngineStatus() != EnumEnginePatchStatus::Done) {
    switch (patch.get_EngineStatus()) {
      case EnumEnginePatchStatus::CheckEngineVersion:
        SetPatchMessage(Text("LAUNCH_PATCH_DOWNLOADING_UPDATE_LIST"));
        // The engine patch owns the bar from 0.7 up: 0.7 during the version check, 0.7 to 0.9 for
        // the download, 0.9 to 1 for unpacking. Half a download shows 0.8, half an unpacking 0.95.
        SetProgress(EnumLaunchModule::PatchStartUp, 0.7f);
        break;
      case EnumEnginePatchStatus::DownloadEngine: {
        const int64_t total = static_cast<int64_t>(patch.get_EngineTotalSize());
        // The total alone picks the unit, so both figures share it and it does not change during a
        // download. A total of exactly kMB is shown in megabytes, one byte less in kilobytes.
        const double unit = total > kMB - 1 ? double(kMB) : double(kKB);
        const std::string text =
            Text(total > kMB - 1 ? "LAUNCH_PATCH_DOWNLOADING_MB" : "LAUNCH_PATCH_DOWNLOADING_KB");
        // A text that compose cannot fill is shown as written; an exception leaving here would end
        // the poller before it reached the result.
        try {
          SetPatchMessage(base::compose(text, one_decimal(double(patch.get_CurEngineDownloadSize()) / unit),
                                        one_decimal(double(total) / unit)));
        } catch (const std::exception&) {
          SetPatchMessage(text);
        }
        SetProgress(EnumLaunchModule::PatchStartUp, 0.7f + 0.2f * patch.get_EngineDownloadProgress());
        break;
      }
      case EnumEnginePatchStatus::UnzipEngine:
        SetPatchMessage(Text("LAUNCH_PATCH_DOWNLOADING_UNZIP"));
        SetProgress(EnumLaunchModule::PatchStartUp, 0.9f + 0.1f * patch.get_EngineUnZipProcess());
        break;
      case EnumEnginePatchStatus::None:
      case EnumEnginePatchStatus::Done:
        break;
    }
    co_await ::engine::NextFrame{};
  }
  on_engine_patch_done();
}

void CLaunchPatchWnd::on_engine_patch_done() {
  PatchMgr& patch = PatchMgr::Inst();
  const auto center = engine::TextAnchor::MiddleCenter;
  switch (patch.get_EngineResult()) {
    case EnumEnginePatchResult::Succeeded:
      SetPatchMessage(Text("LAUNCH_PATCH_UPDATE_SUCCESS"));
      SetProgress(EnumLaunchModule::PatchStartUp, 1);
      if (!IsMiniClientPatched()) SetMiniClientPatched();
      LaunchGame();
      break;
    // Asking is a result here, not a status: the engine patch ends its run to ask, and confirming
    // starts a new step. The content patch asks while its poller is still running.
    case EnumEnginePatchResult::ConfirmDownload: {
      const auto cancel = Action::from([this] {
        post("client_app_enginepatch_none_wifi_exit", PatchMgr::Inst().GetEventPostData());
        Quit();
      });
      ShowMessageBox(ParsePromptMessageNotWifi(static_cast<int64_t>(patch.get_EngineTotalSize())),
                     Action::from([this] { ConfirmEngineDownload(); }), cancel,
                     "MSG_HOTFIX_PATCH_TITLE_UPDATE", center, "", "");
      post("client_app_enginepatch_none_wifi_dailog", patch.GetEventPostData());
      break;
    }
    case EnumEnginePatchResult::FailedDownloadEngineVersion:
      ShowMessageBox(Text("MSG_HOTFIX_PATCH_CHECKUPDATE_FALSE"),
                     Action::from([this] { ReDownLoadEngineVersion(); }), quit_action(), "", center,
                     "MSG_HOTFIX_PATCH_BUTTON_RETRY", "MSG_HOTFIX_PATCH_BUTTON_CANCEL");
      break;
    // A failed unpacking goes back to the download, not just to the unpacking.
    case EnumEnginePatchResult::FailedDownloadEngine:
    case EnumEnginePatchResult::FailedUnzipEngine:
      ShowMessageBox(Text("LAUNCH_PATCH_GET_VERSION_DATA_FAIL"), Action::from([this] { ReDownLoadEngine(); }),
                     quit_action(), "", center, "MSG_HOTFIX_PATCH_BUTTON_RETRY",
                     "MSG_HOTFIX_PATCH_BUTTON_CANCEL");
      break;
    // The game is not launched after an unpacked engine. The box offers no action but quitting, so
    // the player has to start the game again.
    case EnumEnginePatchResult::SuccUnzipEngine:
      ShowMessageBox(Text("LAUNCH_PATCH_DOWNLOADING_REBOOT"), {}, quit_action(), "", center, "", "OK");
      break;
    case EnumEnginePatchResult::NoMoreDiskSpace:
      SetPatchMessage(Text("LAUNCH_NOT_ENOUGH_SPACE"));
      SetProgress(EnumLaunchModule::PatchStartUp, 1);
      post("client_app_enginepatch_nospace");
      show_no_space_box();
      break;
    case EnumEnginePatchResult::None:
      break;
  }
}

}  // namespace VUSK::Engine

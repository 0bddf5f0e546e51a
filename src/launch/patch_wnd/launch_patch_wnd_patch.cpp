// The content patch as the launch window follows it: the polled status turned into a status line
// and a bar, the download confirmation with its prompt or the publisher's notice, and the result box.
#include "base/format.h"
#include "base/text.h"
#include "engine/web/web_request.h"
#include "host/launcher/launcher.h"
#include "host/utilities/extensions.h"
#include "launch/launch_events.h"
#include "launch/patch_mgr.h"
#include "launch/patch_wnd/launch_patch_wnd.h"
#include "platform/native/native_utility.h"

namespace VUSK::Engine {

namespace {

using launch_events::post;
using launch_events::trace;

/// A launch text with its "{0}" and "{1}" filled; a text that is no valid format shows as it is.
std::string fill(const std::string& text, const std::string& first, const std::string& second = {}) {
  try {
    return base::compose(text, first, second);
  } catch (const std::exception&) {
    return text;
  }
}

}  // namespace

// This is also the retry action of the result box, so the bar goes back to 0 and the whole check
// starts over.
void CLaunchPatchWnd::CheckPatch() {
  SetProgress(EnumLaunchModule::PatchStartUp, 0);
  StartCoroutine(check_patch_coroutine());
}

::engine::Step CLaunchPatchWnd::check_patch_coroutine() {
  trace("CheckPatchCoroutine begin");
  post("client_app_checkpatch_step_1");
  Launcher& launcher = Launcher::Inst();
  // A development build has no patch stage: the bar is filled and the game launched directly. The
  // DevelopmentBuild flag set here later makes launch_game_coroutine skip the IP configuration and
  // the server list.
  if (IsDevelopmentBuild()) {
    launcher.SkipCodePath = true;
    launcher.DevelopmentBuild = true;
    SetProgress(EnumLaunchModule::PatchStartUp, 1);
    LaunchGame();
    co_return;
  }
  launcher.DevelopmentBuild = false;
  // As with the engine patch, the poller starts second, so that after a retry it does not take the
  // Done of the previous run for the new result.
  StartCoroutine(PatchMgr::Inst().StartUp(this));
  StartCoroutine(sync_patch_progress());
  trace("CheckPatchCoroutine end");
}

reflect::Ref<::engine::StepHandle> CLaunchPatchWnd::SyncPatchProgress() {
  return sync_patch_progress().unstarted();
}

// Both limits are inclusive: exactly kMB is still given in kilobytes, and exactly 20 * kMB still
// gets the plain megabyte text. Above that the wording changes but the unit does not, so 25 * kMB
// is given as 25 megabytes.
std::string CLaunchPatchWnd::ParsePromptMessageNotWifi(int64_t size) const {
  if (size <= kMB) return fill(Text("LAUNCH_PATCH_NEED_DOWNLOAD_KB"), one_decimal(double(size) / kKB));
  if (size <= 20 * kMB) return fill(Text("LAUNCH_PATCH_NEED_DOWNLOAD_MB"), one_decimal(double(size) / kMB));
  return fill(Text("LAUNCH_NO_WIFI_DOWNLOAD_TIP"), one_decimal(double(size) / kMB));
}

::engine::Step CLaunchPatchWnd::sync_patch_progress() {
  PatchMgr& patch = PatchMgr::Inst();
  while (patch.get_Status() != EnumPatchStatus::Done) {
    switch (patch.get_Status()) {
      case EnumPatchStatus::CheckVersion:
        SetPatchMessage(Text("LAUNCH_PATCH_CHECKING_UPDATE"));
        SetProgress(EnumLaunchModule::PatchStartUp, 0);
        break;
      case EnumPatchStatus::CheckPatchList:
        SetPatchMessage(Text("LAUNCH_PATCH_DOWNLOADING_UPDATE_LIST"));
        SetProgress(EnumLaunchModule::PatchStartUp, 0);
        break;
      case EnumPatchStatus::ConfirmDownloadPatch: {
        // A network value of 1 confirms the download at once; any other value asks the player
        // first.
        if (NativeUtility::GetNetworkInfo() == 1) {
          co_await ::engine::NextFrame{};
          patch.ConfirmDownloadPatch();
          post("client_app_patch_wifi_download", patch.GetEventPostData());
          SetProgress(EnumLaunchModule::PatchStartUp, 0.1f);
        } else {
          const int64_t size = patch.get_NeedDownloadSize();
          // The callback holds its own share of this slot, so it has a valid place to write for as
          // long as it exists, whatever becomes of this step.
          auto notice = std::make_shared<std::optional<std::string>>();
          // Built outside the co_await: a temporary inside its operand is not safe in every compiler.
          const auto keep =
              NoticeCallback::from([notice](std::optional<std::string> text) { *notice = std::move(text); });
          ::engine::Step fetch = download_patch_version_notice(size, keep);
          co_await std::move(fetch);
          // A missing notice and an empty one both fall back to the built-in prompt.
          const bool fromNotice = notice->has_value() && !(*notice)->empty();
          const std::string message = fromNotice ? **notice : ParsePromptMessageNotWifi(size);
          const auto ok = Action::from([] {
            PatchMgr::Inst().ConfirmDownloadPatch();
            post("client_app_patch_none_wifi_ok", PatchMgr::Inst().GetEventPostData());
          });
          const auto cancel = Action::from([this] {
            post("client_app_patch_none_wifi_exit", PatchMgr::Inst().GetEventPostData());
            Quit();
          });
          ShowMessageBox(message, ok, cancel, "MSG_HOTFIX_PATCH_TITLE_UPDATE",
                         fromNotice ? engine::TextAnchor::MiddleLeft : engine::TextAnchor::MiddleCenter, "",
                         "");
          post("client_app_patch_none_wifi_dailog", patch.GetEventPostData());
          SetProgress(EnumLaunchModule::PatchStartUp, 0.1f);
        }
        while (patch.get_Status() == EnumPatchStatus::ConfirmDownloadPatch) co_await ::engine::NextFrame{};
        // The wait above has seen the status leave ConfirmDownloadPatch; without it, every frame
        // would open another box. The new status is handled in the same frame, as continue skips
        // the wait at the end of the loop.
        continue;
      }
      case EnumPatchStatus::DownloadPatch: {
        const int64_t total = patch.get_NeedDownloadSize(), done = patch.get_DownloadedSize();
        const bool small = total < kMB;
        const double unit = small ? kKB : kMB;
        SetPatchMessage(fill(Text(small ? "LAUNCH_PATCH_DOWNLOADING_KB" : "LAUNCH_PATCH_DOWNLOADING_MB"),
                             one_decimal(double(done) / unit), one_decimal(double(total) / unit)));
        // The download takes the bar from 0.1 to 0.6: 3 of 12 megabytes give 0.1 + 0.5 * 0.25 =
        // 0.225. A total of zero or less shows 0.6 and so avoids a division by zero. The engine
        // patch goes on from 0.7.
        SetProgress(EnumLaunchModule::PatchStartUp,
                    total <= 0 ? 0.6f : 0.1f + 0.5f * static_cast<float>(double(done) / double(total)));
        break;
      }
      case EnumPatchStatus::Done:
        break;
    }
    co_await ::engine::NextFrame{};
  }
  on_patch_done();
}

void CLaunchPatchWnd::on_patch_done() {
  // There are two ways on after a failure: retry runs the whole check again, while carryOn gives
  // up on the patch and enters the game with the files at hand. A patch list that fails gets
  // carryOn, a failed download gets retry.
  const auto retry = Action::from([this] { CheckPatch(); });
  const auto carryOn = Action::from([this] { LaunchGameWithLocalFiles(); });
  const auto center = engine::TextAnchor::MiddleCenter;
  switch (PatchMgr::Inst().get_Result()) {
    case EnumPatchResult::Succeeded:
      // The engine patch follows only a successful content patch, and the game is launched from
      // there, not from here.
      CheckEnginePatch();
      break;
    case EnumPatchResult::FailedDownloadRemoteVersion:
      ShowMessageBox(Text("MSG_HOTFIX_PATCH_CHECKUPDATE_FALSE"), retry, quit_action(), "", center,
                     "MSG_HOTFIX_PATCH_BUTTON_RETRY", "MSG_HOTFIX_PATCH_BUTTON_CANCEL");
      break;
    case EnumPatchResult::FailedNeedReinstall:
      ShowMessageBox(Text("LAUNCH_PATCH_NEW_VERSION_AVAILABLE"), Action::from([this] { TryJump2AppStore(); }),
                     quit_action(), "", center, "", "");
      break;
    case EnumPatchResult::FailedDownloadPatchList:
    case EnumPatchResult::FailedParsePatchList:
      ShowMessageBox(Text("LAUNCH_PATCH_GET_VERSION_DATA_FAIL"), carryOn, quit_action(), "", center, "", "");
      break;
    case EnumPatchResult::FailedDownloadPatch:
      ShowMessageBox(Text("MSG_HOTFIX_PATCH_DOWNLOAD_FALSE"), retry, quit_action(), "", center,
                     "MSG_HOTFIX_PATCH_BUTTON_RETRY", "MSG_HOTFIX_PATCH_BUTTON_CANCEL");
      break;
    case EnumPatchResult::FailedUnknown:
      // Unlike carryOn, this goes straight to LaunchGame, without GenPatchedDict and
      // GenerateNewRouteMap.
      ShowMessageBox(Text("LAUNCH_PATCH_UNKNOWN_ERROR"), Action::from([this] { LaunchGame(); }),
                     quit_action(), "", center, "", "");
      break;
    case EnumPatchResult::FailedNewPatch:
    case EnumPatchResult::FailedNeedTransfer:
      break;
  }
}

reflect::Ref<::engine::StepHandle> CLaunchPatchWnd::DownloadPatchVersionNotice(int64_t size,
                                                                               NoticeCallback callback) {
  return download_patch_version_notice(size, std::move(callback)).unstarted();
}

::engine::Step CLaunchPatchWnd::download_patch_version_notice(int64_t size, NoticeCallback callback) {
  // The main address is asked first, then the backup if the main one gave no text or an empty one.
  // The callback runs once, at the end, with the last answer, which may itself be missing or
  // empty.
  auto found = std::make_shared<std::optional<std::string>>();
  const auto keep =
      NoticeCallback::from([found](std::optional<std::string> text) { *found = std::move(text); });
  ::engine::Step primary = download_patch_version_notice_internal(
      PatchMgr::Inst().GetBuildConfig("patch_content_url"), size, keep);
  co_await std::move(primary);
  if (!found->has_value() || (*found)->empty()) {
    *found = std::nullopt;
    ::engine::Step backup = download_patch_version_notice_internal(
        PatchMgr::Inst().GetBuildConfig("backup_patch_content_url"), size, keep);
    co_await std::move(backup);
  }
  if (callback) callback(*found);
}

::engine::Step CLaunchPatchWnd::download_patch_version_notice_internal(std::string format, int64_t size,
                                                                       NoticeCallback callback) {
  // The size is raised to at least 0.1, so that a small patch is not announced as zero: 0.02 * kMB
  // would round to 0.0 and is given as 0.1.
  const double megabytes = std::max(0.1, double(size) / kMB);
  // Without local data the language is EN. It fills the "{0}" of the address, while the "{0}" of
  // the answer takes the size.
  const std::string language = m_LocalData ? m_LocalData->get_Language() : std::string("EN");
  const std::string url = base::replace_all(format, "{0}", language);
  auto request = ::engine::WebRequest::Get(Extensions::MakeTimestampURL(url).value_or(url));
  request->timeout = kRequestTimeout;
  request->SendWebRequest();
  const ::engine::WaitUntil done([request] { return request->isDone(); });
  co_await done;
  std::optional<std::string> notice;
  if (!request->error) {
    // Publisher text: only its "{0}" is filled, so braces elsewhere stay as written.
    notice = request->text();
    if (!notice->empty()) *notice = base::replace_all(*notice, "{0}", one_decimal(megabytes));
  }
  // The text has been copied into notice by now, so the request can be released before the
  // callback runs.
  request->Dispose();
  if (callback) callback(std::move(notice));
}

}  // namespace VUSK::Engine

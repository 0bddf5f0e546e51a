// The content patch run: the published version against the device's, then the steps in order.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>

#include "base/failure.h"
#include "base/file.h"
#include "base/text.h"
#include "engine/assets/bundle_format.h"
#include "engine/scene/component.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "host/analytics/event_post_manager.h"
#include "host/app/app_client.h"
#include "host/logging/d.h"
#include "host/settings/settings.h"
#include "host/timing/time_watcher.h"
#include "host/utilities/extensions.h"
#include "host/utilities/utilities.h"
#include "launch/download/range_download_handler.h"
#include "launch/launch_events.h"
#include "launch/patch/patch_run.h"
#include "launch/patch_mgr.h"
#include "net/http_helper.h"
#include "platform/sdk/overseas/prax_sdk_controller.h"
#include "reflect/builder.h"

namespace VUSK::Engine {

using namespace patch_run;

namespace {

// A list handed to the run: unsafe or repeated names are refused with the list.
std::optional<std::string> fault_of(const ChecksumMap& map) {
  CResourceCheckSumData list;
  for (const auto& [name, record] : map) list.GlobalData.push_back(record);
  return patch_format::list_fault(list);
}

}  // namespace

// ---- The polled state ----

bool PatchMgr::NeedDownLoadResource() const {
  return m_RemoteGameVersion > m_LocalGameVersion ||
         (m_RemoteGameVersion == m_LocalGameVersion && m_LocalPatchVersion < m_RemotePatchVersion);
}

bool PatchMgr::CheckError(EnumPatchResult result) {
  if (!m_Error) return false;
  m_Result = result;
  m_Status = EnumPatchStatus::Done;
  Reset();
  return true;
}

void PatchMgr::Reset() {
  if (m_WWW) m_WWW->Dispose();
  m_WWW = {};
  m_LocalChecksumInfo.clear();
  m_LocalPatchedChecksumInfo.clear();
  m_RemoteChecksumInfo.clear();
  m_RemotePatchedChecksumInfo.clear();
  m_RemoteFinalChecksumInfo.clear();
  m_NeedDownloadPackageSize.clear();
  m_NeedDownloadPackage2FileInfo.clear();
}

// ---- The run ----

reflect::Ref<::engine::StepHandle> PatchMgr::StartUp(::engine::Component* host) {
  return start_up(host).unstarted();
}

::engine::Step PatchMgr::start_up(::engine::Component* host) {
  trace("StartUp begin");
  try {
    co_await run_content_patch(host);
  } catch (const std::exception& failure) {
    // The launch window waits for Done: an unforeseen failure still ends the run.
    D::LogException(failure);
    m_Error = true;
    CheckError(EnumPatchResult::FailedUnknown);
  }
  trace("StartUp end");
}

::engine::Step PatchMgr::run_content_patch(::engine::Component* host) {
  // Versions come from the version files only, never from a stale build configuration.
  if (m_BuildConfig)
    for (const std::string key : {"IsTesting", "EngineVersion", "GameVersion", "PatchVersion"})
      std::erase_if(*m_BuildConfig, [&](const auto& entry) { return entry.first == key; });
  if (get_EngineVersion() < 0) {
    m_Result = EnumPatchResult::Succeeded;
    m_Status = EnumPatchStatus::Done;
    Reset();
    co_return;
  }
  m_Error = false;
  m_Status = EnumPatchStatus::CheckVersion;
  LoadLocalVersion();
  co_await download_remote_version(EnumDownloadRemoteVersionReason::StartUp);
  {
    Body& body = fresh_body();
    body["LocalEngineVersion"] = reflect::Value(m_LocalEngineVersion);
    body["RemoteMinEngineVersion"] = reflect::Value(m_RemoteMinEngineVersion);
    post("client_app_checkpatch_step_2", body);
  }
  if (CheckError(EnumPatchResult::FailedDownloadRemoteVersion)) {
    Body& body = fresh_body();
    body["LocalVersion"] = reflect::Value(m_LocalEngineVersion);
    post("client_app_checkpatch_error_1", body);
    co_return;
  }
  SafePrintAppChanelCN();

  if (m_LocalEngineVersion < m_RemoteMinEngineVersion) {
    Body& body = fresh_body();
    body["LocalVersion"] = reflect::Value(m_LocalEngineVersion);
    body["RemoteVersion"] = reflect::Value(m_RemoteMinEngineVersion);
    post("client_app_checkpatch_error_2", body);
    co_await download_jump_to_appstore_info();
    m_Result = EnumPatchResult::FailedNeedReinstall;
    m_Status = EnumPatchStatus::Done;
    Reset();
    D::LogFormat("quit for LocalEngineVersion:{0} < RemoteMinEngineVersion:{1}",
                 {reflect::Value(m_LocalEngineVersion), reflect::Value(m_RemoteMinEngineVersion)});
    co_return;
  }

  if (!NeedDownLoadResource()) {
    // A device that counts as unpatched keeps nothing of an earlier patch; nothing that a stopped run
    // fetched is wanted any more.
    if (m_LocalGameVersion < m_LocalEngineVersion ||
        (m_LocalGameVersion == m_LocalEngineVersion && m_LocalPatchVersion == 0))
      RemoveDir("patch");
    RemoveDir("patch_staging");
    m_Result = EnumPatchResult::Succeeded;
    m_Status = EnumPatchStatus::Done;
    GenPatchedDict();
    GenerateNewRouteMap();
    Reset();
    D::LogFormat("quit for LocalGameVersion:{0} > RemoteGameVersion:{1}",
                 {reflect::Value(m_LocalGameVersion), reflect::Value(m_RemoteGameVersion)});
    co_return;
  }

  m_Status = EnumPatchStatus::CheckPatchList;
  co_await LoadLocalChecksumFile(host);
  co_await DownloadRemoteChecksumFileCoroutine();
  post("client_app_checkpatch_step_3");
  if (CheckError(EnumPatchResult::FailedDownloadPatchList)) {
    D::Log(reflect::Value("quit for loading local or remote check sum file!"));
    co_return;
  }
  GenPatchList();
  if (CheckError(EnumPatchResult::FailedDownloadPatchList)) {
    D::Log(reflect::Value("quit for gen patch file list!"));
    co_return;
  }

  if (!m_NeedDownloadPackageSize.empty() || m_NeedDownloadCode) {
    m_DownloadConfirmed = false;
    m_Status = EnumPatchStatus::ConfirmDownloadPatch;
    while (!m_DownloadConfirmed) co_await ::engine::NextFrame{};

    m_Status = EnumPatchStatus::DownloadPatch;
    set_StartUpdateTime(::engine::local_now());
    post_update_report(0, GetStartUpdateTime(), 0);
    co_await DownloadPatchCoroutine();
    if (CheckError(EnumPatchResult::FailedDownloadPatch)) {
      D::Log(reflect::Value("quit for failed download patch files!"));
      const uint32_t failed = GetCurrentTimestamp();
      post_update_report(-1, failed, failed - GetStartUpdateTime());
      post("client_app_downloadpatch_fail", GetEventPostData());
      co_return;
    }
    set_EndUpdateTime(::engine::local_now());
    post_update_report(1, GetEndUpdateTime(), GetUpdateUseTime());
  }

  // A list or version that cannot be recorded is no success: the next run finds the files again.
  if (!UpdateVersion()) {
    m_Error = true;
    CheckError(EnumPatchResult::FailedDownloadPatch);
    D::Log(reflect::Value("quit for failed recording the patch version!"));
    co_return;
  }
  GenPatchedDict();
  GenerateNewRouteMap();
  Reset();
  Body& body = fresh_body();
  body["StartupTime"] = reflect::Value(TimeTracker::GetStartupSecondsString());
  post("client_app_checkpatch_finish", body);
  m_Result = EnumPatchResult::Succeeded;
  m_Status = EnumPatchStatus::Done;
}

void PatchMgr::post_update_report(int32_t status, uint32_t time, uint32_t useTime) {
  CAppClient::ReportBody body;
  body["update_status"] = reflect::Value(status);
  body["update_time"] = reflect::Value(int64_t{time});
  body["use_time"] = reflect::Value(int64_t{useTime});
  CAppClient::PostHubSDKQMTR("Update", &body);
}

// ---- Versions ----

std::optional<ChecksumMap> PatchMgr::read_local_patched_list() const {
  try {
    ChecksumMap list = ParseChecksumFile(get_PatchPath() + CHECKSUM_FILENAME);
    if (const auto fault = fault_of(list)) {
      D::LogError(reflect::Value("the local checksum file is refused: " + *fault));
      return std::nullopt;
    }
    return list;
  } catch (const base::Failure& failure) {
    D::LogException(failure);
    return std::nullopt;
  }
}

void PatchMgr::LoadLocalVersion() {
  trace("LoadLocalVersion begin");
  finish_interrupted_landing();
  m_LocalEngineVersion = get_EngineVersion();
  m_LocalGameVersion = m_LocalEngineVersion;
  m_LocalPatchVersion = 0;
  D::LogFormat("Apk Local version:{0}:{1}p{2}",
               {reflect::Value(m_LocalEngineVersion), reflect::Value(m_LocalGameVersion),
                reflect::Value(m_LocalPatchVersion)});
  const std::string path = get_PatchPath() + VERSION_FILENAME;
  if (base::file_exists(path)) {
    const auto lines = ReadFileLines(path);
    if (lines && !lines->empty()) {
      D::LogFormat("{0} content:{1}", {reflect::Value(path), reflect::Value(lines->front())});
      const LocalVersion local = patch_format::parse_local_version(lines->front(), m_LocalEngineVersion);
      const bool holdsPatch = local.patched && (local.game > m_LocalEngineVersion || local.patch > 0);
      // A version without the list of its patch would run shipped content under the patched name.
      if (holdsPatch && !read_local_patched_list()) {
        D::LogError(
            reflect::Value(path + " names a patch whose checksum file is missing or torn: unpatched"));
      } else if (local.patched) {
        m_LocalGameVersion = local.game;
        m_LocalPatchVersion = local.patch;
      }
    }
  }
  D::LogFormat("Patched Local version:{0}:{1}p{2}",
               {reflect::Value(m_LocalEngineVersion), reflect::Value(m_LocalGameVersion),
                reflect::Value(m_LocalPatchVersion)});
  trace("LoadLocalVersion end");
}

reflect::Ref<::engine::StepHandle> PatchMgr::DownloadRemoteVersionCoroutine(
    EnumDownloadRemoteVersionReason reason) {
  return download_remote_version(reason).unstarted();
}

::engine::Step PatchMgr::download_remote_version(EnumDownloadRemoteVersionReason) {
  trace("DownloadRemoteVersionCoroutine begin");
  m_RemoteMinEngineVersion = -1;
  m_RemoteGameVersion = -1;
  const std::string primary = GetRemoteVersionURL(false);
  D::LogFormat("remote version url:{0}", {reflect::Value(primary)});
  {
    Body& body = fresh_body();
    body["url"] = reflect::Value(primary);
    post("client_app_downloadversion_start", body);
  }
  std::string text;
  bool fetched = false;
  for (const bool backup : {false, true}) {
    const std::string url = backup ? GetRemoteVersionURL(true) : primary;
    const std::string stamped = Extensions::MakeTimestampURL(url).value_or(std::string());
    for (int32_t attempt = 0; attempt < 3 && !fetched; ++attempt) {
      std::string error = kRefused;
      int64_t status = 0;
      if (IsContentAddressAllowed(url)) {
        auto request = ::engine::WebRequest::Get(stamped);
        request->timeout = Network::HTTPHelper::DOWNLOAD_FILE_TIMEOUT;
        request->SendWebRequest();
        const ::engine::WaitUntil done([request] { return request->isDone(); });
        co_await done;
        status = request->responseCode();
        fetched = !request->error;
        if (fetched) text = request->text();
        error = request->error.value_or(std::string());
        request->Dispose();
      }
      if (fetched) break;
      Body& body = GetEventPostData();
      body[backup ? "backup_url" : "url"] = reflect::Value(url);
      body["error"] = reflect::Value(error);
      body["responseCode"] = reflect::Value(std::to_string(status));
      post("client_app_downloadversion_fail", body);
    }
    if (fetched) break;
  }
  post(fetched ? "client_app_downloadversion_downloadfinal_ok"
               : "client_app_downloadversion_downloadfinal_fail");
  if (!text.empty()) D::LogFormat("remote version string:{0}", {reflect::Value(text)});
  int32_t engine = 0, game = 0, patch = 0;
  if (ParseVersion(text, engine, game, patch)) {
    m_RemoteMinEngineVersion = engine;
    m_RemoteGameVersion = game;
    m_RemotePatchVersion = patch;
    D::LogFormat("Remote version:{0}:{1}p{2}",
                 {reflect::Value(engine), reflect::Value(game), reflect::Value(patch)});
  } else {
    m_Error = true;
  }
  trace("DownloadRemoteVersionCoroutine end");
}

}  // namespace VUSK::Engine

VUSK_ENUM(VUSK::Engine::EnumPatchStatus) {
  using E = VUSK::Engine::EnumPatchStatus;
  type.value("CheckVersion", E::CheckVersion);
  type.value("CheckPatchList", E::CheckPatchList);
  type.value("ConfirmDownloadPatch", E::ConfirmDownloadPatch);
  type.value("DownloadPatch", E::DownloadPatch);
  type.value("Done", E::Done);
}

VUSK_ENUM(VUSK::Engine::EnumPatchResult) {
  using E = VUSK::Engine::EnumPatchResult;
  type.value("Succeeded", E::Succeeded);
  type.value("FailedDownloadRemoteVersion", E::FailedDownloadRemoteVersion);
  type.value("FailedNeedReinstall", E::FailedNeedReinstall);
  type.value("FailedDownloadPatchList", E::FailedDownloadPatchList);
  type.value("FailedParsePatchList", E::FailedParsePatchList);
  type.value("FailedDownloadPatch", E::FailedDownloadPatch);
  type.value("FailedUnknown", E::FailedUnknown);
  type.value("FailedNewPatch", E::FailedNewPatch);
  type.value("FailedNeedTransfer", E::FailedNeedTransfer);
}

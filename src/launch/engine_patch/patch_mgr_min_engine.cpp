// The in-game re-check of the published versions, which scripts ask for through the version-check
// manager while the game runs.
#include "host/analytics/event_post_manager.h"
#include "host/logging/d.h"
#include "launch/ctrl/version_check_manager.h"
#include "launch/launch_events.h"
#include "launch/patch_mgr.h"
#include "reflect/hotfix.h"

namespace VUSK::Engine {

namespace {

using launch_events::fresh_body;
using launch_events::post;

}  // namespace

// Hands back the work as a handle that has not started, so nothing is downloaded or reported until
// the caller runs it.
reflect::Ref<::engine::StepHandle> PatchMgr::CheckMinEngineVersion(
    reflect::Ref<VersionCheckManager> manager) {
  VUSK_HOTFIX(&PatchMgr::CheckMinEngineVersion, manager);
  return check_min_engine_version(std::move(manager)).unstarted();
}

::engine::Step PatchMgr::check_min_engine_version(reflect::Ref<VersionCheckManager> manager) {
  // A negative engine version skips the download and counts as success; the manager is still told
  // at the end.
  if (get_EngineVersion() < 0) {
    m_Result = EnumPatchResult::Succeeded;
    m_Status = EnumPatchStatus::Done;
    Reset();
  } else {
    m_Error = false;
    m_Status = EnumPatchStatus::CheckVersion;
    co_await download_remote_version(EnumDownloadRemoteVersionReason::CheckMinEngineVersion);
    {
      // The body is shared with other events, so it is filled and posted with no co_await in
      // between.
      auto& body = fresh_body();
      body["LocalEngineVersion"] = reflect::Value(m_LocalEngineVersion);
      body["RemoteMinEngineVersion"] = reflect::Value(m_RemoteMinEngineVersion);
      post("client_app_checkminengineversion_step_1", body);
    }
    // Built before the branches because the log lines that use it come after Reset().
    const std::vector<reflect::Value> four = {
        reflect::Value(m_LocalGameVersion), reflect::Value(m_LocalPatchVersion),
        reflect::Value(m_RemoteGameVersion), reflect::Value(m_RemotePatchVersion)};
    if (CheckError(EnumPatchResult::FailedDownloadRemoteVersion)) {
      auto& body = fresh_body();
      body["LocalVersion"] = reflect::Value(m_LocalEngineVersion);
      post("client_app_checkminengineversion_error_1", body);
      // This branch assigns no m_Result itself; the failure code goes to CheckError as its
      // argument.
      Reset();
    } else if (m_LocalEngineVersion < m_RemoteMinEngineVersion) {
      // The engine test comes before the resource test, so a build failing both gets
      // FailedNeedReinstall. With a remote minimum of 7, local 6 stops here and local 7 goes on.
      auto& body = fresh_body();
      body["LocalVersion"] = reflect::Value(m_LocalEngineVersion);
      body["RemoteVersion"] = reflect::Value(m_RemoteMinEngineVersion);
      post("client_app_checkminengineversion_error_2", body);
      // The manager runs the nested coroutine; without it or its object the wait is skipped and
      // the result stays the same.
      if (manager && manager->object()) {
        const auto info = manager->StartCoroutine(DownloadJump2AppstoreInfoIfNeeded());
        co_await info;
      }
      m_Result = EnumPatchResult::FailedNeedReinstall;
      m_Status = EnumPatchStatus::Done;
      Reset();
      D::LogFormat("quit for LocalEngineVersion:{0} < RemoteMinEngineVersion:{1}",
                   {reflect::Value(m_LocalEngineVersion), reflect::Value(m_RemoteMinEngineVersion)});
    } else if (NeedDownLoadResource()) {
      m_Result = EnumPatchResult::FailedNewPatch;
      m_Status = EnumPatchStatus::Done;
      Reset();
      D::LogFormat(
          "Need update resources localGameVersion: {0} localPatchVersion: {1}, remoteGameVersion: {2}, "
          "remotePatchVersion: {3}",
          four);
    } else {
      D::LogFormat(
          "No Need update resources localGameVersion: {0} localPatchVersion: {1}, remoteGameVersion: {2}, "
          "remotePatchVersion: {3}",
          four);
      m_Result = EnumPatchResult::Succeeded;
      m_Status = EnumPatchStatus::Done;
      Reset();
    }
  }
  // Each branch ends here, after Reset(), so a change to Reset() that touched m_Result would alter
  // what the manager is told.
  if (manager) manager->OnVersionCheckFinish(m_Result);
}

}  // namespace VUSK::Engine

// The in-game re-check of the published minimum engine version, which the version-check manager
// runs for the scripts: the version file again, against the versions of the last content patch run.
#include "host/analytics/event_post_manager.h"
#include "host/logging/d.h"
#include "launch/patch_mgr.h"
#include "platform/sdk/overseas/prax_sdk_controller.h"
#include "reflect/hotfix.h"

namespace VUSK::Engine {

namespace {

void post(const std::string& name, EventPostManager::Body& body) {
  PRAXSDKController::SetSentryTag(name);
  EventPostManager::Inst().RequestWriteClientPlayerEventForHosk(name, body);
}

}  // namespace

reflect::Ref<::engine::StepHandle> PatchMgr::CheckMinEngineVersion(
    reflect::Delegate<void(EnumPatchResult)> finish) {
  VUSK_HOTFIX(&PatchMgr::CheckMinEngineVersion, finish);
  return check_min_engine_version(std::move(finish)).unstarted();
}

::engine::Step PatchMgr::check_min_engine_version(reflect::Delegate<void(EnumPatchResult)> finish) {
  const auto versions = [this] {
    return D::Args{reflect::Value(m_LocalGameVersion), reflect::Value(m_LocalPatchVersion),
                   reflect::Value(m_RemoteGameVersion), reflect::Value(m_RemotePatchVersion)};
  };
  const auto end = [this](EnumPatchResult result) {
    m_Result = result;
    m_Status = EnumPatchStatus::Done;
    Reset();
  };
  if (get_EngineVersion() < 0) {
    end(EnumPatchResult::Succeeded);
  } else {
    m_Error = false;
    m_Status = EnumPatchStatus::CheckVersion;
    co_await download_remote_version(EnumDownloadRemoteVersionReason::CheckMinEngineVersion);
    {
      auto& body = EventPostManager::Inst().GetCacheDict();
      body["LocalEngineVersion"] = reflect::Value(m_LocalEngineVersion);
      body["RemoteMinEngineVersion"] = reflect::Value(m_RemoteMinEngineVersion);
      post("client_app_checkminengineversion_step_1", body);
    }
    if (CheckError(EnumPatchResult::FailedDownloadRemoteVersion)) {
      auto& body = EventPostManager::Inst().GetCacheDict();
      body["LocalVersion"] = reflect::Value(m_LocalEngineVersion);
      post("client_app_checkminengineversion_error_1", body);
      Reset();
    } else if (m_LocalEngineVersion < m_RemoteMinEngineVersion) {
      auto& body = EventPostManager::Inst().GetCacheDict();
      body["LocalVersion"] = reflect::Value(m_LocalEngineVersion);
      body["RemoteVersion"] = reflect::Value(m_RemoteMinEngineVersion);
      post("client_app_checkminengineversion_error_2", body);
      co_await download_jump_to_appstore_info();
      end(EnumPatchResult::FailedNeedReinstall);
      D::LogFormat("quit for LocalEngineVersion:{0} < RemoteMinEngineVersion:{1}",
                   {reflect::Value(m_LocalEngineVersion), reflect::Value(m_RemoteMinEngineVersion)});
    } else if (NeedDownLoadResource()) {
      end(EnumPatchResult::FailedNewPatch);
      D::LogFormat(
          "Need update resources localGameVersion: {0} localPatchVersion: {1}, remoteGameVersion: {2}, "
          "remotePatchVersion: {3}",
          versions());
    } else {
      D::LogFormat(
          "No Need update resources localGameVersion: {0} localPatchVersion: {1}, remoteGameVersion: "
          "{2}, remotePatchVersion: {3}",
          versions());
      end(EnumPatchResult::Succeeded);
    }
  }
  if (finish) finish(m_Result);
}

}  // namespace VUSK::Engine

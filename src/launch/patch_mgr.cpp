#include "launch/patch_mgr.h"

#include <filesystem>

#include "base/text.h"
#include "engine/storage/folders.h"
#include "engine/storage/preferences.h"
#include "host/logging/d.h"
#include "host/timing/client_version.h"
#include "launch/ctrl/version_check_manager.h"
#include "reflect/builder.h"

namespace VUSK::Engine {

PatchMgr& PatchMgr::Inst() {
  static const reflect::Ref<PatchMgr> inst = reflect::make<PatchMgr>();
  return *inst;
}

int32_t PatchMgr::get_DownloadedSize() const {
  int64_t size = m_DownloadedSize;
  if (m_WWW)
    size += static_cast<int64_t>(m_WWW->downloadProgress() * static_cast<float>(m_CurrentDownloadSize));
  return static_cast<int32_t>(std::min<int64_t>(size, m_NeedDownloadTotalSize));
}

float PatchMgr::get_EngineDownloadProgress() const {
  const uint64_t total = get_EngineTotalSize();
  if (total == 0) return 0;
  return static_cast<float>(static_cast<double>(get_CurEngineDownloadSize()) / static_cast<double>(total));
}

float PatchMgr::get_EngineUnZipProcess() const {
  const std::lock_guard hold(processLock);
  return __EngineUnZipProcess;
}

void PatchMgr::set_EngineUnZipProcess(float progress) {
  const std::lock_guard hold(processLock);
  __EngineUnZipProcess = progress;
}

std::string PatchMgr::get_EnginePatchErrorMsg() const {
  const std::lock_guard hold(unzipErrorLock);
  return m_enginePatchErrorMsg;
}

void PatchMgr::set_EnginePatchErrorMsg(std::string message) {
  const std::lock_guard hold(unzipErrorLock);
  m_enginePatchErrorMsg = std::move(message);
}

EnumExtractABBFileStatus PatchMgr::get_ExtractABBFileStatus() const {
  const std::lock_guard hold(_lockObject);
  return _extractABBFileStatus;
}

void PatchMgr::set_ExtractABBFileStatus(EnumExtractABBFileStatus status) {
  const std::lock_guard hold(_lockObject);
  _extractABBFileStatus = status;
}

EnumExtractABBFileResult PatchMgr::get_ExtractABBFileResult() const {
  const std::lock_guard hold(_lockObject);
  return _extractABBFileResult;
}

void PatchMgr::set_ExtractABBFileResult(EnumExtractABBFileResult result) {
  const std::lock_guard hold(_lockObject);
  _extractABBFileResult = result;
}

EnumFilePatchStatus PatchMgr::GetFilePatchStatus(const std::string& path) const {
  const auto found = m_PatchedDict.find(path);
  return found == m_PatchedDict.end() ? EnumFilePatchStatus::NotPatched : found->second;
}

std::string PatchMgr::get_PatchPath() const { return ::engine::Folders::current().persistent() + "/patch/"; }

std::string PatchMgr::get_PatchStagingPath() const {
  return ::engine::Folders::current().persistent() + "/patch_staging/";
}

std::string PatchMgr::get_GameVersion() const {
  if (CClientVersion::VersionInfo() == "Development Build") return "Development Build";
  return std::to_string(m_LocalGameVersion) + "p" + std::to_string(m_LocalPatchVersion);
}

reflect::Ref<::engine::StepHandle> PatchMgr::LoadLocalData(reflect::Delegate<void()> callback) {
  return load_local_data(std::move(callback)).unstarted();
}

reflect::Ref<::engine::StepHandle> PatchMgr::AsyncLocalConfig(
    reflect::Delegate<void(reflect::Ref<LocalData>)> callback) {
  return async_local_config(std::move(callback)).unstarted();
}

::engine::Step PatchMgr::load_local_data(reflect::Delegate<void()> callback) {
  auto fresh = reflect::make<LocalData>();
  auto& preferences = ::engine::Preferences::current();
  if (!preferences.has_key(LocalData::kKey)) {
    // Built outside the co_await: a temporary inside its operand is not safe in every compiler.
    auto keep = reflect::Delegate<void(reflect::Ref<LocalData>)>::from(
        [this, callback](reflect::Ref<LocalData> data) {
          m_LocalData = std::move(data);
          if (callback) callback();
        });
    ::engine::Step config = async_local_config(std::move(keep));
    co_await std::move(config);
    co_return;
  }
  // A damaged or foreign text gives way to the defaults without a word; the next save replaces it.
  reflect::Ref<LocalData> stored = LocalData::FromJson(preferences.get_string(LocalData::kKey));
  m_LocalData = stored ? stored : fresh;
  if (callback) callback();
}

::engine::Step PatchMgr::async_local_config(reflect::Delegate<void(reflect::Ref<LocalData>)> callback) {
  auto fresh = reflect::make<LocalData>();
  if (callback) callback(fresh);
  co_await ::engine::NextFrame{};
}

}  // namespace VUSK::Engine

using VUSK::Engine::PatchMgr;

VUSK_ENUM(VUSK::Engine::EnumFilePatchStatus) {
  type.value("NotPatched", VUSK::Engine::EnumFilePatchStatus::NotPatched);
  type.value("Patched", VUSK::Engine::EnumFilePatchStatus::Patched);
  type.value("Deleted", VUSK::Engine::EnumFilePatchStatus::Deleted);
}

VUSK_CLASS(PatchMgr, reflect::Object) {
  type.static_property(
      "Inst", +[] { return reflect::Ref<PatchMgr>(&PatchMgr::Inst()); });
  type.method("GetLocalData", &Self::GetLocalData);
  type.method("LoadLocalData", &Self::LoadLocalData);
  type.method("AsyncLocalConfig", &Self::AsyncLocalConfig);
  type.method("GetFilePatchStatus", &Self::GetFilePatchStatus);
  type.method("LoadLocalIPConfig", &Self::LoadLocalIPConfig);
  type.method("GetLocalIPConfigData", &Self::GetLocalIPConfigData);
  type.method("GetLanguage_String", &Self::GetLanguage_String);
  type.property("Language", &Self::get_Language, &Self::set_Language);
  type.method("GetPublicNoticeURL", &Self::GetPublicNoticeURL);
  type.property("PatchPath", &Self::get_PatchPath);
  type.property("GameVersion", &Self::get_GameVersion);
  type.property("MediaPath", &Self::get_MediaPath);
  type.method("CleanEnginePatch", &Self::CleanEnginePatch);
  type.property("EnginePatchPath", &Self::get_EnginePatchPath);
  type.method("StartProccessEnginePatch", &Self::StartProccessEnginePatch);
  type.method("CheckEngineEnd", &Self::CheckEngineEnd);
  type.method("DownloadRemoteEngineVersionCoroutine", &Self::DownloadRemoteEngineVersionCoroutine);
  type.method("DownloadEnginePatch", &Self::DownloadEnginePatch);
  type.method("ConfirmEngineDownLoad", &Self::ConfirmEngineDownLoad);
  type.method("GetEnginePatchURL", &Self::GetEnginePatchURL);
  type.method("CheckMinEngineVersion", &Self::CheckMinEngineVersion);
  type.property("EngineStatus", &Self::get_EngineStatus, &Self::set_EngineStatus);
  type.property("EngineResult", &Self::get_EngineResult, &Self::set_EngineResult);
  type.property("EngineTotalSize", &Self::get_EngineTotalSize);
  type.property("CurEngineDownloadSize", &Self::get_CurEngineDownloadSize);
  type.property("EngineDownloadProgress", &Self::get_EngineDownloadProgress);
  type.property("EngineUnZipProcess", &Self::get_EngineUnZipProcess, &Self::set_EngineUnZipProcess);
  type.property("EnginePatchErrorMsg", &Self::get_EnginePatchErrorMsg, &Self::set_EnginePatchErrorMsg);
  type.field("m_EnginPatchVersion", &Self::m_EnginPatchVersion);
  type.method("GetStartUpdateTime", &Self::GetStartUpdateTime);
  type.method("GetUpdateState", &Self::GetUpdateState);
  type.method("GetEndUpdateTime", &Self::GetEndUpdateTime);
  type.method("GetUpdateUseTime", &Self::GetUpdateUseTime);
  type.method("LoadBuildConfig", &Self::LoadBuildConfig);
  type.method("GetBuildConfig", &Self::GetBuildConfig);
  type.method("GetBuildConfigWithDefaultValue", &Self::GetBuildConfigWithDefaultValue);
  type.method("_GetPublicNoticeURL", &Self::_GetPublicNoticeURL);
  type.method("SafePrintAppChanelCN", &Self::SafePrintAppChanelCN);
  type.method("ConvertToTimestamp", &Self::ConvertToTimestamp);
  type.method("GetCurrentTimestamp", &Self::GetCurrentTimestamp);
  type.field("StartGameTime", &Self::StartGameTime);
  type.field("StartActivateTime", &Self::StartActivateTime);
  type.property("StartUpdateTime", &Self::get_StartUpdateTime, &Self::set_StartUpdateTime);
  type.property("EndUpdateTime", &Self::get_EndUpdateTime, &Self::set_EndUpdateTime);
  type.property("IsUpdateSucceeded", &Self::IsUpdateSucceeded);
  type.method("DownloadJump2AppstoreInfoIfNeeded", &Self::DownloadJump2AppstoreInfoIfNeeded);
  type.property("JumpToAppstoreInfo", &Self::get_JumpToAppstoreInfo, &Self::set_JumpToAppstoreInfo);
  type.method("ParseAndroidApkUrlCN", &Self::ParseAndroidApkUrlCN);
  type.method("GetJumpAppstoreExtraInfo", &Self::GetJumpAppstoreExtraInfo);
  type.method("TryJump2AppStore", &Self::TryJump2AppStore);
  type.property("SyncLoadPath", &Self::get_SyncLoadPath);
  type.method("NeedCopySyncLoadResource", &Self::NeedCopySyncLoadResource);
  type.method("CopySyncLoadResource_New", &Self::CopySyncLoadResource_New);
  type.method("NeedExtractABBResources", &Self::NeedExtractABBResources);
  type.method("ExtractABBResources", &Self::ExtractABBResources);
  type.field("CopySyncLoadFileStatus", &Self::CopySyncLoadFileStatus);
  type.field("CopySyncLoadFileResult", &Self::CopySyncLoadFileResult);
  type.field("CopySyncLoadFileProgress", &Self::CopySyncLoadFileProgress);
  type.property("ExtractABBFileStatus", &Self::get_ExtractABBFileStatus, &Self::set_ExtractABBFileStatus);
  type.property("ExtractABBFileResult", &Self::get_ExtractABBFileResult, &Self::set_ExtractABBFileResult);
  type.field("ExtractaABBFileProgress", &Self::ExtractaABBFileProgress);
  type.property("Status", &Self::get_Status);
  type.property("Result", &Self::get_Result);
  type.property("NeedDownloadSize", &Self::get_NeedDownloadSize);
  type.property("DownloadedSize", &Self::get_DownloadedSize);
  type.method("NeedDownLoadResource", &Self::NeedDownLoadResource);
  type.property("GameCachePath", &Self::get_GameCachePath);
  type.method("RemoveGameCacheIfNeeded", &Self::RemoveGameCacheIfNeeded);
}

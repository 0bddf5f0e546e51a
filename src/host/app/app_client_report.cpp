// Data reports of the application object, and its script registration.
#include <nlohmann/json.hpp>

#include "engine/web/web_request.h"
#include "host/app/app_client.h"
#include "host/logging/d.h"
#include "host/preferences/local_data.h"
#include "host/settings/settings.h"
#include "platform/sdk/hub_sdk_manager.h"
#include "reflect/builder.h"
#include "ui/facade/ui_manager.h"

namespace VUSK::Engine {

void CAppClient::PostHubSDKQMTR(const std::string& type, const ReportBody* body) {
  HubSdkManager::QMTR(type, body);
}

void CAppClient::SentQMTRLogInfo(const std::string& type, const std::string& json) {
  if (!UI::UIManager::instance.alive()) return;
  UI::UIManager::instance->StartCoroutine(PostQMTR(type, json));
}

engine::Step CAppClient::PostQMTR(std::string type, std::string json) {
  reflect::Ref<engine::WebRequest> request;
  try {
    request = engine::WebRequest::Post(Settings::current().get_string("qmtr.collect_url"),
                                       base::Bytes(json.begin(), json.end()), "application/json");
    request->SetRequestHeader("source", "jkeavms_k3");
    request->SetRequestHeader("project", "po95");
    request->SetRequestHeader("method", "POST");
    request->SetRequestHeader("type", type);
  } catch (const std::exception& failure) {
    D::LogException(failure);  // no endpoint configured: the report is dropped like any failed one
    co_return;
  }
  // Failures are ignored: a lost report is not retried.
  request->SendWebRequest();
  const engine::WaitUntil done = request->wait();
  co_await done;
  request->Dispose();
}

}  // namespace VUSK::Engine

VUSK_ENUM(VUSK::Engine::NetworkReachability) {
  type.value("NotReachable", VUSK::Engine::NetworkReachability::NotReachable);
  type.value("ViaCarrierData", VUSK::Engine::NetworkReachability::ViaCarrierData);
  type.value("ViaLocalArea", VUSK::Engine::NetworkReachability::ViaLocalArea);
}

VUSK_CLASS(VUSK::Engine::CAppClient, reflect::Object) {
  type.method("Init", &Self::Init);
  type.method("Update", &Self::Update);
  type.method("GetLocalData", &Self::GetLocalData);
  type.field("m_LocalData", &Self::m_LocalData);
  type.static_property("Inst", &Self::get_Inst);
  type.static_property("IsRunning", &Self::get_IsRunning, &Self::set_IsRunning);
  type.static_field("DeltaTime", &Self::DeltaTime);
  type.static_field("CurrentLevelName", &Self::CurrentLevelName);
  type.static_field("GasConn", &Self::GasConn);
  type.static_field("m_LastAvailableNetworkType", &Self::m_LastAvailableNetworkType);
  type.static_field("m_FirstInstallTime", &Self::m_FirstInstallTime);
  type.static_field("m_FirstActiveTime", &Self::m_FirstActiveTime);
  type.static_field("m_AppLaunchTime", &Self::m_AppLaunchTime);
  type.static_field("m_IsSendQmtrInstallLog", &Self::m_IsSendQmtrInstallLog);
  type.static_field("m_IsSendQmtrActiveLog", &Self::m_IsSendQmtrActiveLog);
  type.static_field("m_LastSyncServerTime", &Self::m_LastSyncServerTime);
  type.static_field("m_LastSyncClientTime", &Self::m_LastSyncClientTime);
  type.static_field("m_LastReturnedServerTime", &Self::m_LastReturnedServerTime);
  type.static_field("LastUnFocusTime", &Self::LastUnFocusTime);
  type.static_field("UnFocusTotalTime", &Self::UnFocusTotalTime);
  type.static_field("_localUUIDCache", &Self::_localUUIDCache);
  type.method("GetClientUTCTimeMillisecond", &Self::GetClientUTCTimeMillisecond);
  type.static_property("ServerTime", &Self::get_ServerTime, &Self::set_ServerTime);
  type.method("ResetLastReturnedServerTime", &Self::ResetLastReturnedServerTime);
  type.method("GetLastSyncServerTime", &Self::GetLastSyncServerTime);
  type.static_property("EngineTime", &Self::get_EngineTime);
  type.method("ConvertToTimestamp", &Self::ConvertToTimestamp);
  type.method("LoadUTCToLocalTimeStamp", &Self::LoadUTCToLocalTimeStamp);
  type.method("GetNetworkState", &Self::GetNetworkState);
  type.method("GetLastNetworkState", &Self::GetLastNetworkState);
  type.method("SetLastReachability", &Self::SetLastReachability);
  type.method("NetworkNotReachable", &Self::NetworkNotReachable);
  type.method("SetupStartupPlayerPrefs", &Self::SetupStartupPlayerPrefs);
  type.method("GetPlayerPrefsBool", &Self::GetPlayerPrefsBool);
  type.method("SetPlayerPrefsBool", &Self::SetPlayerPrefsBool);
  type.method("IsNewLocalUUIDDevice", &Self::IsNewLocalUUIDDevice);
  type.method("LoadUUIDFromLocal", &Self::LoadUUIDFromLocal);
  type.method("GenerateUUIDIfNotExist", &Self::GenerateUUIDIfNotExist);
  type.method("ClearLocalUUID", &Self::ClearLocalUUID);
  type.method("LoadUUIDFromExternal", &Self::LoadUUIDFromExternal);
  type.method("SaveUUIDToExternal", &Self::SaveUUIDToExternal);
  type.method("SaveAppOpenRecord", &Self::SaveAppOpenRecord);
  type.method("LoadAppOpenRecord", &Self::LoadAppOpenRecord);
  type.method("SaveQZTokenToLocal", &Self::SaveQZTokenToLocal);
  type.method("LoadQZTokenFromLocal", &Self::LoadQZTokenFromLocal);
  type.method("SaveFBTokenToLocal", &Self::SaveFBTokenToLocal);
  type.method("LoadFBTokenFromLocal", &Self::LoadFBTokenFromLocal);
  type.method("SaveLastLoginChannelToLocal", &Self::SaveLastLoginChannelToLocal);
  type.method("LoadLastLoginChannelFromLocal", &Self::LoadLastLoginChannelFromLocal);
  type.method("SaveLastQZAccountNameToLocal", &Self::SaveLastQZAccountNameToLocal);
  type.method("LoadLastQZAccountNameFromLocal", &Self::LoadLastQZAccountNameFromLocal);
  type.method("SaveLastQZAccountPwdToLocal", &Self::SaveLastQZAccountPwdToLocal);
  type.method("LoadLastQZAccountPwdFromLocal", &Self::LoadLastQZAccountPwdFromLocal);
  type.method("SaveBirthdayToLocal", &Self::SaveBirthdayToLocal);
  type.method("LoadBirthdayFromLocal", &Self::LoadBirthdayFromLocal);
  type.method("GetAbosolutePath", &Self::GetAbosolutePath);
  type.method("CopyTextToClipboard", &Self::CopyTextToClipboard);
  type.method("RefreshPicture", &Self::RefreshPicture);
  type.method("LoadStartActivateTime", &Self::LoadStartActivateTime);
  type.method("LoadLaunchTime", &Self::LoadLaunchTime);
  type.method("LoadFirstInstallTime", &Self::LoadFirstInstallTime);
  type.method("LoadIsSendQmtrInstallLog", &Self::LoadIsSendQmtrInstallLog);
  type.method("LoadIsSendQmtrActiveLog", &Self::LoadIsSendQmtrActiveLog);
  type.method("LoadStartUpdateTime", &Self::LoadStartUpdateTime);
  type.method("LoadUpdateState", &Self::LoadUpdateState);
  type.method("LoadEndUpdateTime", &Self::LoadEndUpdateTime);
  type.method("LoadUpdateUseTime", &Self::LoadUpdateUseTime);
  type.method("SentQMTRLogInfo", &Self::SentQMTRLogInfo);
  type.method("UpdateAppLocalData", &Self::UpdateAppLocalData);
}

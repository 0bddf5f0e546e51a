#include "platform/native/iphone_utility.h"

#include "host/utilities/utilities.h"
#include "reflect/builder.h"

std::string IphoneUtility::ConvertIPAddress_IOS(const std::string& ipv4, const std::string&) { return ipv4; }

void IphoneUtility::LoadUUIDFromExternal(reflect::Delegate<void(bool, std::string)> callback) {
  if (callback) callback(false, Utilities::GetAppTimeUUID());
}

void IphoneUtility::SaveUUIDToExternal(const std::string&, reflect::Delegate<void(bool)> callback) {
  if (callback) callback(true);
}

VUSK_CLASS(IphoneUtility, void) {
  type.method("GetNetworkInfo", &Self::GetNetworkInfo);
  type.method("GetBatteryLevel", &Self::GetBatteryLevel);
  type.method("GetFreeDiskSpace", &Self::GetFreeDiskSpace);
  type.method("GetCarrierName", &Self::GetCarrierName);
  type.method("GetAdvertisingID", &Self::GetAdvertisingID);
  type.method("GetPushToken", &Self::GetPushToken);
  type.method("GetAbosolutePath", &Self::GetAbosolutePath);
  type.method("SaveUUIDToLocal", &Self::SaveUUIDToLocal);
  type.method("LoadUUIDFromLocal", &Self::LoadUUIDFromLocal);
  type.method("SaveQZTokenToLocal", &Self::SaveQZTokenToLocal);
  type.method("LoadQZTokenFromLocal", &Self::LoadQZTokenFromLocal);
  type.method("SaveFBTokenToLocal", &Self::SaveFBTokenToLocal);
  type.method("LoadFBTokenFromLocal", &Self::LoadFBTokenFromLocal);
  type.method("CopyTextToClipboard", &Self::CopyTextToClipboard);
  type.method("IsAppStoreODR", &Self::IsAppStoreODR);
  type.method("ConvertIPAddress_IOS", &Self::ConvertIPAddress_IOS);
  type.method("LoadUUIDFromExternal", &Self::LoadUUIDFromExternal);
  type.method("SaveUUIDToExternal", &Self::SaveUUIDToExternal);
}

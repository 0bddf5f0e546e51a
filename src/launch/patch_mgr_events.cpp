// The launch body sent with the launch and patch events.
#include "host/analytics/event_post_manager.h"
#include "host/app/app_client.h"
#include "host/logging/d.h"
#include "host/utilities/utilities.h"
#include "launch/patch_mgr.h"
#include "platform/native/native_utility.h"
#include "platform/sdk/cv_order_info.h"
#include "platform/sdk/sdk_v3d.h"

namespace VUSK::Engine {

// Fills the shared analytics dictionary with the device, time, network, channel and version
// values, and separately reads the SDK's channel name with "Unknown" standing in when that call
// throws.
std::string PatchMgr::SafeGetClientChannelCN() {
  try {
    return CvHubSdk::Vello3d::SdkV3d::getAppChannel();
  } catch (const std::exception& failure) {
    D::LogException(failure);
    return "Unknown";
  }
}

std::map<std::string, reflect::Value>& PatchMgr::GetEventPostData() {
  const std::string deviceId = CAppClient::LoadUUIDFromLocal();
  const uint64_t utc0Time = Utilities::GetClientUTCTimeSecond();
  // Only the value 1 counts as wifi; any other answer, including no connection, is reported as
  // "none_wifi".
  const std::string network = NativeUtility::GetNetworkInfo() == 1 ? "wifi" : "none_wifi";
  const std::string channel = GetClientChannel();
  const std::string version = get_GameVersion();
  D::LogFormat("!!! deviceId: {0}, utc0Time: {1}, network: {2}, clientChannel: {3}, clientVersion: {4}",
               {reflect::Value(deviceId), reflect::Value(utc0Time), reflect::Value(network),
                reflect::Value(channel), reflect::Value(version)});
  // This is a reference to the cache itself: the five keys are overwritten, while entries left by
  // earlier events stay in it.
  auto& body = EventPostManager::Inst().GetCacheDict();
  body["deviceId"] = reflect::Value(deviceId);
  body["utc0Time"] = reflect::Value(utc0Time);
  body["network"] = reflect::Value(network);
  body["clientChannel"] = reflect::Value(channel);
  body["clientVersion"] = reflect::Value(version);
  // The caller receives the shared dictionary, not a copy, so keys it adds remain for later users
  // until someone clears them.
  return body;
}

}  // namespace VUSK::Engine

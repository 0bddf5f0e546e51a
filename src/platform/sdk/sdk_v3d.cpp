#include "platform/sdk/sdk_v3d.h"

#include <nlohmann/json.hpp>

#include "base/json.h"
#include "base/secret_mask.h"
#include "engine/log/log.h"
#include "host/logging/debugger.h"
#include "platform/sdk/cv_order_info.h"
#include "platform/sdk/sdk_records.h"
#include "reflect/builder.h"

namespace CvHubSdk::Vello3d {

namespace {

void log(std::string text) { engine::Log::write(engine::LogType::Log, std::move(text)); }

device::Gateway& gateway() { return device::Gateway::current(); }

}  // namespace

void SdkV3d::callSdkApi(const std::string& api, const device::Arguments& args) {
  log("callSdkApi Vello3D " + api + " calling...");
  gateway().call(kSdkClass, api, args, true);
}

std::string SdkV3d::callSdkApiReturnString(const std::string& api, const device::Arguments& args) {
  log("callSdkApiReturnString Vello3D " + api + " calling...");
  return gateway().call_as<std::string>(kSdkClass, api, args, true);
}

int32_t SdkV3d::callSdkApiReturnInt(const std::string& api, const device::Arguments& args) {
  log("callSdkApiReturnInt Vello3D " + api + " calling...");
  return gateway().call_as<int32_t>(kSdkClass, api, args, true);
}

bool SdkV3d::callSdkApiReturnBool(const std::string& api, const device::Arguments& args) {
  log("callSdkApiReturnBool Vello3D " + api + " calling...");
  return gateway().call_as<bool>(kSdkClass, api, args, true);
}

void SdkV3d::callRawSdkApi(const std::string& className, const std::string& api,
                           const device::Arguments& args) {
  log("Vello3D callRawSdkApi " + className + " " + api + " calling...");
  gateway().call(className, api, args, false);
}

std::string SdkV3d::callAndroidPluginApiReturnString(const std::string& api, const device::Arguments&) {
  Debugger::LogOutput(reflect::Value("callAndroidPluginApiReturnString Vello3D " + api + " calling..."));
  return gateway().call_as<std::string>(kPluginClass, api, {}, false);
}

void SdkV3d::callWithRecord(const std::string& api, const std::string& json) {
  log(base::mask_secrets(json));
  callRawSdkApi(kSdkClass, api, {json});
}

void SdkV3d::cvCheckOrder(const reflect::Ref<CvOrderInfo>& order) {
  callWithRecord("cvCheckOrder", base::dump_json(order->ToJsonData()));
}

void SdkV3d::cvConsume(const reflect::Ref<CvOrderInfo>& order) {
  callWithRecord("cvConsume", base::dump_json(order->ToJsonData()));
}

void SdkV3d::cvQueryRank(const reflect::Ref<QueryRankInfo>& queryRank) {
  callWithRecord("cvQueryRank", base::dump_json(queryRank->ToJsonData()));
}

void SdkV3d::regProduct(const std::string& pId, const std::string& pName, float pPrice, int32_t eRatio) {
  CvOrderInfo::regProduct(pId, pName, pPrice, eRatio);
}

void SdkV3d::regProduct(const std::string& pId, const std::string& pName, float pPrice, int32_t eRatio,
                        const reflect::Ref<reflect::Table>& sdkPids) {
  CvOrderInfo::regProduct(pId, pName, pPrice, eRatio, CvOrderInfo::text_map(sdkPids));
}

}  // namespace CvHubSdk::Vello3d

VUSK_CLASS(CvHubSdk::Vello3d::SdkV3d, engine::Component) {
#define VUSK_SDK_REGISTER(name) type.method(#name, &Self::name);
  VUSK_SDK_VOID_CALLS(VUSK_SDK_REGISTER)
  VUSK_SDK_TEXT_CALLS(VUSK_SDK_REGISTER)
  VUSK_SDK_INT_CALLS(VUSK_SDK_REGISTER)
  VUSK_SDK_BOOL_CALLS(VUSK_SDK_REGISTER)
#undef VUSK_SDK_REGISTER
  type.method("setDebugMode", &Self::setDebugMode);
  type.method("setPropStr", &Self::setPropStr);
  type.method("setPropInt", &Self::setPropInt);
  type.method("cvSetFloatBtnVisible", &Self::cvSetFloatBtnVisible);
  type.method("setUserInfo", &Self::setUserInfo);
  type.method("cvAntiAddiction", &Self::cvAntiAddiction);
  type.method("cvApplyFriend", &Self::cvApplyFriend);
  type.method("cvUpdateRank", &Self::cvUpdateRank);
  type.method("cvShowWeb", &Self::cvShowWeb);
  type.method("cvCollectEvent", &Self::cvCollectEvent);
  type.method("cvExtendFunc", &Self::cvExtendFunc);
  type.method("cvGetNotice", &Self::cvGetNotice);
  type.method("cvvGenericFunctionCall", &Self::cvvGenericFunctionCall);
  type.method("cvSetUserIdentifier", &Self::cvSetUserIdentifier);
  type.method("cvPresentQRCodeScanner", static_cast<void (*)()>(&Self::cvPresentQRCodeScanner));
  type.method("cvPresentQRCodeScanner",
              static_cast<void (*)(const std::string&, int32_t)>(&Self::cvPresentQRCodeScanner));
  type.method("cvCallbackFail", &Self::cvCallbackFail);
  type.method("cvCallbackSuccess", &Self::cvCallbackSuccess);
  type.method("cvUpdateEvent", &Self::cvUpdateEvent);
  type.method("cvUpdateAchievement", &Self::cvUpdateAchievement);
  type.method("cvDisplayLeaderboard", &Self::cvDisplayLeaderboard);
  type.method("cvOpenWebView", &Self::cvOpenWebView);
  type.method("cvShowCompactView", &Self::cvShowCompactView);
  type.method("cvTrackCustomEvent", &Self::cvTrackCustomEvent);
  type.method("cvSendProfile", &Self::cvSendProfile);
  type.method("cvVerifyMobile", &Self::cvVerifyMobile);
  type.method("cvUpdateApi", &Self::cvUpdateApi);
  type.method("cvScannerQRCode", &Self::cvScannerQRCode);
  type.method(
      "cvCreateQRCode",
      static_cast<void (*)(const std::string&, int32_t, int32_t, const std::string&)>(&Self::cvCreateQRCode));
  type.method(
      "cvCreateQRCode",
      static_cast<void (*)(const std::string&, int32_t, int32_t, const std::string&, const std::string&)>(
          &Self::cvCreateQRCode));
  type.method("cvShowBoard", &Self::cvShowBoard);
  type.method("getPropStr", &Self::getPropStr);
  type.method("getSDKVersion", &Self::getSDKVersion);
  type.method("getUserInfo", &Self::getUserInfo);
  type.method("getFFChannelByPid", &Self::getFFChannelByPid);
  type.method("getPropInt", &Self::getPropInt);
  type.method("hasFeature", &Self::hasFeature);
  type.method("cvHasPlatform", &Self::cvHasPlatform);
  type.method("isBinded", &Self::isBinded);
  type.method("init", &Self::init);
  type.method("getMobileIMEI", &Self::getMobileIMEI);
  type.method("setCallbackModule", &Self::setCallbackModule);
  type.method("cvCheckOrder", &Self::cvCheckOrder);
  type.method("cvConsume", &Self::cvConsume);
  type.method("cvQueryRank", &Self::cvQueryRank);
  type.method("cvShare", &Self::cvShare);
  type.method("cvQMTR", &Self::cvQMTR);
  type.method("regProduct", static_cast<void (*)(const std::string&, const std::string&, float, int32_t)>(
                                &Self::regProduct));
  type.method("regProduct", static_cast<void (*)(const std::string&, const std::string&, float, int32_t,
                                                 const reflect::Ref<reflect::Table>&)>(&Self::regProduct));
  type.method("getCheckedOrders", &Self::getCheckedOrders);
  type.method("removeCheckedOrders", &Self::removeCheckedOrders);
  type.method("setSdk", &Self::setSdk);
  type.method("setJFZekraWithKey", &Self::setJFZekraWithKey);
}

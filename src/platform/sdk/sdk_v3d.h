#pragma once
// The publisher SDK's one door. Every operation is a single call into the SDK's device classes, by
// the operation's own name, and returns only what that call returns at once; later answers arrive
// as messages to the scene object registered with setCallbackModule. A failure of the device side
// reaches the caller unchanged. Nothing is cached: each call looks the class up again.
#include <cstdint>
#include <string>
#include <vector>

#include "device/gateway.h"
#include "engine/scene/component.h"
#include "reflect/table.h"

namespace CvHubSdk::Vello3d {

class CvOrderInfo;
class QueryRankInfo;

// clang-format off
/// The parameterless instance operations without a result, one entry each.
#define VUSK_SDK_VOID_CALLS(X)                                                                      \
  X(cvLogin) X(cvLogout) X(exit) X(cvOpenManager) X(cvOpenPauseView) X(cvOpenExitView)              \
  X(resetCommonProp) X(cvUpLoadUserInfo) X(cvDoSdkRealNameRegister) X(cvGuestBind)                  \
  X(cvQueryFriendList) X(cvQueryAvailablesInvitees) X(cvQueryMyAccount) X(cvGameLoginSuccess)       \
  X(cvShowDaren) X(cvIsDarenUpdated) X(handleOnPause) X(handleOnResume) X(cvGetAnnouncementInfo)    \
  X(cvVQStartService) X(cvVQStopService) X(cvShowFAQs) X(cvShowConversation) X(cvOpenNearby)        \
  X(cvDisplayAchievement) X(cvSwitchAccount) X(cvMoreGame) X(cvFlushCustomEvents)                   \
  X(cvQueryFriendListInGame) X(cvCloseFlash) X(cvPrePay) X(cvVerifyOrder) X(cvOpenEchoes)
/// The parameterless instance operations with a text, integer or truth result.
#define VUSK_SDK_TEXT_CALLS(X)                                                                      \
  X(getChannel) X(getPlatform) X(getAppChannel) X(getUdid) X(getFFChannel) X(getChannelByImsi)      \
  X(getChannelByImsiEx) X(getAuthTypeName) X(getCCTypeByImsi) X(cvGetChannelID)
#define VUSK_SDK_INT_CALLS(X) X(getAuthType) X(getVQWindowState) X(getVQPerformance)
#define VUSK_SDK_BOOL_CALLS(X) X(hasLogin) X(cvHasNotification) X(isVQRecording) X(isVQRecordMic)
// clang-format on

class SdkV3d : public engine::Component {
 public:
  static constexpr const char* kSdkClass = "com.corvane.cvhubsdk.base.SdkV3d";
  static constexpr const char* kOrderInfoClass = "com.corvane.cvhubsdk.base.OrderInfo";
  static constexpr const char* kPluginClass = "com.corvane.cvhubsdk.hubsdk4VelloPlugin.AndroidPlugin";

#define VUSK_SDK_DECLARE_VOID(name) \
  static void name() { callSdkApi(#name, {}); }
#define VUSK_SDK_DECLARE_TEXT(name) \
  static std::string name() { return callSdkApiReturnString(#name, {}); }
#define VUSK_SDK_DECLARE_INT(name) \
  static int32_t name() { return callSdkApiReturnInt(#name, {}); }
#define VUSK_SDK_DECLARE_BOOL(name) \
  static bool name() { return callSdkApiReturnBool(#name, {}); }
  VUSK_SDK_VOID_CALLS(VUSK_SDK_DECLARE_VOID)
  VUSK_SDK_TEXT_CALLS(VUSK_SDK_DECLARE_TEXT)
  VUSK_SDK_INT_CALLS(VUSK_SDK_DECLARE_INT)
  VUSK_SDK_BOOL_CALLS(VUSK_SDK_DECLARE_BOOL)
#undef VUSK_SDK_DECLARE_VOID
#undef VUSK_SDK_DECLARE_TEXT
#undef VUSK_SDK_DECLARE_INT
#undef VUSK_SDK_DECLARE_BOOL

  // Instance operations with parameters and without a result.
  static void setDebugMode(bool v) { callSdkApi("setDebugMode", {v}); }
  static void setPropStr(const std::string& prop, const std::string& val) {
    callSdkApi("setPropStr", {prop, val});
  }
  static void setPropInt(const std::string& prop, int32_t val) { callSdkApi("setPropInt", {prop, val}); }
  static void cvSetFloatBtnVisible(bool v) { callSdkApi("cvSetFloatBtnVisible", {v}); }
  static void setUserInfo(const std::string& prop, const std::string& val) {
    callSdkApi("setUserInfo", {prop, val});
  }
  static void cvAntiAddiction(const std::string& accessToken) {
    callSdkApi("cvAntiAddiction", {accessToken});
  }
  static void cvApplyFriend(const std::string& accountId) { callSdkApi("cvApplyFriend", {accountId}); }
  static void cvUpdateRank(const std::string& rankType, double score) {
    callSdkApi("cvUpdateRank", {rankType, score});
  }
  static void cvShowWeb(const std::string& url) { callSdkApi("cvShowWeb", {url}); }
  static void cvCollectEvent(const std::string& eventId) { callSdkApi("cvCollectEvent", {eventId}); }
  static void cvExtendFunc(const std::string& jsonStr) { callSdkApi("cvExtendFunc", {jsonStr}); }
  static void cvGetNotice(bool isforce) { callSdkApi("cvGetNotice", {isforce}); }
  static void cvvGenericFunctionCall(const std::string& specs) {
    callSdkApi("cvvGenericFunctionCall", {specs});
  }
  static void cvSetUserIdentifier(const std::string& userIdentifier) {
    callSdkApi("cvSetUserIdentifier", {userIdentifier});
  }
  static void cvPresentQRCodeScanner() { callSdkApi("cvPresentQRCodeScanner", {}); }
  static void cvPresentQRCodeScanner(const std::string& extra, int32_t requestCode) {
    callSdkApi("cvPresentQRCodeScanner", {extra, requestCode});
  }
  static void cvCallbackFail(const std::string& method) { callSdkApi("cvCallbackFail", {method}); }
  static void cvCallbackSuccess(const std::string& method) { callSdkApi("cvCallbackSuccess", {method}); }
  static void cvUpdateEvent(const std::string& eventId, int32_t incrementAmount) {
    callSdkApi("cvUpdateEvent", {eventId, incrementAmount});
  }
  static void cvUpdateAchievement(const std::string& achievenmentId, int32_t step) {
    callSdkApi("cvUpdateAchievement", {achievenmentId, step});
  }
  static void cvDisplayLeaderboard(const std::string& leaderboardId) {
    callSdkApi("cvDisplayLeaderboard", {leaderboardId});
  }
  static void cvOpenWebView(const std::string& url) { callSdkApi("cvOpenWebView", {url}); }
  static void cvShowCompactView(bool isRead) { callSdkApi("cvShowCompactView", {isRead}); }
  static void cvTrackCustomEvent(const std::string& eventName, const std::string& json) {
    callSdkApi("cvTrackCustomEvent", {eventName, json});
  }
  static void cvSendProfile(const std::string& json, bool isUpdate) {
    callSdkApi("cvSendProfile", {json, isUpdate});
  }
  static void cvVerifyMobile(int32_t requestCode) { callSdkApi("cvVerifyMobile", {requestCode}); }
  static void cvUpdateApi(const std::string& key, const std::string& platform) {
    callSdkApi("cvUpdateApi", {key, platform});
  }
  static void cvScannerQRCode(const std::string& qrCodeFile) { callSdkApi("cvScannerQRCode", {qrCodeFile}); }
  static void cvCreateQRCode(const std::string& content, int32_t width, int32_t height,
                             const std::string& fileName) {
    callSdkApi("cvCreateQRCode", {content, width, height, fileName});
  }
  static void cvCreateQRCode(const std::string& content, int32_t width, int32_t height,
                             const std::string& fileName, const std::string& logo) {
    callSdkApi("cvCreateQRCode", {content, width, height, fileName, logo});
  }
  static void cvShowBoard(const std::string& category, const std::string& termId, const std::string& title) {
    callSdkApi("cvShowBoard", {category, termId, title});
  }

  // Instance operations with parameters and a result.
  static std::string getPropStr(const std::string& prop) {
    return callSdkApiReturnString("getPropStr", {prop});
  }
  static std::string getSDKVersion(const std::string& channel) {
    return callSdkApiReturnString("getSDKVersion", {channel});
  }
  static std::string getUserInfo(const std::string& prop) {
    return callSdkApiReturnString("getUserInfo", {prop});
  }
  static std::string getFFChannelByPid(const std::string& pid) {
    return callSdkApiReturnString("getFFChannelByPid", {pid});
  }
  static int32_t getPropInt(const std::string& prop, int32_t defaultVal) {
    return callSdkApiReturnInt("getPropInt", {prop, defaultVal});
  }
  static bool hasFeature(const std::string& feature) { return callSdkApiReturnBool("hasFeature", {feature}); }
  static bool cvHasPlatform(const std::string& platform) {
    return callSdkApiReturnBool("cvHasPlatform", {platform});
  }
  static bool isBinded(const std::string& authName) { return callSdkApiReturnBool("isBinded", {authName}); }

  // Static calls.
  static void init() { callRawSdkApi(kPluginClass, "init", {}); }
  static std::string getMobileIMEI() { return callAndroidPluginApiReturnString("getMobileIMEI", {}); }
  /// Names the scene object that is to receive the SDK's messages.
  static void setCallbackModule(const std::string& module) {
    callRawSdkApi(kSdkClass, "setCallbackModule", {module});
  }
  /// Starts a purchase: the order's JSON text goes to the log (secrets masked) and to the SDK.
  static void cvCheckOrder(const reflect::Ref<CvOrderInfo>& order);
  /// Confirms that a paid order was delivered.
  static void cvConsume(const reflect::Ref<CvOrderInfo>& order);
  static void cvQueryRank(const reflect::Ref<QueryRankInfo>& queryRank);
  /// The share record's JSON text as the caller wrote it.
  static void cvShare(const std::string& shareInfo) { callRawSdkApi(kSdkClass, "cvShare", {shareInfo}); }
  /// One data report.
  static void cvQMTR(const std::string& strJson) { callRawSdkApi(kPluginClass, "QMTR", {strJson}); }

  // Operations that stay on this side.
  static void regProduct(const std::string& pId, const std::string& pName, float pPrice, int32_t eRatio);
  static void regProduct(const std::string& pId, const std::string& pName, float pPrice, int32_t eRatio,
                         const reflect::Ref<reflect::Table>& sdkPids);
  /// Orders are not kept on this side: always empty.
  static std::vector<reflect::Ref<CvOrderInfo>> getCheckedOrders() { return {}; }
  static void removeCheckedOrders(const std::string&) {}
  static void setSdk(const reflect::Value&) {}
  static void setJFZekraWithKey(const std::string&, const std::string&, bool) {}

 private:
  static void callSdkApi(const std::string& api, const device::Arguments& args);
  static std::string callSdkApiReturnString(const std::string& api, const device::Arguments& args);
  static int32_t callSdkApiReturnInt(const std::string& api, const device::Arguments& args);
  static bool callSdkApiReturnBool(const std::string& api, const device::Arguments& args);
  static void callRawSdkApi(const std::string& className, const std::string& api,
                            const device::Arguments& args);
  /// Passes no arguments whatever it is given: the plug-in's text methods take none.
  static std::string callAndroidPluginApiReturnString(const std::string& api, const device::Arguments& args);
  /// Logs the record's JSON text with its secrets masked and passes the exact text on.
  static void callWithRecord(const std::string& api, const std::string& json);
};

}  // namespace CvHubSdk::Vello3d

#pragma once
// Receives the publisher SDK's answers, delivered as messages to the scene object the SDK manager
// registered, and passes them to the scripts' callbacks. It keeps no state. Every line it logs has
// its secrets masked first; the scripts get the exact texts.
#include <string>

#include "engine/scene/component.h"
#include "engine/step/step.h"
#include "engine/step/step_handle.h"

namespace CvHubSdk::Vello3d {

class CvOrderInfo;

class SdkV3dCallbackMessage : public engine::Component {
 public:
  /// Optional setting keys of the two verification steps. The services' hosts; a whole address
  /// under the URL key wins.
  static constexpr const char* kSessionHostKey = "sdk.verify.session_host";
  static constexpr const char* kOrderResultHostKey = "sdk.verify.order_result_host";
  static constexpr const char* kSessionUrlKey = "sdk.verify.session_url";
  static constexpr const char* kOrderResultUrlKey = "sdk.verify.order_result_url";
  static constexpr const char* kAccountSuffixKey = "sdk.verify.account_domain_suffix";
  static constexpr const char* kTimeoutKey = "sdk.verify.timeout_seconds";

  /// Passes the text to `hubsdkCallback` unread.
  void OnHubsdkCallback(const std::string& message);
  /// A typed message {"callbackType", "code", "data"}. A malformed one throws base::Failure before any
  /// callback runs; the message delivery logs it.
  void OnSdkMsgCallback(const std::string& message);

  void CV_NOTIFICATION_REGISTER(const std::string&);
  void CV_NOTIFICATION_LOGIN(const std::string&);
  void CV_NOTIFICATION_LOGOUT(const std::string&);
  void CV_NOTIFICATION_CLOSE_MANAGERVIEW(const std::string&);
  void CV_NOTIFICATION_CLOSE_FFVIEW(const std::string&);
  void CV_NOTIFICATION_CLOSE_PAUSEVIEW(const std::string&);
  void CV_NOTIFICATION_FINISH_INIT(const std::string&);
  void CV_NOTIFICATION_FINSIH_SHARE(const std::string&);

  /// Checks the SDK's session ticket with the session service and, when it is accepted, stores the
  /// account id and user id in the SDK's properties. An unstarted step (StartCoroutine runs it); it
  /// ends at its first failure, logged, having changed nothing.
  reflect::Ref<engine::StepHandle> validateAccessTokenUsingOauthCodeGAS();
  /// Reports a paid order to the order-result service and logs its verdict. Unstarted, as above.
  reflect::Ref<engine::StepHandle> validateVorlResult(const reflect::Ref<CvOrderInfo>& order);

  /// The receiver's own log: one engine log line, secrets masked.
  static void Log(const std::string& text);

 private:
  static void notification(const std::string& text);
  engine::Step validate_session();
  engine::Step validate_order(reflect::Ref<CvOrderInfo> order);
};

}  // namespace CvHubSdk::Vello3d

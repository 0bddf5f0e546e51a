#pragma once
// The overseas SDK family's controller. This edition has no overseas services: the controller keeps
// its single instance and its event names, so that scripts and start-up code can name them, and
// does no work.
#include <map>
#include <string>
#include <utility>

#include "base/bytes.h"
#include "engine/assets/texture.h"
#include "platform/sdk/overseas/event_names.h"
#include "reflect/object.h"

// clang-format off
#define VUSK_PRAX_SDK_EVENTS(X) \
  X(KEY_EVENT) X(KEY_SUCCESS) X(KEY_EXTRA) X(Init) X(Login) X(Logout) X(Charge) X(QueryProduct) \
  X(Bind) X(SwitchAccount) X(GetUserInfo) X(FetchLastOrderInfo) X(CheckAgeGate) X(GetLawRegion) \
  X(DeepLinkCall) X(BitmojiSelect) X(AndroidYoutubeClose) X(TransferAccount) X(CreateTransferCode) \
  X(LoginWithTransferCode) X(OpenApp) X(OnOtherAppOpen) X(WebViewClose) X(WebViewCache) \
  X(WebViewJSCall) X(WebViewCallJSFun)
// clang-format on

class PRAXSDKController final : public reflect::Object {
 public:
  struct ConstantEvent {
    VUSK_PRAX_SDK_EVENTS(VUSK_EVENT_NAME)
  };

  /// Made at the first call.
  static reflect::Ref<PRAXSDKController> Instance();
  /// Names a start-up stage ("client_app_all_start_point"); the overseas edition tags crash reports
  /// with it, this one has nothing to tag.
  static void SetSentryTag(const std::string& tag);

  static inline bool EnableMainThreadCheck = true;

 private:
  // Avatar pictures by id, as the overseas sign-in fills them; empty in this edition.
  std::map<std::string, std::pair<base::Bytes, reflect::Ref<engine::Texture2D>>> _bitmojiTextureDict;
};

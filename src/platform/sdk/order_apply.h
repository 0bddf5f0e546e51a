#pragma once
// Creates an order at the payment service: a signed form POST that blocks its caller until the
// answer is in. The game id, the API key and the order address are settings ("sdk.order_apply.*").
#include <string>

#include "platform/sdk/sdk_records.h"
#include "reflect/object.h"

namespace CvHubSdk::Vello3d {

class OrderApply : public reflect::Object {
 public:
  static constexpr const char* kGameIdKey = "sdk.order_apply.game_id";
  static constexpr const char* kApiKeyKey = "sdk.order_apply.api_key";
  static constexpr const char* kUrlKey = "sdk.order_apply.url";
  /// Optional: seconds before the wait gives up (30 without it).
  static constexpr const char* kTimeoutKey = "sdk.order_apply.timeout_seconds";

  /// A missing setting, a transport error or a time-out gives `success` false with `error_msg`. An
  /// answer that is not JSON or has no "order" object throws base::Failure (Parse).
  reflect::Ref<Payment> apply(const std::string& uid, const std::string& goods_name,
                              const std::string& price);

  /// The text that is signed: method, timestamp, the query in the order uid, goods_name, price
  /// (values as they are, not encoded) and the path of the game's orders.
  static std::string text_to_sign(int64_t timestamp, const std::string& uid, const std::string& goods_name,
                                  const std::string& price, const std::string& game_id);
  /// HMAC-SHA1 of the text under the key, in Base64.
  static std::string sign(const std::string& api_key, const std::string& text);
};

}  // namespace CvHubSdk::Vello3d

#include "platform/sdk/cv_order_info.h"

#include <nlohmann/json.hpp>

#include <charconv>

#include "base/failure.h"
#include "base/json.h"
#include "engine/log/log.h"
#include "platform/sdk/sdk_records.h"
#include "platform/sdk/sdk_v3d.h"
#include "reflect/builder.h"

namespace CvHubSdk::Vello3d {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kStatusNames[] = {"OS_PREPARING",     "OS_SDK_CHECKING",    "OS_SDK_CHECK_OK",
                                        "OS_SDK_CHECK_ERR", "OS_GS_CHECKING",     "OS_GS_CHECK_OK",
                                        "OS_GS_CHECK_ERR",  "OS_WRONG_PRODUCT_ID"};

const Json& member(const Json& json, const char* key) {
  if (!json.is_object()) base::fail(base::FailureKind::Parse, "an order must be a JSON object");
  const auto found = json.find(key);
  if (found == json.end()) base::fail(base::FailureKind::Parse, "the order has no \"{}\"", key);
  return *found;
}

std::string required_text(const Json& json, const char* key) {
  const Json& value = member(json, key);
  if (!value.is_string()) base::fail(base::FailureKind::Parse, "the order's \"{}\" is not text", key);
  return value.get<std::string>();
}

std::string optional_text(const Json& json, const char* key) {
  const auto found = json.find(key);
  if (found == json.end()) return {};
  if (!found->is_string()) base::fail(base::FailureKind::Parse, "the order's \"{}\" is not text", key);
  return found->get<std::string>();
}

/// A number or a text holding one, as its text.
std::string number_text(const Json& json, const char* key) {
  const Json& value = member(json, key);
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number()) return base::dump_json(value);
  base::fail(base::FailureKind::Parse, "the order's \"{}\" is not a number", key);
}

template <class T>
T parse_number(const std::string& text, const char* key) {
  T out{};
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, out);
  if (error != std::errc() || at != end || text.empty())
    base::fail(base::FailureKind::Parse, "the order's \"{}\" is not a number", key);
  return out;
}

}  // namespace

std::string order_status_name(OrderStatus status) {
  const auto index = static_cast<int32_t>(status);
  if (index >= 0 && index < static_cast<int32_t>(std::size(kStatusNames))) return kStatusNames[index];
  return std::to_string(index);
}

Json CvOrderInfo::ToJsonData() const {
  Json json = Json::object();
  json[ORDER_ID] = orderId;
  json[ORDER_SDK_ID] = sdkOrderId;
  json[PRODUCT_ID] = productId;
  json[PRODUCT_PRICE] = static_cast<double>(productCurrentPrice);
  json[PRODUCT_COUNT] = productCount;
  json[ORDER_DESC] = orderDesc;
  json[ORDER_STATUS] = static_cast<int32_t>(orderStatus);
  json[ORDER_ERR_REASON] = orderErrReason;
  json[ORDER_ETC] = orderEtc;
  json[ORDER_JFEXT] = jfExtInfo;
  json[SIGNATURE] = signature;
  json[ORDER_CHANNEL] = orderChannel;
  json[TRANSACTION_RECEIPT] = transactionReceipt;
  json[USER_DATA] = userData;
  return json;
}

reflect::Ref<CvOrderInfo> CvOrderInfo::FromJsonData(const Json& json) {
  auto order = reflect::make<CvOrderInfo>();
  order->orderId = required_text(json, ORDER_ID);
  order->sdkOrderId = required_text(json, ORDER_SDK_ID);
  order->productId = required_text(json, PRODUCT_ID);
  order->orderDesc = required_text(json, ORDER_DESC);
  order->orderErrReason = required_text(json, ORDER_ERR_REASON);
  order->productCurrentPrice = parse_number<float>(number_text(json, PRODUCT_PRICE), PRODUCT_PRICE);
  order->productCount = parse_number<int32_t>(number_text(json, PRODUCT_COUNT), PRODUCT_COUNT);
  order->orderStatus =
      static_cast<OrderStatus>(parse_number<int32_t>(number_text(json, ORDER_STATUS), ORDER_STATUS));
  order->orderEtc = optional_text(json, ORDER_ETC);
  order->jfExtInfo = optional_text(json, ORDER_JFEXT);
  order->signature = optional_text(json, SIGNATURE);
  order->orderChannel = optional_text(json, ORDER_CHANNEL);
  order->transactionReceipt = optional_text(json, TRANSACTION_RECEIPT);
  order->userData = optional_text(json, USER_DATA);
  return order;
}

std::string CvOrderInfo::ToJsonText() const { return base::dump_json(ToJsonData()); }

reflect::Ref<CvOrderInfo> CvOrderInfo::FromJsonText(const std::string& text) {
  return FromJsonData(base::parse_json(text));
}

void CvOrderInfo::add_product(const reflect::Ref<CvProduct>& product) {
  if (!productRegistry.emplace(product->id, product).second)
    base::fail(base::FailureKind::InvalidOperation, "the product {} is already registered", product->id);
}

void CvOrderInfo::regProduct(const std::string& pId, const std::string& pName, float pPrice, int32_t eRatio) {
  add_product(reflect::make<CvProduct>(pId, pName, pPrice, eRatio));
  callRawSdkApi("regProduct", {pId, pName, pPrice, eRatio});
}

void CvOrderInfo::regProduct(const std::string& pId, const std::string& pName, float pPrice, int32_t eRatio,
                             const std::optional<TextMap>& sdkPids) {
  auto product = reflect::make<CvProduct>(pId, pName, pPrice, eRatio);
  product->sdkPids = sdkPids;
  add_product(product);
  if (!sdkPids) base::fail(base::FailureKind::NullReference, "regProduct {}: no sdkPids", pId);
  Json json = Json::object();
  json[PRODUCT_ID] = pId;
  json[PRODUCT_NAME] = pName;
  json[PRICE] = static_cast<double>(pPrice);
  json[ERATIO] = eRatio;
  Json pids = Json::object();
  for (const auto& [key, value] : *sdkPids) pids[key] = value;
  json[SDKPIDS] = std::move(pids);
  callRawSdkApi("regProduct", {base::dump_json(json)});
}

reflect::Ref<CvProduct> CvOrderInfo::getProduct(const std::string& pId) {
  const auto found = productRegistry.find(pId);
  return found == productRegistry.end() ? reflect::Ref<CvProduct>() : found->second;
}

bool CvOrderInfo::hasProduct(const std::string& pId) { return callRawSdkApiReturnBool("hasProduct", {pId}); }

std::optional<CvOrderInfo::TextMap> CvOrderInfo::text_map(const reflect::Ref<reflect::Table>& table) {
  if (!table) return std::nullopt;
  TextMap out;
  table->for_each([&](const reflect::Value& key, const reflect::Value& value) {
    if (key.kind() != reflect::Value::Kind::Text || value.kind() != reflect::Value::Kind::Text)
      base::fail(base::FailureKind::Argument, "sdkPids holds a pair that is not two texts");
    out[key.as_text()] = value.as_text();
  });
  return out;
}

void CvOrderInfo::callRawSdkApi(const std::string& method, const std::vector<reflect::Value>& args) {
  engine::Log::write(engine::LogType::Log,
                     std::string("Vello3D callRawSdkApi") + SdkV3d::kOrderInfoClass + method + " calling...");
  device::Gateway::current().call(SdkV3d::kOrderInfoClass, method, args, false);
}

bool CvOrderInfo::callRawSdkApiReturnBool(const std::string& method,
                                          const std::vector<reflect::Value>& args) {
  engine::Log::write(engine::LogType::Log,
                     std::string("Vello3D callRawSdkApi") + SdkV3d::kOrderInfoClass + method + " calling...");
  return device::Gateway::current().call_as<bool>(SdkV3d::kOrderInfoClass, method, args, false);
}

}  // namespace CvHubSdk::Vello3d

VUSK_ENUM(CvHubSdk::Vello3d::OrderStatus) {
  using enum CvHubSdk::Vello3d::OrderStatus;
  type.value("OS_PREPARING", OS_PREPARING);
  type.value("OS_SDK_CHECKING", OS_SDK_CHECKING);
  type.value("OS_SDK_CHECK_OK", OS_SDK_CHECK_OK);
  type.value("OS_SDK_CHECK_ERR", OS_SDK_CHECK_ERR);
  type.value("OS_GS_CHECKING", OS_GS_CHECKING);
  type.value("OS_GS_CHECK_OK", OS_GS_CHECK_OK);
  type.value("OS_GS_CHECK_ERR", OS_GS_CHECK_ERR);
  type.value("OS_WRONG_PRODUCT_ID", OS_WRONG_PRODUCT_ID);
}

VUSK_CLASS(CvHubSdk::Vello3d::CvOrderInfo, reflect::Object) {
  type.constructor<>();
  type.field("orderId", &Self::orderId);
  type.field("sdkOrderId", &Self::sdkOrderId);
  type.field("productId", &Self::productId);
  type.field("productCurrentPrice", &Self::productCurrentPrice);
  type.field("productCount", &Self::productCount);
  type.field("orderDesc", &Self::orderDesc);
  type.field("orderStatus", &Self::orderStatus);
  type.field("orderErrReason", &Self::orderErrReason);
  type.field("orderEtc", &Self::orderEtc);
  type.field("jfExtInfo", &Self::jfExtInfo);
  type.field("signature", &Self::signature);
  type.field("orderChannel", &Self::orderChannel);
  type.field("transactionReceipt", &Self::transactionReceipt);
  type.field("userData", &Self::userData);
  type.constant("ORDER_ID", Self::ORDER_ID);
  type.constant("ORDER_SDK_ID", Self::ORDER_SDK_ID);
  type.constant("PRODUCT_ID", Self::PRODUCT_ID);
  type.constant("PRODUCT_NAME", Self::PRODUCT_NAME);
  type.constant("PRICE", Self::PRICE);
  type.constant("ERATIO", Self::ERATIO);
  type.constant("SDKPIDS", Self::SDKPIDS);
  type.constant("PRODUCT_PRICE", Self::PRODUCT_PRICE);
  type.constant("PRODUCT_COUNT", Self::PRODUCT_COUNT);
  type.constant("ORDER_DESC", Self::ORDER_DESC);
  type.constant("ORDER_STATUS", Self::ORDER_STATUS);
  type.constant("ORDER_ERR_REASON", Self::ORDER_ERR_REASON);
  type.constant("ORDER_ETC", Self::ORDER_ETC);
  type.constant("ORDER_JFEXT", Self::ORDER_JFEXT);
  type.constant("SIGNATURE", Self::SIGNATURE);
  type.constant("ORDER_CHANNEL", Self::ORDER_CHANNEL);
  type.constant("USER_DATA", Self::USER_DATA);
  type.constant("TRANSACTION_RECEIPT", Self::TRANSACTION_RECEIPT);
  type.method("ToJsonData", &Self::ToJsonText);
  type.method("FromJsonData", &Self::FromJsonText);
  type.method("regProduct", static_cast<void (*)(const std::string&, const std::string&, float, int32_t)>(
                                &Self::regProduct));
  type.method(
      "regProduct", +[](const std::string& pId, const std::string& pName, float pPrice, int32_t eRatio,
                        const reflect::Ref<reflect::Table>& sdkPids) {
        Self::regProduct(pId, pName, pPrice, eRatio, Self::text_map(sdkPids));
      });
  type.method("getProduct", &Self::getProduct);
  type.method("hasProduct", &Self::hasProduct);
}

#pragma once
// A purchase order as it travels between the scripts, the SDK and the SDK's answers, and the
// registry of the products the game sells.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/sdk/sdk_records.h"
#include "reflect/object.h"
#include "reflect/table.h"

namespace CvHubSdk::Vello3d {

enum class OrderStatus : int32_t {
  OS_PREPARING = 0,
  OS_SDK_CHECKING = 1,
  OS_SDK_CHECK_OK = 2,
  OS_SDK_CHECK_ERR = 3,
  OS_GS_CHECKING = 4,
  OS_GS_CHECK_OK = 5,
  OS_GS_CHECK_ERR = 6,
  OS_WRONG_PRODUCT_ID = 7,
};

/// The status's own name, or its number for a value outside the enumeration.
std::string order_status_name(OrderStatus status);

class CvOrderInfo : public reflect::Object {
 public:
  using TextMap = std::map<std::string, std::string>;

  static constexpr const char* ORDER_ID = "orderId";
  static constexpr const char* ORDER_SDK_ID = "sdkOrderId";
  static constexpr const char* PRODUCT_ID = "pid";
  static constexpr const char* PRODUCT_NAME = "productName";
  static constexpr const char* PRICE = "productPrice";
  static constexpr const char* ERATIO = "eRatio";
  static constexpr const char* SDKPIDS = "sdkPids";
  static constexpr const char* PRODUCT_PRICE = "productCurrentPrice";
  static constexpr const char* PRODUCT_COUNT = "productCount";
  static constexpr const char* ORDER_DESC = "orderDesc";
  static constexpr const char* ORDER_STATUS = "orderStatus";
  static constexpr const char* ORDER_ERR_REASON = "orderErrReason";
  static constexpr const char* ORDER_ETC = "orderEtc";
  static constexpr const char* ORDER_JFEXT = "jfExtInfo";
  static constexpr const char* SIGNATURE = "signature";
  static constexpr const char* ORDER_CHANNEL = "orderChannel";
  static constexpr const char* USER_DATA = "userData";
  static constexpr const char* TRANSACTION_RECEIPT = "transactionReceipt";

  std::string orderId;
  std::string sdkOrderId;
  std::string productId;
  float productCurrentPrice = -1;
  int32_t productCount = 1;
  std::string orderDesc;
  OrderStatus orderStatus = OrderStatus::OS_PREPARING;
  std::string orderErrReason;
  std::string orderEtc;
  std::string jfExtInfo;
  std::string signature;
  std::string orderChannel;
  std::string transactionReceipt;
  std::string userData;

  /// The fourteen members in declared order.
  nlohmann::ordered_json ToJsonData() const;
  /// Throws base::Failure (Parse) when a required member is missing or of the wrong kind; no partial
  /// order is returned.
  static reflect::Ref<CvOrderInfo> FromJsonData(const nlohmann::ordered_json& json);
  /// The same, for scripts: JSON text in and out.
  std::string ToJsonText() const;
  static reflect::Ref<CvOrderInfo> FromJsonText(const std::string& text);

  /// Registers the product here, then with the SDK. A second registration of an id fails before the
  /// SDK hears of it. Without `sdkPids` the product stays registered here and the call fails.
  static void regProduct(const std::string& pId, const std::string& pName, float pPrice, int32_t eRatio);
  static void regProduct(const std::string& pId, const std::string& pName, float pPrice, int32_t eRatio,
                         const std::optional<TextMap>& sdkPids);
  /// None for an id that is not registered here.
  static reflect::Ref<CvProduct> getProduct(const std::string& pId);
  /// Asks the SDK; what is registered here does not count.
  static bool hasProduct(const std::string& pId);

  /// A script table's text pairs; none for a nil table.
  static std::optional<TextMap> text_map(const reflect::Ref<reflect::Table>& table);

 private:
  static void add_product(const reflect::Ref<CvProduct>& product);
  static void callRawSdkApi(const std::string& method, const std::vector<reflect::Value>& args);
  static bool callRawSdkApiReturnBool(const std::string& method, const std::vector<reflect::Value>& args);

  static inline std::map<std::string, reflect::Ref<CvProduct>> productRegistry;
};

}  // namespace CvHubSdk::Vello3d

#pragma once
// A store's price of one product, as the scripts show it.
#include <string>

struct GoodsInfo {
  using IsReflectedValue = void;
  std::string productID;
  std::string currencyCode;
  std::string storePrice;
  std::string symbolPrice;
};

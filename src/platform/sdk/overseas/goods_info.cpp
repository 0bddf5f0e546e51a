/*
 * Registers GoodsInfo for scripts: a default constructor and its text fields, with no base class.
 */
#include "platform/sdk/overseas/goods_info.h"

#include "reflect/builder.h"

VUSK_CLASS(GoodsInfo, void) {
  type.constructor<>();
  type.field("productID", &Self::productID);
  type.field("currencyCode", &Self::currencyCode);
  type.field("storePrice", &Self::storePrice);
  type.field("symbolPrice", &Self::symbolPrice);
}

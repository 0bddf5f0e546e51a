#pragma once
// The overseas promotion (advert) service's manager. A shell in this edition: it keeps its single instance
// and its event names, and does no work.
#include "platform/sdk/overseas/event_names.h"
#include "reflect/object.h"

// clang-format off
#define VUSK_PRAX_PROMOTION_EVENTS(X) \
  X(KEY_EVENT) X(KEY_EXTRA) X(Init) X(InterstitialLoad) X(InterstitialFail) X(InterstitialPresent) \
  X(InterstitialPresentFail) X(InterstitialClose) X(InterstitialClick) X(RewardLoad) X(RewardFail) \
  X(RewardClick)
// clang-format on

class PraxPromotionManager final : public reflect::Object {
 public:
  struct ConstantEvent {
    VUSK_PRAX_PROMOTION_EVENTS(VUSK_EVENT_NAME)
  };

  static reflect::Ref<PraxPromotionManager> Instance();
};

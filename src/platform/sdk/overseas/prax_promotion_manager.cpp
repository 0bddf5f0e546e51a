/*
 * Makes the single PraxPromotionManager at the first Instance call and registers it; a name added
 * to the X-macro is both declared and registered.
 */
#include "platform/sdk/overseas/prax_promotion_manager.h"

#include "reflect/builder.h"

reflect::Ref<PraxPromotionManager> PraxPromotionManager::Instance() {
  static const reflect::Ref<PraxPromotionManager> instance = reflect::make<PraxPromotionManager>();
  return instance;
}

VUSK_CLASS(PraxPromotionManager, reflect::Object) { type.static_property("Instance", &Self::Instance); }

VUSK_CLASS(PraxPromotionManager::ConstantEvent, void) { VUSK_PRAX_PROMOTION_EVENTS(VUSK_EVENT_CONSTANT) }

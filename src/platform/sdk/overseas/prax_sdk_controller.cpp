/*
 * Makes the single PRAXSDKController at the first Instance call and registers it with its event
 * names and main-thread-check switch.
 */
#include "platform/sdk/overseas/prax_sdk_controller.h"

#include "reflect/builder.h"

reflect::Ref<PRAXSDKController> PRAXSDKController::Instance() {
  static const reflect::Ref<PRAXSDKController> instance = reflect::make<PRAXSDKController>();
  return instance;
}

// Accepts the tag and ignores it, so callers need no condition around the call.
void PRAXSDKController::SetSentryTag(const std::string&) {}

VUSK_CLASS(PRAXSDKController, reflect::Object) {
  type.static_property("Instance", &Self::Instance);
  type.method("SetSentryTag", &Self::SetSentryTag);
  type.static_field("EnableMainThreadCheck", &Self::EnableMainThreadCheck);
}

VUSK_CLASS(PRAXSDKController::ConstantEvent, void) { VUSK_PRAX_SDK_EVENTS(VUSK_EVENT_CONSTANT) }

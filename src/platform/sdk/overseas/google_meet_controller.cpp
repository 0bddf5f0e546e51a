/*
 * Provides the lazily made single GoogleMeetController and registers it with its event names,
 * which expand from one X-macro.
 */
#include "platform/sdk/overseas/google_meet_controller.h"

#include "reflect/builder.h"
#include "reflect/hotfix.h"

reflect::Ref<GoogleMeetController> GoogleMeetController::Instance() {
  // Stands ahead of the static so that a script's replacement can take over before the instance is
  // made.
  VUSK_HOTFIX_STATIC(&GoogleMeetController::Instance);
  static const reflect::Ref<GoogleMeetController> instance = reflect::make<GoogleMeetController>();
  return instance;
}

VUSK_CLASS(GoogleMeetController, reflect::Object) {
  type.static_property("Instance", &Self::Instance);
  type.method("get_Instance", &Self::Instance).hidden();  // the slot a script replaces
}

VUSK_CLASS(GoogleMeetController::ConstantEvent, void) { VUSK_GOOGLE_MEET_EVENTS(VUSK_EVENT_CONSTANT) }

/*
 * Provides the single PRAXVoiceController and registers it with the event names from its X-macro.
 */
#include "platform/sdk/overseas/prax_voice_controller.h"

#include "reflect/builder.h"
#include "reflect/hotfix.h"

reflect::Ref<PRAXVoiceController> PRAXVoiceController::Instance() {
  // Placed first so that a script's replacement can answer without the instance being made.
  VUSK_HOTFIX_STATIC(&PRAXVoiceController::Instance);
  static const reflect::Ref<PRAXVoiceController> instance = reflect::make<PRAXVoiceController>();
  return instance;
}

VUSK_CLASS(PRAXVoiceController, reflect::Object) {
  type.static_property("Instance", &Self::Instance);
  type.method("get_Instance", &Self::Instance).hidden();  // the slot a script replaces
}

VUSK_CLASS(PRAXVoiceController::ConstantEvent, void) { VUSK_PRAX_VOICE_EVENTS(VUSK_EVENT_CONSTANT) }

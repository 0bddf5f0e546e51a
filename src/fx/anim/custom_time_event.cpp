/*
 * Tests a moment against the span of one frame and passes the event to the scripts' handler.
 */
#include "fx/anim/custom_time_event.h"

#include "host/lua/lumo_manager.h"
#include "reflect/builder.h"

void CustomTimeEvent::TriggerIfPast(float startTime, float currentTime, float previousTime,
                                    const reflect::Ref<engine::SceneObject>& owner) const {
  const float moment = time + startTime;
  // Open at the start and closed at the end, so frames that adjoin fire it once: a moment of 10.5
  // fires in 10.4 to 10.5, not in 10.5 to 10.6.
  if (previousTime < moment && moment <= currentTime) TriggerOn(owner);
}

void CustomTimeEvent::TriggerOn(const reflect::Ref<engine::SceneObject>&) const {
  if (functionName.empty()) return;
  const auto& notify = VUSK::Engine::Common::LumoManager::get_notifyCallback();
  if (notify && notify->OnGeneralEffectFxEvent) notify->OnGeneralEffectFxEvent(functionName, stringParameter);
}

VUSK_CLASS(CustomTimeEvent, void) {
  type.constructor<>();
  type.field("functionName", &Self::functionName);
  type.field("time", &Self::time);
  type.field("stringParameter", &Self::stringParameter);
  type.method("TriggerIfPast", &Self::TriggerIfPast);
  type.method("TriggerOn", &Self::TriggerOn);
}

/*
 * Two components forward animation events to the script notification handler, one with a name
 * given by the caller and one with a fixed name. An event is dropped silently while no handler or
 * no matching callback is set.
 */
#include "ui/widgets/vyk_animation_event.h"

#include "host/lua/lua_notify_handler.h"
#include "host/lua/lumo_manager.h"
#include "reflect/builder.h"

using VUSK::Engine::Common::LumoManager;

void VYKAnimationEvent::EmitAnimationEvent(const std::string& funName) {
  const auto& notify = LumoManager::get_notifyCallback();
  if (notify && notify->OnGeneralAnimationEvent) notify->OnGeneralAnimationEvent(funName, "");
}

void VYKAnimationEventListener::AllInBetScore() {
  const auto& notify = LumoManager::get_notifyCallback();
  if (notify && notify->OnAnimationEvent) notify->OnAnimationEvent("AllInBetScore");
}

VUSK_CLASS(VYKAnimationEvent, engine::Component) {
  type.method("EmitAnimationEvent", &Self::EmitAnimationEvent);
}

VUSK_CLASS(VYKAnimationEventListener, engine::Component) {
  type.method("AllInBetScore", &Self::AllInBetScore);
}

#include "host/script/lua_notify_handler.h"

#include "reflect/builder.h"

VUSK_CLASS(VUSK::Engine::Common::LuaNotifyHandler, reflect::Object) {
  type.field("OnDebugLog", &Self::OnDebugLog);
}

VUSK_CLASS(VUSK::Engine::Common::LumoManager, void) {
  type.static_field("notifyCallback", &Self::notifyCallback);
}

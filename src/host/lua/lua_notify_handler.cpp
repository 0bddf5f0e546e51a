#include "host/lua/lua_notify_handler.h"

#include "reflect/builder.h"

VUSK_CLASS(VUSK::Engine::Common::LuaNotifyHandler, reflect::Object) {
  type.constructor<>();
  type.field("GameMain_m_lfOnApplicationFocus", &Self::GameMain_m_lfOnApplicationFocus);
  type.field("GameMain_m_lfOnApplicationQuit", &Self::GameMain_m_lfOnApplicationQuit);
  type.field("GameMain_m_lfOnApplicationPause", &Self::GameMain_m_lfOnApplicationPause);
  type.field("OnGetSpecialTextForAR", &Self::OnGetSpecialTextForAR);
}

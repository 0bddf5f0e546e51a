/*
 * Keeps the current recording's channel and key stem in one shared instance and turns the scripts'
 * open and close calls into UIManager::StartRecord and StopRecord. Closing decides between sending
 * and cancelling from the stored channel and the pointer flags.
 */
#include "platform/voice/recording_info_mgr.h"

#include "lua.hpp"
#include "reflect/builder.h"
#include "ui/facade/ui_manager.h"

namespace VUSK::UI {

void CRecordingInfoMgr::ShowRecordingWnd(int32_t channelId, const std::string& identify) {
  CRecordingInfoMgr& self = Instance();
  self.isShortcutkeyInput_ = false;
  self.m_Info = {channelId, identify};
  UIManager::StartRecord(self.m_Info);
}

void CRecordingInfoMgr::CloseRecordingWnd(int32_t channelId) {
  // A recording opened for channel 1 and closed with channel 2 is cancelled even if the pointer is
  // still pressed inside the area.
  const bool cancel = channelId != Instance().m_Info.channel || IsCancel();
  if (cancel && UIManager::instance) UIManager::instance->ShowSimpleMessage("PLAYER_CANCEL_VOICE_INPUT");
  UIManager::StopRecord(cancel);
}

int CRecordingInfoMgr::InitRecordingWndFunc(lua_State*) {
  UIManager::StartRecord(Instance().m_Info);
  return 0;
}

bool CRecordingInfoMgr::IsCancel() {
  const CRecordingInfoMgr& self = Instance();
  return !(self.m_bPointerIn && self.m_bPointerDown);
}

void CRecordingInfoMgr::RegisterNativeFunctions(lua_State* L) {
  lua_getglobal(L, "Host");
  // Walks down to Host.VUSK.UI.CRecordingInfoMgr, removing each parent so that one value stays on
  // the stack. It stops at the first part that is not a table, as indexing nil would raise a Lua
  // error; the single pop at the end fits either outcome.
  for (const char* part : {"VUSK", "UI", "CRecordingInfoMgr"}) {
    if (lua_type(L, -1) != LUA_TTABLE) break;
    lua_getfield(L, -1, part);
    lua_remove(L, -2);
  }
  if (lua_type(L, -1) == LUA_TTABLE) {
    lua_pushstring(L, "InitRecordingWndFunc");
    lua_pushcfunction(L, &InitRecordingWndFunc);
    lua_rawset(L, -3);
  }
  lua_pop(L, 1);
}

}  // namespace VUSK::UI

VUSK_CLASS(VUSK::UI::CRecordingInfoMgr, void) {
  type.static_field("selectedGo", &Self::selectedGo);
  type.static_property("IsShortcutkeyInput", &Self::get_IsShortcutkeyInput);
  type.static_property("RecordInfo", &Self::get_RecordInfo);
  type.method("ShowRecordingWnd", &Self::ShowRecordingWnd);
  type.method("CloseRecordingWnd", &Self::CloseRecordingWnd);
  type.method("IsCancel", &Self::IsCancel).hidden();
  type.method("OnVoiceRecordFinish", &Self::OnVoiceRecordFinish).hidden();
}

#pragma once
// The hold-to-talk gesture's state and the operations the scripts open and close a recording with.
// The recording window (recording_wnd.h) keeps the pointer flags up to date. Main thread only.
#include "engine/scene/scene_object.h"
#include "host/pools/singleton.h"
#include "platform/voice/voice_msg.h"

struct lua_State;

namespace VUSK::UI {

class CRecordingInfoMgr {
 public:
  static CRecordingInfoMgr& Instance() { return Singleton<CRecordingInfoMgr>::Instance(); }

  VUSK::Game::VoiceRecordInfo m_Info{1, ""};
  bool m_bPointerIn = false;    ///< the pointer is over the recording area
  bool m_bPointerDown = false;  ///< the pointer is pressed on the recording area

  /// Never set by the client itself: a slot for the scripts.
  static inline reflect::Ref<engine::SceneObject> selectedGo;

  /// The recording is driven by a shortcut key rather than a press on the area.
  static bool get_IsShortcutkeyInput() { return Instance().isShortcutkeyInput_; }
  static void set_IsShortcutkeyInput(bool value) { Instance().isShortcutkeyInput_ = value; }
  static VUSK::Game::VoiceRecordInfo get_RecordInfo() { return Instance().m_Info; }

  /// Stores the recording's channel and key stem and starts it.
  static void ShowRecordingWnd(int32_t channelId, const std::string& identify);
  /// Ends the recording: a cancel when the channel is not the recording's, or the gesture left the area.
  static void CloseRecordingWnd(int32_t channelId);
  /// A native script function: starts a recording with the stored info; returns nothing to the script.
  static int InitRecordingWndFunc(lua_State* L);
  /// Puts InitRecordingWndFunc into the scripts' class table.
  static void RegisterNativeFunctions(lua_State* L);

  /// Not pressed inside the area.
  static bool IsCancel();
  /// The recording window closes itself on this event; the gesture keeps nothing of it.
  static void OnVoiceRecordFinish(bool /*success*/) {}

 private:
  bool isShortcutkeyInput_ = false;
};

}  // namespace VUSK::UI

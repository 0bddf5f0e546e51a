/*
 * Feeds pointer events into the shared CRecordingInfoMgr flags and draws the overlay from them on
 * each Update. Releasing the pointer ends the recording, as a cancel if it was outside. The start
 * and finish events, listened to from Awake until OnDestroy, open and close the overlay.
 */
#include "platform/voice/recording_wnd.h"

#include "engine/input/input.h"
#include "host/events/event_manager.h"
#include "host/logging/d.h"
#include "platform/voice/recording_info_mgr.h"
#include "reflect/builder.h"
#include "ui/facade/ui_manager.h"

namespace VUSK::UI {

namespace {

// The flags live in a shared object that outlasts this window, so a press left from an earlier one
// has to be cleared.
void clear_pointer() {
  CRecordingInfoMgr& gesture = CRecordingInfoMgr::Instance();
  gesture.m_bPointerIn = false;
  gesture.m_bPointerDown = false;
}

}  // namespace

void CRecordingWnd::Awake() {
  Listen(true);
  clear_pointer();
}

void CRecordingWnd::Start() { clear_pointer(); }

void CRecordingWnd::OnDestroy() { Listen(false); }

void CRecordingWnd::Listen(bool listen) {
  // Removal builds new delegates instead of keeping the added ones, so it relies on delegates with
  // the same object and method comparing equal.
  const reflect::Delegate<void()> start(this, &CRecordingWnd::OnVocieRecordStart);
  const reflect::Delegate<void(bool)> finish(this, &CRecordingWnd::OnVoiceRecordFinish);
  if (listen) {
    EventManager::AddListener(EnumEventType::OnVoiceRecordStart, start);
    EventManager::AddListener(EnumEventType::OnVoiceRecordFinish, finish);
  } else {
    EventManager::RemoveListener(EnumEventType::OnVoiceRecordStart, start);
    EventManager::RemoveListener(EnumEventType::OnVoiceRecordFinish, finish);
  }
}

void CRecordingWnd::OnPointerEnter(engine::PointerEventData&) {
  CRecordingInfoMgr::Instance().m_bPointerIn = true;
}
void CRecordingWnd::OnPointerExit(engine::PointerEventData&) {
  CRecordingInfoMgr::Instance().m_bPointerIn = false;
}
void CRecordingWnd::OnPointerDown(engine::PointerEventData&) {
  CRecordingInfoMgr::Instance().m_bPointerDown = true;
}

void CRecordingWnd::OnPointerUp(engine::PointerEventData&) {
  CRecordingInfoMgr& gesture = CRecordingInfoMgr::Instance();
  // The flags are read before the press is cleared; the other way round, every release would count
  // as a cancel. Press inside, slide out and release gives in = false, so StopRecord(true).
  UIManager::StopRecord(!(gesture.m_bPointerIn && gesture.m_bPointerDown));
  gesture.m_bPointerDown = false;
}

void CRecordingWnd::Update() {
  const CRecordingInfoMgr& gesture = CRecordingInfoMgr::Instance();
  // A shortcut recording has no pointer on the area, so it skips both the inside test and the
  // lost-touch check below.
  if (CRecordingInfoMgr::get_IsShortcutkeyInput()) return ShowRecordingState();
  if (gesture.m_bPointerIn) {
    ShowRecordingState();
  } else {
    ShowCancelState();
  }
  // The release never arrived, so the recording is finished here. OnVoiceRecordFinish clears
  // m_bPointerDown, which keeps this from firing again on the next frame.
  if (ENABLE_INVALID_CHECK && gesture.m_bPointerDown && engine::Input::touchCount() == 0)
    OnVoiceRecordFinish(false);
}

void CRecordingWnd::ShowRecordingState() {
  // Update calls this every frame; the activeSelf test lets the animation start only when the icon
  // changes from hidden to shown.
  if (recordIconRoot && !recordIconRoot->activeSelf()) {
    recordIconRoot->SetActive(true);
    if (m_RecordingAnim) m_RecordingAnim->Play();
  }
  if (cancelIconRoot && cancelIconRoot->activeSelf()) cancelIconRoot->SetActive(false);
}

void CRecordingWnd::ShowCancelState() {
  if (recordIconRoot && recordIconRoot->activeSelf()) {
    recordIconRoot->SetActive(false);
    if (m_RecordingAnim) m_RecordingAnim->Pause(false);
  }
  if (cancelIconRoot && !cancelIconRoot->activeSelf()) cancelIconRoot->SetActive(true);
}

void CRecordingWnd::OnVocieRecordStart() {
  D::Log("OnVocieRecordStart");
  if (object()->activeInHierarchy() && RecordingRoot) RecordingRoot->SetActive(true);
}

void CRecordingWnd::OnVoiceRecordFinish(bool cancel) {
  D::Log(std::string("OnVoiceRecordFinish ") + (cancel ? "True" : "False"));
  if (cancel) return;
  clear_pointer();
  UIManager::StopRecord(false);
  // Leaves the recording icon hidden, so the next recording shows it afresh and its animation
  // plays again.
  ShowCancelState();
  if (RecordingRoot) RecordingRoot->SetActive(false);
}

}  // namespace VUSK::UI

VUSK_CLASS(VUSK::UI::CRecordingWnd, engine::Component) {
  type.static_field("ENABLE_INVALID_CHECK", &Self::ENABLE_INVALID_CHECK);
  type.field("RecordingRoot", &Self::RecordingRoot);
  type.field("recordIconRoot", &Self::recordIconRoot);
  type.field("cancelIconRoot", &Self::cancelIconRoot);
  type.field("m_RecordingAnim", &Self::m_RecordingAnim);
  type.method("Init", &Self::Init);
  type.method("OnVocieRecordStart", &Self::OnVocieRecordStart);
  type.method("OnVoiceRecordFinish", &Self::OnVoiceRecordFinish);
}

/*
 * Measures loudness by running a recording that saves no file and sampling the value VoiceListener
 * stores in VoiceManager::recordVolumeDb. StartRecording marks the shown windows, restarts the
 * recording and, if asked, starts the sampling step; StopRecording undoes this and clears the
 * values. The step's handle is kept so that a later start or stop can end it.
 */
#include "platform/voice/microphone_record_mgr.h"

#include "host/utilities/utilities.h"
#include "platform/sound/new_sound_manager.h"
#include "platform/voice/voice_manager.h"
#include "reflect/builder.h"
#include "windows/game_party_deck_wnd.h"
#include "windows/main_deck_manager.h"

namespace VUSK::Engine {

namespace {

using VUSK::UI::GameMainDeckWnd;

constexpr float kSampleSeconds = 0.3f;

/// Each table window that exists and shows; hidden and missing ones are skipped.
template <class F>
void each_shown_deck_wnd(F&& visit) {
  if (const auto normal = VUSK::UI::GameDeckWnd::Inst; normal && normal->CheckIsVisible()) visit(*normal);
  if (const auto party = VUSK::UI::GamePartyDeckWnd::Inst; party && party->CheckIsVisible()) visit(*party);
}

}  // namespace

void MicrophoneRecordMgr::Awake() {
  Utilities::CheckMultipleInst(reflect::Ref<reflect::Object>(Inst));
  Inst = reflect::Ref<MicrophoneRecordMgr>(this);
}

void MicrophoneRecordMgr::OnDestroy() {
  if (Inst.get() == this) Inst = nullptr;
}

// The windows are marked before the sampling starts, because the step skips a window whose
// m_bNeedUpdate is false. Cancelling first ends a recording still running from before.
bool MicrophoneRecordMgr::StartRecording(bool bCalcRecordingVolume) {
  each_shown_deck_wnd([](GameMainDeckWnd& wnd) { wnd.m_bNeedUpdate = true; });
  VoiceManager::CancelRecord();
  VoiceManager::StartRecordNoSaveFile();
  if (bCalcRecordingVolume) {
    // Without this, a repeated start would leave two steps feeding the same meters.
    stop_sampling();
    m_CalcRecordVolumeCo = StartCoroutine(CalcRecordVolume(reflect::Ref<MicrophoneRecordMgr>(this)));
  }
  return true;
}

void MicrophoneRecordMgr::StopRecording() {
  if (const auto sounds = RoviraDezeri::Engine::NewSoundManager::get_Inst())
    sounds->set_IsRecordingOrSpeaking(false);
  VoiceManager::StopRecordNoSaveFile();
  // Sampling ends before the loudness is zeroed, and the shared value is zeroed too, so the next
  // start does not begin with the last recording's loudness.
  stop_sampling();
  m_CurrVolume = 0;
  VoiceManager::recordVolumeDb = 0;
  // A stepping left running would fill the meter again, and could make the call, after the stop.
  each_shown_deck_wnd([](GameMainDeckWnd& wnd) { wnd.StopUpdateCoroutine(); });
}

void MicrophoneRecordMgr::stop_sampling() {
  if (m_CalcRecordVolumeCo) StopCoroutine(m_CalcRecordVolumeCo);
  m_CalcRecordVolumeCo = nullptr;
}

// The loop has no exit of its own and runs until stop_sampling ends it. It samples before it
// waits, so readings fall at about 0, 0.3 and 0.6 s.
engine::Step MicrophoneRecordMgr::CalcRecordVolume(reflect::Ref<MicrophoneRecordMgr> self) {
  while (true) {
    self->m_CurrVolume = static_cast<float>(VoiceManager::recordVolumeDb);
    each_shown_deck_wnd([&](GameMainDeckWnd& wnd) {
      if (!wnd.m_bNeedUpdate) return;
      const auto& deck = VUSK::UI::MainDeckManager::Inst.live();
      wnd.UpdateVykVolume(deck.get_VykVolume(), self->m_CurrVolume, deck.m_Stepper);
    });
    co_await engine::WaitForSeconds{kSampleSeconds};
  }
}

}  // namespace VUSK::Engine

VUSK_CLASS(VUSK::Engine::MicrophoneRecordMgr, engine::Component) {
  type.static_field("Inst", &Self::Inst);
  type.field("m_CalcRecordVolumeCo", &Self::m_CalcRecordVolumeCo);
  type.field("m_CurrVolume", &Self::m_CurrVolume);
  type.method("StartRecording", &Self::StartRecording);
  type.method("StopRecording", &Self::StopRecording);
}

/*
 * Registers listeners per voice event and forwards recording and playback commands to
 * AndroidVoice. The public add and remove operations are stamped out by the event macro and end in
 * the shared Add and Remove, which keep an event's combined listener and its keyed map in step. A
 * start command silences playback, then either records or becomes a permission request, whose
 * answer comes back later through one of the two microphone callbacks.
 */
#include "platform/voice/voice_manager.h"

#include <array>

#include "base/failure.h"
#include "engine/scene/scene_object.h"
#include "host/events/event_manager.h"
#include "host/logging/d.h"
#include "platform/permission/permission_provider.h"
#include "platform/permission/permission_service_mgr.h"
#include "platform/voice/android_voice.h"
#include "reflect/builder.h"

namespace {

using Code = PermissionProvider::PermissionRequestCodeEnum;

// Collects the keyed maps so that KeyOf can search across events. The size 12 must equal the
// number of rows in VUSK_VOICE_EVENTS: more rows do not compile, and fewer would leave null
// pointers that KeyOf dereferences.
const std::array<VoiceManager::Keyed*, 12>& all_keyed() {
#define VUSK_VOICE_KEYED(combined, keyed, add, remove) &VoiceManager::keyed,
  static const std::array<VoiceManager::Keyed*, 12> maps = {VUSK_VOICE_EVENTS(VUSK_VOICE_KEYED)};
#undef VUSK_VOICE_KEYED
  return maps;
}

}  // namespace

// A listener registered for several events keeps one key, found by comparing it with what the maps
// hold. With s_LastKey at 4, an unknown listener gets 5; the first key handed out is 1.
int32_t VoiceManager::KeyOf(const Listener& listener) {
  for (const Keyed* keyed : all_keyed())
    for (const auto& [key, held] : *keyed)
      if (held == listener) return key;
  return ++s_LastKey;
}

int32_t VoiceManager::Add(Combined& combined, Keyed& keyed, Listener listener) {
  if (listener.empty()) base::fail(base::FailureKind::NullReference, "VoiceManager: the listener is none");
  // The key is looked up before Remove, because a listener held under key 3 in this event alone
  // would otherwise be forgotten and come back under a new key. Removing first also keeps a
  // repeated registration from standing twice in the combined listener, while the map would hold
  // it once.
  const int32_t key = KeyOf(listener);
  Remove(combined, keyed, key);
  combined.add(listener);
  keyed.emplace(key, std::move(listener));
  return key;
}

void VoiceManager::Remove(Combined& combined, Keyed& keyed, int32_t key) {
  // An unknown key is ignored, so removing twice does no harm. The combined listener is updated
  // before the erase, since held->second is gone afterwards.
  const auto held = keyed.find(key);
  if (held == keyed.end()) return;
  combined.remove(held->second);
  keyed.erase(held);
}

#define VUSK_VOICE_DEFINE(combined, keyed, add, remove)                                              \
  int32_t VoiceManager::add(Listener listener) { return Add(combined, keyed, std::move(listener)); } \
  void VoiceManager::remove(int32_t key) { Remove(combined, keyed, key); }
VUSK_VOICE_EVENTS(VUSK_VOICE_DEFINE)
#undef VUSK_VOICE_DEFINE

void VoiceManager::InitRecordMgr() { AndroidVoice::InitRecordMgr(); }

void VoiceManager::StartRecord() {
  AndroidVoice::StopPlay();
  if (PermissionProvider::Inst()->HasPermission(Code::Microphone)) return AndroidVoice::StartRecord();
  RequestMicrophonePermission(true);
}

void VoiceManager::StartRecordNoSaveFile() {
  AndroidVoice::StopPlay();
  if (PermissionProvider::Inst()->HasPermission(Code::Microphone))
    return AndroidVoice::StartRecordNoSaveFile();
  RequestMicrophonePermission(false);
}

void VoiceManager::StopRecord() { AndroidVoice::StopRecord(); }
void VoiceManager::CancelRecord() { AndroidVoice::CancelRecord(); }
void VoiceManager::Play(const std::string& path) { AndroidVoice::StartPlay(path); }
void VoiceManager::StopPlay() { AndroidVoice::StopPlay(); }
void VoiceManager::StopRecordNoSaveFile() { AndroidVoice::StopRecordNoSaveFile(); }
void VoiceManager::OnApplicationPause(bool) { AndroidVoice::StopPlay(); }

// One callback per variant, the same each time, so that a repeated request replaces the waiting one.
void VoiceManager::RequestMicrophonePermission(bool saveFile) {
  PermissionServiceMgr::Instance().RequestPermission(
      Code::Microphone, saveFile ? PermissionServiceMgr::OnPermissionCallback(&OnMicrophoneAnswer)
                                 : PermissionServiceMgr::OnPermissionCallback(&OnMicrophoneAnswerNoSaveFile));
}

// Granted: the recording screens close and the player starts again. Refused: the ordinary failure.
void VoiceManager::OnMicrophoneAnswer(bool granted) {
  if (granted) return EventManager::Broadcast(EnumEventType::OnVoiceRecordFinish, false);
  // A refusal takes the same message route as a failure reported by the service, so onRecordFailed
  // listeners need no separate case. Without the scene object the refusal passes silently.
  if (auto listener = engine::SceneObject::Find("VoiceListener"))
    listener->SendMessage("OnRecordFailed", reflect::Value("onRecordFail"));
}

void VoiceManager::OnMicrophoneAnswerNoSaveFile(bool granted) {
  D::Log(reflect::Value(std::string("[StartRecordNoSaveFile] success=") + (granted ? "True" : "False")));
  OnMicrophoneAnswer(granted);
}

VUSK_CLASS(VoiceManager, void) {
  type.static_field("m_bRecordPermitted", &Self::m_bRecordPermitted);
  type.static_field("recordVolumeDb", &Self::recordVolumeDb);
// Registers the operations under their macro names, so a new row in the event list is declared,
// defined and registered together.
#define VUSK_VOICE_REGISTER(combined, keyed, add, remove) \
  type.method(#add, &Self::add);                          \
  type.method(#remove, &Self::remove);
  VUSK_VOICE_EVENTS(VUSK_VOICE_REGISTER)
#undef VUSK_VOICE_REGISTER
  type.method("InitRecordMgr", &Self::InitRecordMgr);
  type.method("StartRecord", &Self::StartRecord);
  type.method("StopRecord", &Self::StopRecord);
  type.method("CancelRecord", &Self::CancelRecord);
  type.method("Play", &Self::Play);
  type.method("StopPlay", &Self::StopPlay);
  type.method("StartRecordNoSaveFile", &Self::StartRecordNoSaveFile);
  type.method("StopRecordNoSaveFile", &Self::StopRecordNoSaveFile);
  type.method("OnApplicationPause", &Self::OnApplicationPause);
}

/*
 * Receives the voice service's answers as string messages and passes them on to VoiceManager. Most
 * go through unchanged, while loudness and permission are first turned into values that other code
 * reads, such as the sampling in MicrophoneRecordMgr. One instance is kept across scene changes.
 */
#include "platform/voice/voice_listener.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "host/logging/d.h"
#include "host/utilities/utilities.h"
#include "platform/voice/voice_manager.h"
#include "reflect/builder.h"

void VoiceListener::Awake() {
  // An instance whose object is already gone does not count as a second one. A live one is only
  // reported; the newest takes over either way.
  if (Instance && Instance.get() != this && Instance->object())
    D::LogError(reflect::Value("more than one instance running!"));
  Instance = reflect::Ref<VoiceListener>(this);
  // The launch scene makes it; the service's answers must still arrive after the scenes change.
  engine::World::get().dont_destroy_on_load(*object());
}

void VoiceListener::OnDestroy() {
  // An older instance destroyed after a newer one woke must not clear the newer one's entry.
  if (Instance.get() == this) Instance = nullptr;
}

void VoiceListener::OnRecordStart(const std::string& arg) { VoiceManager::onRecordStart(arg); }
void VoiceListener::OnRecordSuccess(const std::string& arg) { VoiceManager::onRecordSuccess(arg); }
void VoiceListener::OnRecordFailed(const std::string& arg) { VoiceManager::onRecordFailed(arg); }
void VoiceListener::OnRecordCancel(const std::string& arg) { VoiceManager::onRecordCancel(arg); }
void VoiceListener::OnRecordReachedMaxTime(const std::string& arg) {
  VoiceManager::onRecordReachedMaxTime(arg);
}
// The names differ here: the service's prepare message is what VoiceManager takes as the start of
// playing.
void VoiceListener::OnPlayPrepare(const std::string& arg) { VoiceManager::onPlayStart(arg); }
void VoiceListener::OnPlayCompletion(const std::string& arg) { VoiceManager::onPlayCompletion(arg); }
void VoiceListener::OnPlayInterrupt(const std::string& arg) { VoiceManager::onPlayInterrupt(arg); }
void VoiceListener::OnPlayError(const std::string& arg) { VoiceManager::onPlayError(arg); }
void VoiceListener::OnAvaterCallBack(const std::string& arg) { VoiceManager::onPicMsg(arg); }

void VoiceListener::LogMsg(const std::string& arg) {
  D::Log(reflect::Value(arg));
  VoiceManager::onLogMsg(arg);
}

void VoiceListener::OnUpdateRecordVolume(const std::string& arg) {
  // Text that makes the parse throw is logged and the previous loudness stays, so a bad message
  // does not reach the caller as an exception. An arg of "42.5" stores 42.5 for the next sample.
  try {
    VoiceManager::recordVolumeDb = Utilities::SafeParseDouble(arg);
  } catch (const std::exception& failure) {
    D::LogError(reflect::Value(std::string("OnUpdateRecordVolume Parse Arg Fail: ") + failure.what()));
  }
}

void VoiceListener::OnUpdateRecordPermission(const std::string& arg) {
  // Only the exact text "Permitted" counts; "permitted" or an empty arg gives false. The flag is
  // set before the message is passed on, so code run by that call already sees the new state.
  VoiceManager::m_bRecordPermitted = arg == "Permitted";
  VoiceManager::onUpdateRecordPermission(arg);
}

// Callers that go by name find the methods under these strings, so a changed spelling, even in
// OnAvaterCallBack, would break them.
VUSK_CLASS(VoiceListener, engine::Component) {
  type.static_field("Instance", &Self::Instance);
  type.method("OnRecordStart", &Self::OnRecordStart);
  type.method("OnRecordSuccess", &Self::OnRecordSuccess);
  type.method("OnRecordFailed", &Self::OnRecordFailed);
  type.method("OnRecordCancel", &Self::OnRecordCancel);
  type.method("OnRecordReachedMaxTime", &Self::OnRecordReachedMaxTime);
  type.method("OnPlayPrepare", &Self::OnPlayPrepare);
  type.method("OnPlayCompletion", &Self::OnPlayCompletion);
  type.method("OnPlayInterrupt", &Self::OnPlayInterrupt);
  type.method("OnPlayError", &Self::OnPlayError);
  type.method("LogMsg", &Self::LogMsg);
  type.method("OnAvaterCallBack", &Self::OnAvaterCallBack);
  type.method("OnUpdateRecordVolume", &Self::OnUpdateRecordVolume);
  type.method("OnUpdateRecordPermission", &Self::OnUpdateRecordPermission);
}

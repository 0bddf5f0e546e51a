/*
 * Turns each voice operation into a call by name on the device's voice class, fetching the current
 * activity first where the operation takes one. The iOS part only checks the microphone
 * permission.
 */
#include "platform/voice/android_voice.h"

#include "platform/permission/permission_provider.h"
#include "platform/voice/voice_manager.h"

reflect::Value AndroidVoice::CurrentActivity() {
  return device::Gateway::current().call(kPlayerClass, "currentActivity", {});
}

// The method names are plain strings that the compiler cannot check, so they must match the device
// class exactly.
void AndroidVoice::Call(const char* method, const device::Arguments& args) {
  device::Gateway::current().call(SDK_PACKAGE, method, args);
}

void AndroidVoice::InitRecordMgr() { Call("InitRecordMgr", {CurrentActivity()}); }
void AndroidVoice::StartRecord() { Call("StartRecord", {CurrentActivity()}); }
void AndroidVoice::StopRecord() { Call("StopRecord"); }
void AndroidVoice::CancelRecord() { Call("CancelRecord"); }
void AndroidVoice::StartPlay(const std::string& path) {
  Call("StartPlay", {reflect::Value(path), CurrentActivity()});
}
void AndroidVoice::StopPlay() { Call("StopPlay"); }
void AndroidVoice::StartRecordNoSaveFile() { Call("StartRecordNoSaveFile", {CurrentActivity()}); }
void AndroidVoice::StopRecordNoSaveFile() { Call("StopRecordNoSaveFile"); }

// The request goes out only while the permission is missing; with it granted, this does nothing.
void IOSVoice::StartRecord() {
  if (!PermissionProvider::Inst()->HasPermission(PermissionProvider::PermissionRequestCodeEnum::Microphone))
    VoiceManager::RequestMicrophonePermission(true);
}

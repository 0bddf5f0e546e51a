#pragma once
// The voice service's device class, called by name through the device gateway. A failing call
// reaches the caller.
#include <string>

#include "device/gateway.h"

class AndroidVoice {
 public:
  static constexpr const char* SDK_PACKAGE = "com.corvane.vusk.VoiceService";
  /// The engine's player class on the device side; it gives the current activity.
  static constexpr const char* kPlayerClass = "com.corvane.vusk.Player";

  static void InitRecordMgr();
  static void StartRecord();
  static void StopRecord();
  static void CancelRecord();
  static void StartPlay(const std::string& path);
  static void StopPlay();
  static void StartRecordNoSaveFile();
  static void StopRecordNoSaveFile();

 private:
  /// The activity several calls take, read from the player class each time (it may change).
  static reflect::Value CurrentActivity();
  static void Call(const char* method, const device::Arguments& args = {});
};

/// The iOS edition's voice service: nothing records or plays, but a missing microphone permission
/// is still asked for.
class IOSVoice {
 public:
  static void InitRecordMgr() {}
  static void StartRecord();
  static void StopRecord() {}
  static void CancelRecord() {}
  static void StartPlay(const std::string&) {}
  static void StopPlay() {}
  static void StartRecordNoSaveFile() {}
  static void StopRecordNoSaveFile() {}
  static double GetRecordPeakPowerResult() { return 0; }
};

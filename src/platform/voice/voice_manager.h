#pragma once
// The client's side of the device's voice service. The service records (to a file, or only to
// measure loudness) and plays voice files; it answers by messages to the scene object
// "VoiceListener", and each message becomes an event here with its own listeners. Everything runs
// on the main thread.
#include <cstdint>
#include <map>
#include <string>

#include "reflect/delegate.h"

// clang-format off
/// The service's events: the combined listener, the keyed map, and the add and remove operations.
#define VUSK_VOICE_EVENTS(X) \
  X(onRecordStart, OnRecordStartCallbacks, AddOnRecordStartCallback, RemoveOnRecordStartCallback) \
  X(onRecordSuccess, OnRecordSuccessCallbacks, AddOnRecordSuccessCallback, RemoveOnRecordSuccessCallback) \
  X(onRecordFailed, OnRecordFailedCallbacks, AddOnRecordFailedCallback, RemoveOnRecordFailedCallback) \
  X(onRecordCancel, OnRecordCancelCallbacks, AddOnRecordCancelCallback, RemoveOnRecordCancelCallback) \
  X(onRecordReachedMaxTime, OnRecordReachedMaxTimeCallbacks, AddOnRecordReachedMaxTimeCallback, RemoveOnRecordReachedMaxTimeCallback) \
  X(onPlayStart, OnPlayStartCallbacks, AddOnPlayStartCallback, RemoveOnPlayStartCallback) \
  X(onPlayCompletion, OnPlayCompletionCallbacks, AddOnPlayCompletionCallback, RemoveOnPlayCompletionCallback) \
  X(onPlayInterrupt, OnPlayInterruptCallbacks, AddOnPlayInterruptCallback, RemoveOnPlayInterruptCallback) \
  X(onPlayError, OnPlayErrorCallbacks, AddOnPlayErrorCallback, RemoveOnPlayErrorCallback) \
  X(onLogMsg, OnLogMsgCallbacks, AddOnLogMsgCallback, RemoveOnLogMsgCallback) \
  X(onPicMsg, OnPicMsgCallbacks, AddOnPicMsgCallback, RemoveOnPicMsgCallback) \
  X(onUpdateRecordPermission, OnUpdateRecordPermissionCallbacks, AddOnUpdateRecordPermissionCallback, RemoveOnUpdateRecordPermissionCallback)
// clang-format on

class VoiceManager {
 public:
  using Listener = reflect::Delegate<void(std::string)>;
  using Combined = reflect::Multicast<std::string>;
  using Keyed = std::map<int32_t, Listener>;

  static inline bool m_bRecordPermitted = true;
  /// The last loudness the service reported, in its own scale (linear 0..1 on the desktop).
  static inline double recordVolumeDb = 0;

#define VUSK_VOICE_DECLARE(combined, keyed, add, remove) \
  static inline Combined combined;                       \
  static inline Keyed keyed;                             \
  static int32_t add(Listener listener);                 \
  static void remove(int32_t key);
  VUSK_VOICE_EVENTS(VUSK_VOICE_DECLARE)
#undef VUSK_VOICE_DECLARE

  static void InitRecordMgr();
  /// Stops playback, then records to a file; without the microphone permission it asks for it
  /// instead and records nothing.
  static void StartRecord();
  static void StopRecord();
  static void CancelRecord();
  /// Plays a local file.
  static void Play(const std::string& path);
  static void StopPlay();
  /// As StartRecord, keeping no file: only the loudness is reported.
  static void StartRecordNoSaveFile();
  static void StopRecordNoSaveFile();
  /// Playback stops whether the application pauses or resumes.
  static void OnApplicationPause(bool pauseStatus);

  /// Asks for the microphone instead of recording: granted closes the recording screens
  /// (OnVoiceRecordFinish(false)), refused fails the recording through "VoiceListener".
  static void RequestMicrophonePermission(bool saveFile);

 private:
  /// The listener's key: the one it already holds in any event, else a new one.
  static int32_t KeyOf(const Listener& listener);
  static int32_t Add(Combined& combined, Keyed& keyed, Listener listener);
  static void Remove(Combined& combined, Keyed& keyed, int32_t key);
  static void OnMicrophoneAnswer(bool granted);
  static void OnMicrophoneAnswerNoSaveFile(bool granted);

  static inline int32_t s_LastKey = 0;
};

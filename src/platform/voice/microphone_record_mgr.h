#pragma once
// The call-out meter's measurement: a recording without a file through the voice service, whose
// reported loudness is read every 0.3 s of game time and fed to the meter of each table window
// that shows and still wants it. The scripts start and stop it.
#include "engine/scene/component.h"
#include "engine/step/step_handle.h"

namespace VUSK::Engine {

class MicrophoneRecordMgr final : public engine::Component {
 public:
  /// The newest instance; a second live one is reported when it wakes.
  static inline reflect::Ref<MicrophoneRecordMgr> Inst;

  void Awake() override;
  void OnDestroy() override;

  /// Marks the shown table windows for feeding and starts the recording; with
  /// `bCalcRecordingVolume` (re)starts the one sampling step. Always true.
  bool StartRecording(bool bCalcRecordingVolume);
  /// Ends the recording and the sampling, zeroes the loudness and empties the shown meters.
  void StopRecording();

  reflect::Ref<engine::StepHandle> m_CalcRecordVolumeCo;
  float m_CurrVolume = 0;  ///< the last sampled loudness

 private:
  static engine::Step CalcRecordVolume(reflect::Ref<MicrophoneRecordMgr> self);
  void stop_sampling();
};

}  // namespace VUSK::Engine

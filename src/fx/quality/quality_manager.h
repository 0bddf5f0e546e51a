#pragma once
// One level per feature that can be made cheaper, and the average frame rate over play time
// reported as the script-given section it falls into.
#include <cstdint>
#include <map>
#include <vector>

#include "fx/quality/quality_listener.h"
#include "host/pools/singleton.h"
#include "reflect/delegate.h"

class QualityManager : public Singleton<QualityManager> {
 public:
  using CheckCallback = reflect::Delegate<void(int32_t)>;

  /// Listeners are told in registration order. A listener unregisters itself before it dies.
  void AddListener(IQualityListener* qualityListener);
  void RemoveListener(IQualityListener* qualityListener);
  bool HasListener(const IQualityListener* qualityListener) const;

  /// Notifies when the key is new or its level changed.
  void SetQualityLevel(eQualityLevelKey key, int32_t level);
  /// -1 when the key has no level, or while quality control is off.
  int32_t GetQualityLevel(eQualityLevelKey key) const;
  /// Tells every listener registered now; one removed by an earlier one is not told.
  void DispatchMsg(eQualityLevelKey key);

  bool get_OpenFPSDetection() const { return mOpenFPSDetection; }
  /// True resumes measuring, false pauses it.
  void set_OpenFPSDetection(bool open);
  int32_t get_FPSDetectionStep() const { return mFPSDetectionStep; }
  void set_FPSDetectionStep(int32_t step) { mFPSDetectionStep = step; }
  float get_DetectionMinDuration() const { return mDetectionMinDuration; }
  void set_DetectionMinDuration(float seconds) { mDetectionMinDuration = seconds; }

  /// Starts a measuring period at the engine's frame count and game time.
  void ResumeDetection();
  /// Adds the running period to the history.
  void PauseDetection();
  /// Forgets history, sections and callback; the measuring flag stays.
  void ResetDetection();
  /// Keeps the sections sorted ascending; section i is [value i, value i+1).
  void AddFPSSection(int32_t section);
  void SetDetectionFPSCallback(CheckCallback checkCallback);
  /// Reports the section of the average rate since measuring began, once it changed.
  void CheckFPSStatus();
  /// Each frame, from the application object.
  void Update();

  /// The master switch: while off, levels read -1 and nothing changes or measures.
  static inline bool OpenQualityControl = true;

  int32_t get_CrtSectionIndex() const { return mCrtSectionIndex; }
  const std::vector<int32_t>& get_FPSSectionList() const { return mFPSSectionList; }

 private:
  std::vector<IQualityListener*> mQualityListeners;
  std::map<eQualityLevelKey, int32_t> mQualityDic;
  bool mOpenFPSDetection = false;
  int32_t mCrtFpsStep = 0;
  int32_t mFPSDetectionStep = 5;
  float mDetectionMinDuration = 30;
  int32_t mHistoryTotalFrameCount = 0;
  float mHistoryTotalTime = 0;
  int32_t mCrtStartFrameCount = 0;
  float mCrtStartTime = 0;
  int32_t mCrtSectionIndex = 0;
  std::vector<int32_t> mFPSSectionList;
  CheckCallback mCrtCheckCallback;
};

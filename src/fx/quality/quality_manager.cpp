/*
 * Keeps an integer level for each quality feature and tells listeners when one changes;
 * separately, it averages the frame rate over play time and reports which section that average
 * lies in. A new level is stored before it is dispatched, so a listener calling quality_enabled
 * reads the new value. Measuring needs ResumeDetection to start a period, PauseDetection to add it
 * to the history, and regular Update calls to compare the average with the sorted sections.
 * OpenQualityControl gates levels, dispatch and measuring, while listeners can still join and
 * leave with it off.
 */
#include "fx/quality/quality_manager.h"

#include <algorithm>

#include "base/failure.h"
#include "engine/time/time.h"
#include "host/logging/d.h"
#include "reflect/builder.h"

// A stored negative level acts like no level at all: with current true, -1 gives true, 0 gives
// false and 2 gives true.
bool quality_enabled(eQualityLevelKey key, bool current) {
  const int32_t level = QualityManager::Instance().GetQualityLevel(key);
  return level < 0 ? current : level != 0;
}

// The list holds plain pointers and owns nothing. Null and repeated registrations are dropped, so
// a listener is not told twice of one change.
void QualityManager::AddListener(IQualityListener* qualityListener) {
  if (qualityListener && !HasListener(qualityListener)) mQualityListeners.push_back(qualityListener);
}

void QualityManager::RemoveListener(IQualityListener* qualityListener) {
  std::erase(mQualityListeners, qualityListener);
}

bool QualityManager::HasListener(const IQualityListener* qualityListener) const {
  return std::find(mQualityListeners.begin(), mQualityListeners.end(), qualityListener) !=
         mQualityListeners.end();
}

void QualityManager::SetQualityLevel(eQualityLevelKey key, int32_t level) {
  if (!OpenQualityControl) return;
  if (auto it = mQualityDic.find(key); it != mQualityDic.end()) {
    // An unchanged level stops here: setting 2 twice dispatches once.
    if (it->second == level) return;
    it->second = level;
  } else {
    mQualityDic.emplace(key, level);
  }
  DispatchMsg(key);
}

int32_t QualityManager::GetQualityLevel(eQualityLevelKey key) const {
  if (!OpenQualityControl) return -1;
  const auto it = mQualityDic.find(key);
  return it == mQualityDic.end() ? -1 : it->second;
}

void QualityManager::DispatchMsg(eQualityLevelKey key) {
  if (!OpenQualityControl) return;
  // Listeners switch themselves on and off, and so join and leave the list, while they are told.
  const std::vector<IQualityListener*> listeners = mQualityListeners;
  // The copy may still hold a listener destroyed by an earlier one; HasListener only compares
  // addresses, so that pointer is never followed. A listener that joins during the loop is not in
  // the copy and waits for the next dispatch.
  for (IQualityListener* listener : listeners)
    if (HasListener(listener)) listener->OnQualityChange(key);
}

void QualityManager::set_OpenFPSDetection(bool open) {
  if (!OpenQualityControl) return;
  mOpenFPSDetection = open;
  if (open)
    ResumeDetection();
  else
    PauseDetection();
}

// A start frame of 0 means that no period is running. Calling this during a period moves the start
// without adding the elapsed part to the history, so pause first to keep it.
void QualityManager::ResumeDetection() {
  if (!OpenQualityControl) return;
  const engine::Time& time = engine::Time::current();
  mCrtStartFrameCount = time.frame_count();
  mCrtStartTime = time.time();
}

void QualityManager::PauseDetection() {
  if (!OpenQualityControl) return;
  // A period from frame 100 to 400 over 10 seconds adds 300 frames and 10 seconds. The starts are
  // zeroed afterwards, so a second pause adds nothing.
  if (mCrtStartFrameCount > 0 && mCrtStartTime > 0) {
    const engine::Time& time = engine::Time::current();
    mHistoryTotalFrameCount += time.frame_count() - mCrtStartFrameCount;
    mHistoryTotalTime += time.time() - mCrtStartTime;
  }
  mCrtStartFrameCount = 0;
  mCrtStartTime = 0;
}

// With the measuring flag still on, Update goes on calling CheckFPSStatus, which returns early
// until ResumeDetection sets a new start.
void QualityManager::ResetDetection() {
  if (!OpenQualityControl) return;
  mHistoryTotalFrameCount = 0;
  mHistoryTotalTime = 0;
  mCrtStartFrameCount = 0;
  mCrtStartTime = 0;
  mCrtSectionIndex = 0;
  mFPSSectionList.clear();
  mCrtCheckCallback = {};
}

void QualityManager::AddFPSSection(int32_t section) {
  if (!OpenQualityControl) return;
  // Reported indexes are positions in this sorted list: adding 10 to 20, 30, 60 moves the section
  // from 30 to 60 from index 1 to index 2.
  mFPSSectionList.insert(std::upper_bound(mFPSSectionList.begin(), mFPSSectionList.end(), section), section);
}

void QualityManager::SetDetectionFPSCallback(CheckCallback checkCallback) {
  if (!OpenQualityControl) return;
  mCrtCheckCallback = std::move(checkCallback);
}

// History and running period count together. With no history, a start at frame 100 and second 10,
// and now frame 1300 and second 50, the rate is 1200 / 40 = 30; sections 20, 30, 60 then give
// index 1, as the lower bound is inclusive.
void QualityManager::CheckFPSStatus() {
  if (!OpenQualityControl || mCrtStartFrameCount <= 0 || mCrtStartTime <= 0) return;
  const engine::Time& time = engine::Time::current();
  const int32_t frames = mHistoryTotalFrameCount + (time.frame_count() - mCrtStartFrameCount);
  if (frames <= 0) return;
  const float seconds = mHistoryTotalTime + (time.time() - mCrtStartTime);
  if (!(seconds > mDetectionMinDuration)) return;
  const float fps = static_cast<float>(frames) / seconds;
  // Comparing i + 1 with the size keeps an empty list from wrapping below zero. A rate under the
  // first value or at or above the last one matches no section and leaves the index alone.
  for (size_t i = 0; i + 1 < mFPSSectionList.size(); ++i) {
    const auto index = static_cast<int32_t>(i);
    if (float(mFPSSectionList[i]) <= fps && fps < float(mFPSSectionList[i + 1]) &&
        index != mCrtSectionIndex) {
      // Stored before the call, so a callback that throws is not called again for the same
      // section, and one that calls ResetDetection keeps its reset index.
      mCrtSectionIndex = index;
      if (mCrtCheckCallback) {
        const CheckCallback callback = mCrtCheckCallback;  // it may set another
        try {
          callback(index);
        } catch (const std::exception& failure) {
          D::LogException(failure);
        }
      }
      return;
    }
  }
}

void QualityManager::Update() {
  if (!OpenQualityControl || !mOpenFPSDetection) return;
  // With the default step of 5 the check runs on every fifth counted call; a step of 1 or less
  // checks on each.
  if (++mCrtFpsStep >= mFPSDetectionStep) {
    CheckFPSStatus();
    mCrtFpsStep = 0;
  }
}

VUSK_ENUM(eQualityLevelKey) {
  type.value("Antialiasing", eQualityLevelKey::Antialiasing);
  type.value("Bloom", eQualityLevelKey::Bloom);
  type.value("Blur", eQualityLevelKey::Blur);
  type.value("ColorCorrection", eQualityLevelKey::ColorCorrection);
  type.value("OutlineLight", eQualityLevelKey::OutlineLight);
}

namespace {

QualityManager& quality() { return QualityManager::Instance(); }

}  // namespace

// Scripts reach the one instance through functions of the class.
VUSK_CLASS(QualityManager, void) {
  // A plain field: flipping it notifies nobody, and stored levels survive to be read again once it
  // is back on.
  type.static_field("OpenQualityControl", &Self::OpenQualityControl);
  type.method(
      "AddListener", +[](const reflect::Ref<reflect::Object>& listener) {
        auto* as_listener = dynamic_cast<IQualityListener*>(listener.get());
        if (!as_listener)
          throw base::Failure(base::FailureKind::Argument,
                              "QualityManager.AddListener: not a quality listener");
        quality().AddListener(as_listener);
      });
  type.method(
      "RemoveListener", +[](const reflect::Ref<reflect::Object>& listener) {
        // An object that is no listener casts to null, which is never in the list, so removing it
        // does nothing, whereas AddListener throws.
        quality().RemoveListener(dynamic_cast<IQualityListener*>(listener.get()));
      });
  type.method(
      "SetQualityLevel", +[](eQualityLevelKey key, int32_t level) { quality().SetQualityLevel(key, level); });
  type.method(
      "GetQualityLevel", +[](eQualityLevelKey key) { return quality().GetQualityLevel(key); });
  type.method(
      "DispatchMsg", +[](eQualityLevelKey key) { quality().DispatchMsg(key); });
  type.static_property(
      "OpenFPSDetection", +[] { return quality().get_OpenFPSDetection(); },
      +[](bool open) { quality().set_OpenFPSDetection(open); });
  type.static_property(
      "FPSDetectionStep", +[] { return quality().get_FPSDetectionStep(); },
      +[](int32_t step) { quality().set_FPSDetectionStep(step); });
  type.static_property(
      "DetectionMinDuration", +[] { return quality().get_DetectionMinDuration(); },
      +[](float seconds) { quality().set_DetectionMinDuration(seconds); });
  type.method(
      "ResumeDetection", +[] { quality().ResumeDetection(); });
  type.method(
      "PauseDetection", +[] { quality().PauseDetection(); });
  type.method(
      "ResetDetection", +[] { quality().ResetDetection(); });
  type.method(
      "AddFPSSection", +[](int32_t section) { quality().AddFPSSection(section); });
  type.method(
      "SetDetectionFPSCallback", +[](QualityManager::CheckCallback callback) {
        quality().SetDetectionFPSCallback(std::move(callback));
      });
  type.method(
      "CheckFPSStatus", +[] { quality().CheckFPSStatus(); });
  type.method(
      "Update", +[] { quality().Update(); });
}

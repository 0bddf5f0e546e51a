#pragma once
// Script errors to the crash-report SDK component on the same object. The launch scene carries the
// persistent object "SentrySdkReporter" with both components; no code makes them.
#include <string>

#include "engine/scene/component.h"
#include "platform/crash/crash_report_sdk.h"

class SentrySdkReporter final : public engine::Component {
 public:
  /// The first one in the current world, found once and kept while it lives; none when the scene
  /// has none.
  static reflect::Ref<SentrySdkReporter> Instance();

  /// Forgets the instance, so that the next use of another world finds or makes its own.
  void OnDestroy() override {
    if (_instance.get() == this) _instance = nullptr;
  }
  /// Takes the SDK component of its object and files it under the application's version.
  void Awake() override;
  /// Never fails towards the scripts: a failure, or a missing SDK component, is logged.
  void ReportLuaError(const std::string& stackTrace);

 private:
  static inline reflect::Ref<SentrySdkReporter> _instance;
  reflect::Ref<CrashReportSdk> _sentrySdk;
};

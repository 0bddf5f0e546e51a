#include "platform/crash/uni_crash_reporter.h"

#include "platform/crash/crash_log_crash_reporter.h"
#include "reflect/builder.h"

reflect::Ref<UniCrashReporter> UniCrashReporter::Instance() {
  static const reflect::Ref<UniCrashReporter> instance = reflect::make<UniCrashReporter>();
  return instance;
}

void UniCrashReporter::ReportLuaError(const std::string& stackTrace) {
  CrashLogCrashReporter::Instance()->ReportLuaError(stackTrace);
}

VUSK_CLASS(UniCrashReporter, reflect::Object) {
  type.static_property("Instance", &Self::Instance);
  type.method("ReportLuaError", &Self::ReportLuaError);
}

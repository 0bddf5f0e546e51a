#include "platform/crash/crash_report_sdk.h"

#include <nlohmann/json.hpp>

#include "device/desktop/crash_records.h"
#include "reflect/builder.h"

void CrashReportSdk::CaptureMessage(const std::string& message) {
  device::CrashRecords::write(kKind, message, {{"release", m_Version}});
}

VUSK_CLASS(CrashReportSdk, engine::Component) {
  type.property("version", &Self::get_version, &Self::set_version);
  type.method("CaptureMessage", &Self::CaptureMessage);
}

#pragma once
// The crash-report SDK's component: captured messages become crash records on disk, stamped with
// the release they came from, as the device's crash reports are.
#include <string>

#include "engine/scene/component.h"

class CrashReportSdk final : public engine::Component {
 public:
  static inline const std::string kKind = "CAPTURED_MESSAGE";

  /// The release the messages are filed under; "" until set.
  const std::string& get_version() const { return m_Version; }
  void set_version(const std::string& version) { m_Version = version; }

  /// Writes one record of kind kKind, masked; throws base::Failure (IO) when it cannot.
  void CaptureMessage(const std::string& message);

 private:
  std::string m_Version;
};

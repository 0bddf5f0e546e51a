#pragma once
// Crash records: one file a report below the data folder ("crash/"), kept until they are uploaded.
// Their texts go out to the crash-report service, so secrets in them are masked before they are
// written.
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

#include "base/json.h"

namespace device {

class CrashRecords {
 public:
  /// The folder of the process's records: "crash" below the persistent data folder.
  static std::filesystem::path folder();

  /// Writes one record and returns its path. `fields` are kept as they are, except that every text
  /// member of it (at any depth) is masked; "kind", "text" and "time" are added first. Throws
  /// base::Failure (IO) when the file cannot be written. Any thread.
  static std::filesystem::path write(std::string_view kind, std::string_view text, const base::Json& fields);
};

}  // namespace device

#pragma once
// Crash records: one file a report below the data folder ("crash/"), kept until they are uploaded.
// Their texts go out to the crash-report service, so secrets in them are masked before they are
// written.
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include "base/json.h"

namespace device {

class CrashRecords {
 public:
  /// Records waiting for upload that are kept; past this the oldest go, so that an error logged every
  /// frame cannot fill the disk.
  static constexpr size_t kKept = 256;

  /// The folder of the process's records: "crash" below the persistent data folder.
  static std::filesystem::path folder();

  /// Writes one record, drops the oldest beyond kKept, and returns its path. `fields` are kept as they are,
  /// except that every text member of it (at any depth) is masked; "kind", "text" and "time" are added first.
  /// Throws base::Failure (IO) when the file cannot be written. Any thread.
  static std::filesystem::path write(std::string_view kind, std::string_view text, const base::Json& fields);

  /// The record as write() would make it, without its time, and a fresh path for it in a folder that
  /// exists: what a fatal-signal handler writes later, when it may no longer build anything.
  static std::pair<std::filesystem::path, std::string> prepare(std::string_view kind, std::string_view text,
                                                               const base::Json& fields);
};

}  // namespace device

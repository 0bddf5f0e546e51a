#pragma once
// Copies every engine log message into one file a day, "Log/logyyyyMMdd.txt" in the persistent
// folder, for QA to read or upload. The launch scene carries it; no code makes it. Secrets in the
// messages are masked, as the file is uploaded.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/log/log.h"
#include "engine/scene/component.h"

class LogHandler final : public engine::Component {
 public:
  /// Size budget of the log folder in bytes, checked at start-up only.
  static constexpr int32_t DIR_SIZE_LIMITED = 50 * 1024 * 1024;
  static inline const std::string logFileDir = "Log";

  /// Start-up: keeps the object, trims the folder when it is at or over budget (the older half of
  /// the ".txt" files by name) and fixes the file of today's local date for the whole run. A
  /// failure is logged and nothing is written in this run.
  void Awake() override;
  /// Registers for the log messages of every thread.
  void OnEnable() override;
  void OnDisable() override;

  /// Empty until start-up succeeded.
  const std::string& get_logFilePath() const { return logFilePath; }

 private:
  struct File;

  std::string logFilePath;
  std::shared_ptr<File> m_File;  // shared with the listener, which another thread may still be running
  engine::Log::Listener m_Listener;
};

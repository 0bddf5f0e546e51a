#pragma once
// Shared by the engine core tests: a log that records, a frame driver on a manual clock, a folder.
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/step/step_runner.h"
#include "engine/time/time.h"

namespace core_test {

/// Replaces the log's handler while it lives.
class LogCapture {
 public:
  LogCapture() {
    engine::Log::set_handler([this](const engine::LogEntry& entry) {
      std::lock_guard guard(lock_);
      entries_.push_back(entry);
    });
  }
  ~LogCapture() { engine::Log::set_handler({}); }
  std::vector<engine::LogEntry> entries() {
    std::lock_guard guard(lock_);
    return entries_;
  }
  size_t count(engine::LogType type) {
    size_t n = 0;
    for (const auto& e : entries()) n += e.type == type;
    return n;
  }

 private:
  std::mutex lock_;
  std::vector<engine::LogEntry> entries_;
};

/// Frames of a fixed length on a manual clock, driving the runners given.
struct Frames {
  engine::ManualClock clock;
  engine::Time time{clock};
  engine::FrameMoment moment = engine::FrameMoment::Update;

  void run(std::initializer_list<engine::StepRunner*> runners, double seconds = 0.1) {
    clock.advance(seconds);
    time.begin_frame(seconds);
    for (auto m : {engine::FrameMoment::Update, engine::FrameMoment::EndOfFrame}) {
      moment = m;
      for (auto* runner : runners) runner->advance(m);
    }
    moment = engine::FrameMoment::Update;
  }
};

/// A fresh folder, removed with its content at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace core_test

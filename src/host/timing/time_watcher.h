#pragma once
// Measuring aids: the start-up trace, a stopwatch, and a scoped timer that logs its block's time.
#include <string>
#include <vector>

#include "engine/time/clock.h"
#include "reflect/object.h"

/// A stopwatch over a monotonic clock; the system's unless a test installs another.
class Stopwatch {
 public:
  /// The clock every stopwatch reads; it must outlive them.
  static void set_clock(const engine::Clock* clock) {
    clock_ = clock ? clock : &engine::SystemClock::instance();
  }

  void Start();
  void Stop();
  void Reset();
  void Restart();
  bool running() const { return running_; }
  double elapsed_milliseconds() const;

 private:
  static inline const engine::Clock* clock_ = &engine::SystemClock::instance();
  double started_ = 0;
  double elapsed_ = 0;  // seconds of the runs before the current one
  bool running_ = false;
};

class TimeWatcher final : public reflect::Object {
 public:
  static reflect::Ref<TimeWatcher> ConstructWatcher() { return reflect::make<TimeWatcher>(); }
  void Start() { stopwatch.Start(); }
  void Reset() { stopwatch.Reset(); }
  void Restart() { stopwatch.Restart(); }
  /// Stops and gives the elapsed milliseconds as the shortest text of the double.
  std::string End();

  Stopwatch stopwatch;
};

/// Logs "'tag' exec time: 1.234 (ms)" to the engine's info log when disposed or destroyed.
class SSTimer final : public reflect::Object {
 public:
  explicit SSTimer(std::string tag);
  ~SSTimer() override;
  void Dispose();

  std::string tag;
  Stopwatch stopWatch;

 private:
  bool disposed_ = false;
};

/// The start-up trace that launch and patch steps report to; it keeps nothing in this build.
class TimeTracker final : public reflect::Object {
 public:
  static reflect::Ref<TimeTracker> Instance();
  void TraceEvent(const std::string& name);
  void DumpFile(const std::string& file_name);
  /// Real seconds since start-up, "12.346".
  static std::string GetStartupSecondsString();

  std::vector<std::string> eventList;
};

#pragma once
// Clocks the engine reads, injected so that tests advance them by hand.
#include <chrono>
#include <cstdint>
#include <string>

#include "base/date_time.h"
#include "engine/current.h"

namespace engine {

/// Monotonic seconds since an arbitrary start.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double seconds() const = 0;
};

class SystemClock final : public Clock {
 public:
  double seconds() const override;
  static SystemClock& instance();
};

/// Moves only when told to.
class ManualClock final : public Clock {
 public:
  double seconds() const override { return now_; }
  void advance(double seconds) { now_ += seconds; }
  void set(double seconds) { now_ = seconds; }

 private:
  double now_ = 0;
};

/// Wall-clock time in UTC, for dates; the process's one is Current<UtcClock>.
class UtcClock {
 public:
  using TimePoint = std::chrono::sys_time<std::chrono::microseconds>;
  /// The system's clock unless set; a set clock stays where it is put until moved.
  TimePoint now() const;
  void set(TimePoint at) { fixed_ = at, is_fixed_ = true; }
  void advance(std::chrono::microseconds by) { fixed_ += by; }
  void use_system() { is_fixed_ = false; }

 private:
  TimePoint fixed_{};
  bool is_fixed_ = false;
};

/// The local time zone at an instant.
struct ZoneAt {
  std::chrono::seconds offset{0};  ///< local minus UTC
  bool daylight_saving = false;
  std::string abbreviation;  ///< "CET"; may be empty
};

/// The local time zone: the system's (TZ and the zone database) unless set to a fixed zone. The
/// process's one is Current<TimeZone>; dates take it as their zone.
class TimeZone final : public base::TimeZone {
 public:
  ZoneAt at(UtcClock::TimePoint instant) const;
  void set_fixed(ZoneAt zone) { fixed_ = std::move(zone), is_fixed_ = true; }
  void use_system() { is_fixed_ = false; }

  std::chrono::seconds utc_offset(const base::DateTime& utc) const override;
  bool is_daylight_saving(const base::DateTime& utc) const override;

 private:
  ZoneAt fixed_;
  bool is_fixed_ = false;
};

/// The process's clock as dates: UTC, and local in the process's zone.
base::DateTime utc_now();
base::DateTime local_now();

}  // namespace engine

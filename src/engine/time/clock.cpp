/*
 * Supplies real time and local dates: monotonic seconds for frame timing, a UTC clock and a time
 * zone. Both wall-clock types check is_fixed_ first, so a set time or zone wins over the system's,
 * and utc_now and local_now follow it through Current.
 */
#include "engine/time/clock.h"

#include <ctime>

namespace engine {

double SystemClock::seconds() const {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

SystemClock& SystemClock::instance() {
  static SystemClock clock;
  return clock;
}

UtcClock::TimePoint UtcClock::now() const {
  if (is_fixed_) return fixed_;
  return std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
}

ZoneAt TimeZone::at(UtcClock::TimePoint instant) const {
  if (is_fixed_) return fixed_;
  const std::time_t seconds = std::chrono::system_clock::to_time_t(
      std::chrono::time_point_cast<std::chrono::system_clock::duration>(instant));
  std::tm local{};
  localtime_r(&seconds, &local);
  // tm_isdst is negative when the system can't tell, so only a positive value counts as daylight
  // saving.
  return {std::chrono::seconds(local.tm_gmtoff), local.tm_isdst > 0, local.tm_zone ? local.tm_zone : ""};
}

std::chrono::seconds TimeZone::utc_offset(const base::DateTime& utc) const {
  return is_fixed_ ? fixed_.offset : base::system_time_zone().utc_offset(utc);
}

bool TimeZone::is_daylight_saving(const base::DateTime& utc) const {
  return is_fixed_ ? fixed_.daylight_saving : base::system_time_zone().is_daylight_saving(utc);
}

base::DateTime utc_now() {
  const auto since_epoch = Current<UtcClock>::get().now().time_since_epoch();
  // The cast to milliseconds drops the rest toward zero: 1,999 microseconds become 1 ms.
  return base::DateTime::from_unix_milliseconds(
      std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count());
}

base::DateTime local_now() { return utc_now().to_local(Current<TimeZone>::get()); }

}  // namespace engine

#pragma once
// Date-times as 100 ns ticks from 0001-01-01T00:00:00, with patterns ("yyyy-MM-dd HH:mm:ss") and ISO 8601.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace base {

constexpr std::int64_t kTicksPerMillisecond = 10'000;
constexpr std::int64_t kTicksPerSecond = 1000 * kTicksPerMillisecond;
constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;
/// Ticks of 1970-01-01T00:00:00.
constexpr std::int64_t kUnixEpochTicks = 719'162 * kTicksPerDay;
/// One tick past the last one of 9999-12-31.
constexpr std::int64_t kMaxTicksExclusive = 3'652'059 * kTicksPerDay;

enum class DateKind { Unspecified, Utc, Local };

class TimeZone;

class DateTime {
 public:
  DateTime() = default;
  /// Throws Argument outside 0001-01-01 .. 9999-12-31.
  explicit DateTime(std::int64_t ticks, DateKind kind = DateKind::Unspecified);
  /// Throws Argument for a part out of range (month 13, February 30, hour 24...).
  static DateTime from_parts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                             int millisecond = 0, DateKind kind = DateKind::Unspecified);
  static DateTime from_unix_milliseconds(std::int64_t milliseconds);  ///< a Utc value
  static DateTime utc_now();
  static DateTime now(const TimeZone& zone);

  static bool is_leap_year(int year);
  static int days_in_month(int year, int month);

  std::int64_t ticks() const { return ticks_; }
  DateKind kind() const { return kind_; }
  DateTime with_kind(DateKind kind) const { return DateTime(ticks_, kind); }
  /// Reads the clock as UTC, whatever the kind; convert a Local value with to_universal first.
  std::int64_t to_unix_milliseconds() const;

  int year() const;
  int month() const;
  int day() const;
  int hour() const { return static_cast<int>(ticks_ / kTicksPerHour % 24); }
  int minute() const { return static_cast<int>(ticks_ / kTicksPerMinute % 60); }
  int second() const { return static_cast<int>(ticks_ / kTicksPerSecond % 60); }
  int millisecond() const { return static_cast<int>(ticks_ / kTicksPerMillisecond % 1000); }
  int day_of_week() const;  ///< 0 = Sunday
  int day_of_year() const;  ///< 1-based
  DateTime date() const { return DateTime(ticks_ - ticks_ % kTicksPerDay, kind_); }
  std::int64_t time_of_day_ticks() const { return ticks_ % kTicksPerDay; }

  // Additions throw Argument when the result leaves the range. Fractional amounts round to the millisecond.
  DateTime add_ticks(std::int64_t ticks) const;
  DateTime add_seconds(double value) const;
  DateTime add_hours(double value) const;
  DateTime add_days(double value) const;
  /// Keeps the time of day; the day is clamped to the new month's length (Jan 31 + 1 month = Feb 28/29).
  DateTime add_months(int months) const;
  DateTime add_years(int years) const { return add_months(years * 12); }

  /// Utc stays; Local and Unspecified read as the zone's local time.
  DateTime to_universal(const TimeZone& zone) const;
  /// Local stays; Utc and Unspecified read as UTC.
  DateTime to_local(const TimeZone& zone) const;

  /// Custom patterns ("yyyy-MM-dd HH:mm:ss", "hh:mm tt", "MM/dd", "fff", quoted literals) or one standard
  /// letter (d D t T f F g G s u o M y R). "zzz" and "K" use the zone for Local and Unspecified values.
  /// Throws Format for an unknown standard letter or a bad pattern.
  std::string format(std::string_view pattern) const;
  std::string format(std::string_view pattern, const TimeZone& zone) const;

  friend bool operator==(const DateTime& a, const DateTime& b) { return a.ticks_ == b.ticks_; }
  friend auto operator<=>(const DateTime& a, const DateTime& b) { return a.ticks_ <=> b.ticks_; }

 private:
  DateTime add_checked(std::int64_t ticks) const;
  DateTime add_scaled(double value, std::int64_t milliseconds_per_unit) const;

  std::int64_t ticks_ = 0;
  DateKind kind_ = DateKind::Unspecified;
};

class TimeZone {
 public:
  virtual ~TimeZone() = default;
  /// Local clock minus UTC at the UTC instant.
  virtual std::chrono::seconds utc_offset(const DateTime& utc) const = 0;
  virtual bool is_daylight_saving(const DateTime& utc) const = 0;
  /// Offset that applies to a local clock reading. A reading that a shift skips or repeats takes the
  /// offset in force just before the shift.
  std::chrono::seconds utc_offset_for_local(const DateTime& local) const;
};

/// The process's zone, from the C library (TZ, /etc/localtime).
const TimeZone& system_time_zone();

class FixedTimeZone final : public TimeZone {
 public:
  explicit FixedTimeZone(std::chrono::seconds offset, bool daylight_saving = false)
      : offset_(offset), daylight_saving_(daylight_saving) {}
  std::chrono::seconds utc_offset(const DateTime&) const override { return offset_; }
  bool is_daylight_saving(const DateTime&) const override { return daylight_saving_; }

 private:
  std::chrono::seconds offset_;
  bool daylight_saving_;
};

/// A clock reading and, when the text had one, its offset from UTC.
struct IsoDateTime {
  DateTime clock;  ///< Utc when the text ended in "Z", else Unspecified
  std::optional<std::chrono::minutes> offset;
  /// Throws InvalidOperation when the text had no offset.
  DateTime utc() const;
};

/// "2026-12-28T20:31:54.123+08:00". Fraction digits 0..7; an offset of zero on a Utc clock writes "Z".
std::string to_iso8601(const DateTime& clock, std::optional<std::chrono::minutes> offset,
                       int fraction_digits = 3);
/// Utc values end in "Z", Local ones in the zone's offset, Unspecified ones in nothing.
std::string to_iso8601(const DateTime& value, const TimeZone& zone, int fraction_digits = 3);
/// Reads "yyyy-MM-dd[Thh:mm[:ss[.fffffff]]][Z|+hh:mm|+hhmm|+hh]"; a space may stand for "T". Throws Parse.
IsoDateTime parse_iso8601(std::string_view text);

}  // namespace base

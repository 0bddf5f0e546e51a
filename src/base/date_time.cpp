/*
 * Converts between a single count of 100 ns ticks and calendar fields, and reads and writes such
 * counts as text. Ticks split into a day number, which civil_from_days turns into year, month and
 * day, and a remainder holding the time of day; days_from_civil is the way back. The kind is a
 * label carried beside the ticks that decides whether a zone's offset applies. Arithmetic ends in
 * the checking constructor, so results stay in range. Patterned output runs through one loop in
 * format, which the ISO 8601 writer also uses, while the ISO reader walks its text with a cursor.
 */
#include "base/date_time.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "base/failure.h"

namespace base {

namespace {

constexpr const char* kDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};
constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};

// Days from 0001-01-01 of a proleptic Gregorian date (civil-date arithmetic on 400-year eras).
std::int64_t days_from_civil(int year, int month, int day) {
  // Years are counted from March, so January and February belong to the year before and the leap
  // day falls at the end of the counted year.
  std::int64_t y = year - (month <= 2 ? 1 : 0);
  std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  std::int64_t year_of_era = y - era * 400;
  // With March as month 0, (153 * m + 2) / 5 gives the days before month m: 0 for March, 31 for
  // April, 306 for January.
  std::int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  std::int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  // The two constants are the distances to 1970-01-01 from 0000-03-01 and from 0001-01-01. For
  // 0001-01-01 the day of era is 306, and 306 - 719468 + 719162 = 0.
  return era * 146097 + day_of_era - 719468 + 719162;
}

struct Civil {
  int year, month, day;
};

// Inverse of days_from_civil: day 0 becomes z = 306, year of era 0, March-based month 10, and so
// 0001-01-01.
Civil civil_from_days(std::int64_t days) {
  std::int64_t z = days - 719162 + 719468;
  std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  std::int64_t day_of_era = z - era * 146097;
  // Takes the leap days out before dividing by 365. The last term keeps the era's final day in
  // year 399: (146096 - 100 + 4 - 1) / 365 = 399, where without it the result would be 400.
  std::int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  std::int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  std::int64_t mp = (5 * day_of_year + 2) / 153;
  int day = static_cast<int>(day_of_year - (153 * mp + 2) / 5 + 1);
  int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {static_cast<int>(year_of_era + era * 400 + (month <= 2 ? 1 : 0)), month, day};
}

// The sign is not counted in the width, so -5 at width 2 gives "-05". Longer numbers are not cut.
std::string padded(std::int64_t value, int width) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
  return value < 0 ? "-" + digits : digits;
}

// Form 1 writes "-3", form 2 "-03" and other forms "-03:30" for an offset of -12600 seconds.
// Seconds are dropped before the sign is chosen, so -30 seconds gives "+00:00".
std::string offset_text(std::chrono::seconds offset, int form) {
  std::int64_t minutes = offset.count() / 60;
  std::string sign = minutes < 0 ? "-" : "+";
  minutes = minutes < 0 ? -minutes : minutes;
  if (form == 1) return sign + std::to_string(minutes / 60);
  if (form == 2) return sign + padded(minutes / 60, 2);
  return sign + padded(minutes / 60, 2) + ":" + padded(minutes % 60, 2);
}

// An empty result means that the letter is unknown. GMT is quoted because a bare M would expand to
// the month. The GMT and Z endings are plain literals: format writes the stored clock and does not
// convert it to UTC for them.
std::string_view standard_pattern(char letter) {
  switch (letter) {
    case 'd':
      return "MM/dd/yyyy";
    case 'D':
      return "dddd, dd MMMM yyyy";
    case 'f':
      return "dddd, dd MMMM yyyy HH:mm";
    case 'F':
      return "dddd, dd MMMM yyyy HH:mm:ss";
    case 'g':
      return "MM/dd/yyyy HH:mm";
    case 'G':
      return "MM/dd/yyyy HH:mm:ss";
    case 'm':
    case 'M':
      return "MMMM dd";
    case 'o':
    case 'O':
      return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
    case 'r':
    case 'R':
      return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
    case 's':
      return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
    case 't':
      return "HH:mm";
    case 'T':
      return "HH:mm:ss";
    case 'u':
      return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
    case 'y':
    case 'Y':
      return "yyyy MMMM";
    default:
      return {};
  }
}

}  // namespace

// Establishes 0 <= ticks_ < kMaxTicksExclusive. The accessors rely on it: with no negative ticks,
// plain / and % already give the floor and a remainder of zero or more.
DateTime::DateTime(std::int64_t ticks, DateKind kind) : ticks_(ticks), kind_(kind) {
  if (ticks < 0 || ticks >= kMaxTicksExclusive)
    fail(FailureKind::Argument, "ticks {} outside the date range", ticks);
}

bool DateTime::is_leap_year(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DateTime::days_in_month(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Must precede the table lookup, which indexes by month - 1.
  if (month < 1 || month > 12) fail(FailureKind::Argument, "month {} outside 1..12", month);
  return month == 2 && is_leap_year(year) ? 29 : kDays[month - 1];
}

DateTime DateTime::from_parts(int year, int month, int day, int hour, int minute, int second, int millisecond,
                              DateKind kind) {
  // The month tests come before days_in_month, so that a bad month is reported here with the whole
  // date rather than by that function.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > days_in_month(year, month) ||
      hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
      millisecond > 999) {
    fail(FailureKind::Argument, "no such date-time {}-{}-{} {}:{}:{}.{}", year, month, day, hour, minute,
         second, millisecond);
  }
  std::int64_t ticks = days_from_civil(year, month, day) * kTicksPerDay + hour * kTicksPerHour +
                       minute * kTicksPerMinute + second * kTicksPerSecond +
                       millisecond * kTicksPerMillisecond;
  return DateTime(ticks, kind);
}

DateTime DateTime::from_unix_milliseconds(std::int64_t milliseconds) {
  // Both quotients are exact, and the test precedes the multiplication below, so a huge input
  // fails instead of overflowing.
  constexpr std::int64_t kMin = -kUnixEpochTicks / kTicksPerMillisecond;
  constexpr std::int64_t kMax = (kMaxTicksExclusive - kUnixEpochTicks) / kTicksPerMillisecond;
  if (milliseconds < kMin || milliseconds >= kMax) {
    fail(FailureKind::Argument, "Unix time {} ms outside the date range", milliseconds);
  }
  return DateTime(kUnixEpochTicks + milliseconds * kTicksPerMillisecond, DateKind::Utc);
}

DateTime DateTime::utc_now() {
  auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::chrono::system_clock::now().time_since_epoch());
  // One tick is 100 ns, hence the division; system_clock counts from the Unix epoch.
  return DateTime(kUnixEpochTicks + since.count() / 100, DateKind::Utc);
}

DateTime DateTime::now(const TimeZone& zone) { return utc_now().to_local(zone); }

std::int64_t DateTime::to_unix_milliseconds() const {
  // One tick before the epoch gives -((1 + 9999) / 10000) = -1 ms, where plain division would give
  // 0.
  std::int64_t delta = ticks_ - kUnixEpochTicks;
  // Floor, so an instant before 1970 does not round towards the epoch.
  return delta >= 0 ? delta / kTicksPerMillisecond
                    : -((-delta + kTicksPerMillisecond - 1) / kTicksPerMillisecond);
}

int DateTime::year() const { return civil_from_days(ticks_ / kTicksPerDay).year; }
int DateTime::month() const { return civil_from_days(ticks_ / kTicksPerDay).month; }
int DateTime::day() const { return civil_from_days(ticks_ / kTicksPerDay).day; }
// Day 0, 0001-01-01, is a Monday, so adding 1 puts Sunday at 0. For 1970-01-01, 719163 % 7 = 4, a
// Thursday.
int DateTime::day_of_week() const { return static_cast<int>((ticks_ / kTicksPerDay + 1) % 7); }

int DateTime::day_of_year() const {
  return static_cast<int>(ticks_ / kTicksPerDay - days_from_civil(year(), 1, 1) + 1);
}

DateTime DateTime::add_checked(std::int64_t ticks) const {
  // Compares with the room left on each side instead of adding first, so a large positive amount
  // cannot overflow the sum.
  if ((ticks > 0 && ticks >= kMaxTicksExclusive - ticks_) || (ticks < 0 && -ticks > ticks_)) {
    fail(FailureKind::Argument, "adding {} ticks leaves the date range", ticks);
  }
  return DateTime(ticks_ + ticks, kind_);
}

DateTime DateTime::add_ticks(std::int64_t ticks) const { return add_checked(ticks); }

DateTime DateTime::add_scaled(double value, std::int64_t milliseconds_per_unit) const {
  double milliseconds = value * static_cast<double>(milliseconds_per_unit);
  // The cast below truncates towards zero, so adding half a unit away from zero makes it round:
  // -2.6 ms becomes -3.1 and then -3.
  milliseconds += milliseconds >= 0 ? 0.5 : -0.5;
  constexpr double kLimit = static_cast<double>(kMaxTicksExclusive / kTicksPerMillisecond);
  // Written as a negated "less than" so that NaN fails too. It also bounds the value before the
  // cast and the multiplication, neither of which could hold an arbitrary double; add_checked then
  // makes the exact range test.
  if (!(std::fabs(milliseconds) < kLimit))
    fail(FailureKind::Argument, "adding {} leaves the date range", value);
  return add_checked(static_cast<std::int64_t>(milliseconds) * kTicksPerMillisecond);
}

DateTime DateTime::add_seconds(double value) const { return add_scaled(value, 1000); }
DateTime DateTime::add_hours(double value) const { return add_scaled(value, 3'600'000); }
DateTime DateTime::add_days(double value) const { return add_scaled(value, 86'400'000); }

DateTime DateTime::add_months(int months) const {
  Civil c = civil_from_days(ticks_ / kTicksPerDay);
  // Counts months from year 0 so that division carries the year. 2024-01-31 plus one month gives
  // 24289, which is year 2024, remainder 1, February, with the day cut to 29.
  std::int64_t total = static_cast<std::int64_t>(c.year) * 12 + (c.month - 1) + months;
  std::int64_t year = total / 12;
  int month = static_cast<int>(total % 12) + 1;
  // Also rejects negative totals, whose remainder would give a month below 1, before days_in_month
  // sees them.
  if (year < 1 || year > 9999) fail(FailureKind::Argument, "adding {} months leaves the date range", months);
  int day = std::min(c.day, days_in_month(static_cast<int>(year), month));
  return DateTime(days_from_civil(static_cast<int>(year), month, day) * kTicksPerDay + time_of_day_ticks(),
                  kind_);
}

DateTime DateTime::to_universal(const TimeZone& zone) const {
  if (kind_ == DateKind::Utc) return *this;
  auto offset = zone.utc_offset_for_local(*this);
  // Relabels first because add_checked keeps the kind. A clock near either end of the range can
  // throw here.
  return DateTime(ticks_, DateKind::Utc).add_checked(-offset.count() * kTicksPerSecond);
}

DateTime DateTime::to_local(const TimeZone& zone) const {
  if (kind_ == DateKind::Local) return *this;
  // The zone is asked about a UTC instant, so an Unspecified value is labelled Utc for the lookup.
  DateTime utc(ticks_, DateKind::Utc);
  return DateTime(ticks_, DateKind::Local).add_checked(zone.utc_offset(utc).count() * kTicksPerSecond);
}

std::string DateTime::format(std::string_view pattern) const { return format(pattern, system_time_zone()); }

// A lone letter is replaced by its standard pattern, and the loop then expands runs of equal
// letters, the run length choosing the form. Other characters are copied, apart from quotes,
// escapes and percent signs.
std::string DateTime::format(std::string_view pattern, const TimeZone& zone) const {
  if (pattern.empty()) pattern = "G";
  if (pattern.size() == 1) {
    std::string_view standard = standard_pattern(pattern[0]);
    if (standard.empty()) fail(FailureKind::Format, "\"{}\" is not a date format", pattern);
    pattern = standard;
  }
  // Lets one letter act as a custom specifier: "%d" on the 5th writes "5", while "d" alone is the
  // standard short date.
  if (pattern.size() == 2 && pattern[0] == '%') pattern.remove_prefix(1);
  Civil c = civil_from_days(ticks_ / kTicksPerDay);
  // Called just for z and K, so other patterns need no zone lookup. The zone expects a UTC
  // instant, hence to_universal first.
  auto offset = [&]() -> std::chrono::seconds {
    if (kind_ == DateKind::Utc) return std::chrono::seconds(0);
    return zone.utc_offset(to_universal(zone));
  };
  std::string out;
  for (std::size_t i = 0; i < pattern.size();) {
    char c0 = pattern[i];
    std::size_t run = 1;
    while (i + run < pattern.size() && pattern[i + run] == c0) ++run;
    int n = static_cast<int>(run);
    switch (c0) {
      case 'y':
        // For 2005, "y" gives "5", "yy" gives "05" and "yyyy" gives "2005".
        out += n <= 2 ? padded(c.year % 100, n) : padded(c.year, n);
        break;
      case 'M':
        if (n <= 2) {
          out += padded(c.month, n);
        } else {
          std::string_view name = kMonthNames[c.month - 1];
          out += n == 3 ? name.substr(0, 3) : name;
        }
        break;
      case 'd':
        if (n <= 2) {
          out += padded(c.day, n);
        } else {
          std::string_view name = kDayNames[day_of_week()];
          out += n == 3 ? name.substr(0, 3) : name;
        }
        break;
      case 'h':
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        out += padded(hour() % 12 == 0 ? 12 : hour() % 12, std::min(n, 2));
        break;
      case 'H':
        out += padded(hour(), std::min(n, 2));
        break;
      case 'm':
        out += padded(minute(), std::min(n, 2));
        break;
      case 's':
        out += padded(second(), std::min(n, 2));
        break;
      case 't':
        out += n == 1 ? (hour() < 12 ? "A" : "P") : (hour() < 12 ? "AM" : "PM");
        break;
      case 'f':
      case 'F': {
        if (n > 7) fail(FailureKind::Format, "date format \"{}\": more than 7 fraction digits", pattern);
        // A tick is the seventh decimal place, so the remainder is padded to 7 digits and then
        // cut, not rounded: .9999999 under "fff" gives "999".
        std::string digits = padded(ticks_ % kTicksPerSecond, 7).substr(0, static_cast<std::size_t>(n));
        if (c0 == 'F') {
          // For all zeros the search returns npos, and npos + 1 wraps to 0, which erases the whole
          // string. The point already written is then taken back, so "ss.FFF" on a whole second
          // shows no trailing point.
          digits.erase(digits.find_last_not_of('0') + 1);
          if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
        }
        out += digits;
        break;
      }
      case 'z':
        out += offset_text(offset(), std::min(n, 3));
        break;
      case 'K':
        // Unspecified values write nothing here, although "zzz" gives them the zone's offset.
        for (int k = 0; k < n; ++k) {
          if (kind_ == DateKind::Utc) out += 'Z';
          if (kind_ == DateKind::Local) out += offset_text(offset(), 3);
        }
        break;
      case 'g':
        out += "A.D.";
        break;
      case '\'':
      case '"': {
        // The closing quote must be the same character, so one kind can enclose the other.
        // Backslashes inside are copied as they are. The branch moves i itself and skips the run
        // step, since a run such as '' is an opening and a closing quote.
        std::size_t end = pattern.find(c0, i + 1);
        if (end == std::string_view::npos)
          fail(FailureKind::Format, "date format \"{}\": unclosed quote", pattern);
        out += pattern.substr(i + 1, end - i - 1);
        i = end + 1;
        continue;
      }
      case '\\':
        if (i + 1 >= pattern.size())
          fail(FailureKind::Format, "date format \"{}\" ends in an escape", pattern);
        out += pattern[i + 1];
        i += 2;
        continue;
      case '%':
        ++i;
        continue;
      default:
        out.append(run, c0);
        break;
    }
    i += run;
  }
  return out;
}

std::chrono::seconds TimeZone::utc_offset_for_local(const DateTime& local) const {
  auto at = [](std::int64_t ticks) {
    // Clamping keeps the probes constructible for readings near either end of the range.
    return DateTime(std::clamp<std::int64_t>(ticks, 0, kMaxTicksExclusive - 1), DateKind::Utc);
  };
  // Samples the offset a day either side to get the candidates around a possible shift.
  auto before = utc_offset(at(local.ticks() - kTicksPerDay));
  auto after = utc_offset(at(local.ticks() + kTicksPerDay));
  // An offset fits when the instant it implies really has that offset in the zone.
  auto fits = [&](std::chrono::seconds offset) {
    return utc_offset(at(local.ticks() - offset.count() * kTicksPerSecond)) == offset;
  };
  // Take a shift from +1 h to +2 h at 01:00 UTC. Local 02:30 is skipped: neither offset fits, so
  // +1 h is returned. At 03:30 only +2 h fits. When a reading repeats, both fit and the earlier
  // offset wins.
  if (fits(before) || !fits(after)) return before;
  return after;
}

namespace {

class SystemTimeZone final : public TimeZone {
 public:
  // POSIX does not require localtime_r to load the TZ setting itself, so it is loaded here.
  SystemTimeZone() { tzset(); }
  std::chrono::seconds utc_offset(const DateTime& utc) const override {
    std::tm parts{};
    return std::chrono::seconds(local_parts(utc, parts) ? parts.tm_gmtoff : 0);
  }
  bool is_daylight_saving(const DateTime& utc) const override {
    std::tm parts{};
    // tm_isdst is negative when the answer is unknown, which counts as no.
    return local_parts(utc, parts) && parts.tm_isdst > 0;
  }

 private:
  static bool local_parts(const DateTime& utc, std::tm& parts) {
    std::int64_t delta = utc.ticks() - kUnixEpochTicks;
    // Floors to whole seconds: one tick before the epoch is second -1, not 0.
    std::time_t seconds =
        static_cast<std::time_t>(delta / kTicksPerSecond - (delta % kTicksPerSecond < 0 ? 1 : 0));
    return localtime_r(&seconds, &parts) != nullptr;
  }
};

}  // namespace

const TimeZone& system_time_zone() {
  // Built once, on the first call, and kept until exit, so the returned reference stays valid for
  // callers.
  static const SystemTimeZone zone;
  return zone;
}

DateTime IsoDateTime::utc() const {
  if (!offset) fail(FailureKind::InvalidOperation, "the date-time text had no offset");
  // Works from the raw ticks whatever the clock's kind: 20:31 at +08:00 becomes 12:31 UTC. The
  // subtraction can throw at the ends of the range.
  return DateTime(clock.ticks(), DateKind::Utc).add_ticks(-offset->count() * kTicksPerMinute);
}

std::string to_iso8601(const DateTime& clock, std::optional<std::chrono::minutes> offset,
                       int fraction_digits) {
  if (fraction_digits < 0 || fraction_digits > 7) {
    fail(FailureKind::Argument, "ISO 8601 fraction digits {} outside 0..7", fraction_digits);
  }
  // The pattern has no z or K, so the zone is a placeholder that is never consulted.
  std::string out = clock.format("yyyy'-'MM'-'dd'T'HH':'mm':'ss", FixedTimeZone(std::chrono::seconds(0)));
  if (fraction_digits > 0) out += "." + padded(clock.ticks() % kTicksPerSecond, 7).substr(0, fraction_digits);
  if (offset) {
    // Both conditions matter: a zero offset on a clock that is not Utc is written "+00:00".
    if (offset->count() == 0 && clock.kind() == DateKind::Utc) return out + "Z";
    out += offset_text(*offset, 3);
  }
  return out;
}

std::string to_iso8601(const DateTime& value, const TimeZone& zone, int fraction_digits) {
  switch (value.kind()) {
    case DateKind::Utc:
      return to_iso8601(value, std::chrono::minutes(0), fraction_digits);
    case DateKind::Local: {
      auto offset = zone.utc_offset(value.to_universal(zone));
      // Offsets are written in whole minutes, so any seconds are cut towards zero.
      return to_iso8601(value, std::chrono::duration_cast<std::chrono::minutes>(offset), fraction_digits);
    }
    case DateKind::Unspecified:
      break;
  }
  return to_iso8601(value, std::nullopt, fraction_digits);
}

IsoDateTime parse_iso8601(std::string_view text) {
  std::size_t i = 0;
  // Holds i by reference, so the message gives the position reached. The parsing below relies on
  // this call not returning.
  auto bad = [&](std::string_view why) -> void {
    fail(FailureKind::Parse, "date-time \"{}\": {} at {}", text, why, i);
  };
  // Takes exactly the given number of digits and accepts no sign, so results are never negative.
  auto number = [&](int digits) {
    int value = 0;
    for (int k = 0; k < digits; ++k, ++i) {
      if (i >= text.size() || text[i] < '0' || text[i] > '9') bad("expected a digit");
      value = value * 10 + (text[i] - '0');
    }
    return value;
  };
  auto expect = [&](char c) {
    if (i >= text.size() || text[i] != c) bad(std::string("expected '") + c + "'");
    ++i;
  };
  int year = number(4);
  expect('-');
  int month = number(2);
  expect('-');
  int day = number(2);
  int hour = 0, minute = 0, second = 0;
  std::int64_t fraction = 0;
  // The time is optional, and a bare date means midnight. Once a separator is read, hours and
  // minutes are required.
  if (i < text.size() && (text[i] == 'T' || text[i] == 't' || text[i] == ' ')) {
    ++i;
    hour = number(2);
    expect(':');
    minute = number(2);
    if (i < text.size() && text[i] == ':') {
      ++i;
      second = number(2);
      if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
        ++i;
        int digits = 0;
        std::int64_t scale = kTicksPerSecond;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
          // The first digit is worth 1,000,000 ticks and each next one a tenth of that, so ".123"
          // gives 1,230,000. Digits past the seventh are consumed but dropped without rounding.
          if (digits++ < 7) fraction += (scale /= 10) * (text[i] - '0');
          ++i;
        }
        if (digits == 0) bad("expected fraction digits");
      }
    }
  }
  // Checked here although from_parts checks again, so that bad text raises Parse rather than
  // Argument. The month tests must precede days_in_month for the same reason.
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > DateTime::days_in_month(year, month) ||
      hour > 23 || minute > 59 || second > 59) {
    bad("no such date-time");
  }
  // Only "Z" makes the clock Utc; a numeric offset, even +00:00, leaves it Unspecified and is
  // returned beside it.
  DateKind kind = DateKind::Unspecified;
  std::optional<std::chrono::minutes> offset;
  if (i < text.size() && (text[i] == 'Z' || text[i] == 'z')) {
    ++i;
    kind = DateKind::Utc;
    offset = std::chrono::minutes(0);
  } else if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    int sign = text[i++] == '-' ? -1 : 1;
    int hours = number(2);
    int minutes = 0;
    if (i < text.size() && text[i] == ':') {
      ++i;
      minutes = number(2);
    } else if (i < text.size()) {
      // Without a colon, whatever follows the hours must be two minute digits.
      minutes = number(2);
    }
    if (minutes > 59 || hours * 60 + minutes > 14 * 60) bad("offset out of range");
    offset = std::chrono::minutes(sign * (hours * 60 + minutes));
  }
  if (i != text.size()) bad("unexpected text");
  // The fraction is added as ticks because from_parts takes nothing finer than a millisecond. It
  // is under one second, so it cannot leave the range.
  DateTime clock = DateTime::from_parts(year, month, day, hour, minute, second, 0, kind).add_ticks(fraction);
  return {clock, offset};
}

}  // namespace base

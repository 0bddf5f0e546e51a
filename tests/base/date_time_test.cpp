/*
 * Tests calendar arithmetic, pattern formatting, ISO 8601 text and time zone offsets. Most cases
 * build a DateTime from parts and compare it with a value or text worked out beforehand, many
 * starting from the shared constant kSample. Zones are passed in as fixed offsets, except in the
 * last test, which changes the TZ variable of the whole process and puts it back at its end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "base/date_time.h"
#include "base/failure.h"

namespace {

using base::DateKind;
using base::DateTime;
using namespace std::chrono_literals;

// Made without a kind; tests that need one take a copy through with_kind, which leaves the clock
// reading as it is.
const DateTime kSample = DateTime::from_parts(2026, 12, 28, 20, 31, 54, 123);

TEST(DateTime, CalendarMatchesKnownTicks) {
  // Ticks are 100 ns long and count from 0001-01-01: 62'135'596'800 seconds up to 1970, times
  // 10'000'000.
  EXPECT_EQ(DateTime::from_parts(1970, 1, 1).ticks(), 621'355'968'000'000'000);
  // One millisecond, or 10'000 ticks, before the end of year 9999.
  EXPECT_EQ(DateTime::from_parts(9999, 12, 31, 23, 59, 59, 999).ticks(), 3'155'378'975'999'990'000);
  EXPECT_EQ(DateTime::from_parts(2026, 12, 28, 20, 31, 54, 123, DateKind::Utc).to_unix_milliseconds(),
            1'798'489'914'123);
  struct Case {
    int year, month, day, week_day, year_day;
  };
  // Monday is week day 1. Day 60 is 1 March in 1900, which is no leap year (31 + 28 + 1), but 29
  // February in 2000 and 2024 (31 + 29).
  const Case cases[] = {{1, 1, 1, 1, 1},      {1900, 3, 1, 4, 60},    {2000, 2, 29, 2, 60},
                        {2024, 2, 29, 4, 60}, {2026, 12, 28, 1, 362}, {9999, 12, 31, 5, 365}};
  for (const auto& c : cases) {
    DateTime value = DateTime::from_parts(c.year, c.month, c.day, 13, 14, 15, 16);
    EXPECT_EQ(value.year(), c.year);
    EXPECT_EQ(value.month(), c.month);
    EXPECT_EQ(value.day(), c.day);
    EXPECT_EQ(value.day_of_week(), c.week_day) << c.year;
    EXPECT_EQ(value.day_of_year(), c.year_day) << c.year;
    EXPECT_EQ(value.hour() * 10000 + value.minute() * 100 + value.second(), 131415);
    EXPECT_EQ(value.millisecond(), 16);
  }
  // 2023 has no 29 February. Months end at 12 and hours at 23, and ticks may not be negative.
  EXPECT_THROW(DateTime::from_parts(2023, 2, 29), base::Failure);
  EXPECT_THROW(DateTime::from_parts(2024, 13, 1), base::Failure);
  EXPECT_THROW(DateTime::from_parts(2024, 1, 1, 24), base::Failure);
  EXPECT_THROW(DateTime(-1), base::Failure);
}

TEST(DateTime, UnixMillisecondsAndAdditions) {
  // The last value is 0001-01-01, the earliest date there is; one millisecond less must fail
  // below.
  for (std::int64_t ms :
       {std::int64_t{0}, std::int64_t{-1}, std::int64_t{1'798'489'914'123}, -62'135'596'800'000}) {
    EXPECT_EQ(DateTime::from_unix_milliseconds(ms).to_unix_milliseconds(), ms);
  }
  // Times before 1970 have to round down to the day before; cutting toward zero would put -1 ms on
  // the wrong day.
  DateTime before_epoch = DateTime::from_unix_milliseconds(-1);
  EXPECT_EQ(before_epoch.format("yyyy-MM-dd HH:mm:ss.fff"), "1969-12-31 23:59:59.999");
  EXPECT_THROW(DateTime::from_unix_milliseconds(-62'135'596'800'001), base::Failure);

  // The day is clamped to the length of the target month, so 31 January becomes 28 or 29 February,
  // and the time of day stays.
  EXPECT_EQ(DateTime::from_parts(2026, 1, 31).add_months(1), DateTime::from_parts(2026, 2, 28));
  EXPECT_EQ(DateTime::from_parts(2024, 1, 31, 5).add_months(1), DateTime::from_parts(2024, 2, 29, 5));
  // Month 3 minus 3 borrows from the year and gives December 2023.
  EXPECT_EQ(DateTime::from_parts(2024, 3, 15).add_months(-3), DateTime::from_parts(2023, 12, 15));
  EXPECT_EQ(DateTime::from_parts(2024, 2, 29).add_years(1), DateTime::from_parts(2025, 2, 28));
  // A day and a half is 36 hours: 28 December 20:31 goes to 30 December 08:31.
  EXPECT_EQ(kSample.add_days(1.5), DateTime::from_parts(2026, 12, 30, 8, 31, 54, 123));
  // The result is exactly 20:31:00.000 because the argument counts as whole milliseconds, -54.123;
  // the remaining 0.4 ms would otherwise lead into the minute before.
  EXPECT_EQ(kSample.add_seconds(-54.1234), DateTime::from_parts(2026, 12, 28, 20, 31, 0, 0));
  EXPECT_EQ(kSample.add_hours(-20.5).hour(), 0);
  EXPECT_THROW(DateTime().add_ticks(-1), base::Failure);
  EXPECT_THROW(DateTime::from_parts(9999, 12, 31).add_days(1), base::Failure);
  // This many days fit no integer tick count, so the range has to be checked before the
  // conversion.
  EXPECT_THROW(kSample.add_days(1e300), base::Failure);
  EXPECT_THROW(kSample.add_years(8000), base::Failure);
}

TEST(DateTime, Patterns) {
  const base::FixedTimeZone zone(8h);
  const DateTime local = kSample.with_kind(DateKind::Local);
  // A lone letter such as "d" or "t" names a whole standard pattern; "%d" asks for the day alone.
  // F drops trailing zeros where f keeps them, so "FFFFF" gives 123. Quotes and the backslash make
  // letters literal.
  const std::pair<const char*, const char*> cases[] = {
      {"yyyy-MM-dd HH:mm:ss", "2026-12-28 20:31:54"},
      {"yyyy-MM-dd hh:mm:ss", "2026-12-28 08:31:54"},
      {"hh:mm tt", "08:31 PM"},
      {"h t", "8 P"},
      {"MM/dd", "12/28"},
      {"fff", "123"},
      {"ss.FFFFF", "54.123"},
      {"ddd, dd MMM yyyy", "Mon, 28 Dec 2026"},
      {"dddd MMMM", "Monday December"},
      {"yy M/d H:m:s", "26 12/28 20:31:54"},
      {"'Day' d \"at\" \\H", "Day 28 at H"},
      {"%d", "28"},
      {"zzz|zz|z|K", "+08:00|+08|+8|+08:00"},
      {"t", "20:31"},
      {"T", "20:31:54"},
      {"d", "12/28/2026"},
      {"s", "2026-12-28T20:31:54"},
      {"o", "2026-12-28T20:31:54.1230000+08:00"},
  };
  for (auto [pattern, expected] : cases) EXPECT_EQ(local.format(pattern, zone), expected) << pattern;
  // Hour 0 reads as 12 on the 12-hour clock.
  EXPECT_EQ(DateTime::from_parts(2026, 1, 2, 0, 5).format("hh:mm tt"), "12:05 AM");
  // With no milliseconds left to show, FFF takes the dot before it away too.
  EXPECT_EQ(DateTime::from_parts(2026, 1, 2, 5, 6, 7).format("ss.FFF"), "07");
  // A UTC value ignores the zone passed in: K gives Z and zzz gives +00:00 in spite of the 8
  // hours.
  EXPECT_EQ(kSample.with_kind(DateKind::Utc).format("HH:mmK zzz", zone), "20:31Z +00:00");
  for (const char* bad : {"fffffffff", "'abc", "Q", "x\\"}) {
    try {
      kSample.format(bad, zone);
      ADD_FAILURE() << bad;
    } catch (const base::Failure& failure) {
      EXPECT_EQ(failure.kind(), base::FailureKind::Format) << bad;
    }
  }
}

TEST(Iso8601, RoundTripsAcrossOffsets) {
  // The last case would fall before year 1 in UTC. It parses because clock and offset are kept
  // apart and are not combined until utc() is called.
  const std::pair<const char*, int> cases[] = {
      {"2026-12-28T20:31:54.123+08:00", 8 * 60},
      {"2026-12-28T20:31:54.123-03:30", -(3 * 60 + 30)},
      {"2026-12-28T20:31:54.123Z", 0},
      {"0001-01-01T00:00:00.000+14:00", 14 * 60},
  };
  for (auto [text, minutes] : cases) {
    base::IsoDateTime parsed = base::parse_iso8601(text);
    ASSERT_TRUE(parsed.offset) << text;
    EXPECT_EQ(parsed.offset->count(), minutes);
    EXPECT_EQ(base::to_iso8601(parsed.clock, parsed.offset), text);
  }
  base::IsoDateTime east = base::parse_iso8601("2026-12-28T20:31:54.123+08:00");
  EXPECT_EQ(east.utc(), DateTime::from_parts(2026, 12, 28, 12, 31, 54, 123));
  EXPECT_EQ(east.utc().kind(), DateKind::Utc);
  EXPECT_EQ(base::parse_iso8601("2026-12-28T20:31:54Z").clock.kind(), DateKind::Utc);

  base::IsoDateTime plain = base::parse_iso8601("2026-12-28 20:31");
  // Without an offset the text names no moment, so utc() fails rather than assume a zone.
  EXPECT_FALSE(plain.offset);
  EXPECT_EQ(plain.clock, DateTime::from_parts(2026, 12, 28, 20, 31));
  EXPECT_THROW(plain.utc(), base::Failure);
  EXPECT_EQ(base::parse_iso8601("2026-12-28").clock, DateTime::from_parts(2026, 12, 28));
  // Nine fraction digits are cut to seven, not rounded: .123456789 leaves 1'234'567 ticks. The
  // offset may also lack its colon.
  EXPECT_EQ(base::parse_iso8601("2026-12-28T20:31:54.123456789-0800").clock.ticks() % base::kTicksPerSecond,
            1'234'567);
  EXPECT_EQ(base::to_iso8601(kSample, std::nullopt, 0), "2026-12-28T20:31:54");

  const base::FixedTimeZone zone(-5h);
  DateTime utc = kSample.with_kind(DateKind::Utc);
  EXPECT_EQ(base::to_iso8601(utc, zone), "2026-12-28T20:31:54.123Z");
  // 20:31 at -5 hours is 15:31; the kind decides whether Z or an offset is written.
  EXPECT_EQ(base::to_iso8601(utc.to_local(zone), zone), "2026-12-28T15:31:54.123-05:00");
  EXPECT_EQ(utc.to_local(zone).to_universal(zone), utc);

  // Beside impossible dates and hours, this refuses an offset of 15 hours, a dot without digits, a
  // date without dashes and a trailing space.
  for (const char* bad : {"", "2026-13-01", "2026-02-30", "2026-12-28T25:00", "2026-12-28T20:31:54+15:00",
                          "2026-12-28X", "2026-12-28T20:31:54.", "20261228", "2026-12-28T20:31:54+08:00 "}) {
    try {
      base::parse_iso8601(bad);
      ADD_FAILURE() << bad;
    } catch (const base::Failure& failure) {
      EXPECT_EQ(failure.kind(), base::FailureKind::Parse) << bad;
    }
  }
}

// The system zone follows TZ; a zone with daylight saving shows the offset changing and the shifts handled.
TEST(TimeZone, SystemZoneFollowsDaylightSaving) {
  // The value is copied, as setenv may invalidate the pointer that getenv returned.
  const char* saved = std::getenv("TZ");
  std::string previous = saved ? saved : "";
  setenv("TZ", "America/New_York", 1);
  tzset();
  const base::TimeZone& zone = base::system_time_zone();
  DateTime summer = DateTime::from_parts(2026, 7, 1, 12, 0, 0, 0, DateKind::Utc);
  DateTime winter = DateTime::from_parts(2026, 1, 1, 12, 0, 0, 0, DateKind::Utc);
  EXPECT_EQ(zone.utc_offset(summer), -4h);
  EXPECT_TRUE(zone.is_daylight_saving(summer));
  EXPECT_EQ(zone.utc_offset(winter), -5h);
  EXPECT_FALSE(zone.is_daylight_saving(winter));
  // 02:30 on 8 March does not exist and 01:30 on 1 November comes twice: both take the earlier offset.
  EXPECT_EQ(zone.utc_offset_for_local(DateTime::from_parts(2026, 3, 8, 2, 30)), -5h);
  EXPECT_EQ(zone.utc_offset_for_local(DateTime::from_parts(2026, 11, 1, 1, 30)), -4h);
  // By 03:00 the clocks have gone back, so the standard offset holds again.
  EXPECT_EQ(zone.utc_offset_for_local(DateTime::from_parts(2026, 11, 1, 3, 0)), -5h);
  EXPECT_EQ(summer.to_local(zone).hour(), 8);
  // A variable that was unset has to be removed, not set to the empty copy. The checks above are
  // EXPECT, so a failed one still reaches this restore.
  if (saved) {
    setenv("TZ", previous.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

}  // namespace

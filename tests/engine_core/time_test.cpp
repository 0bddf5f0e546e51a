/*
 * Checks the arithmetic of frame time. Most tests build a Time over a ManualClock, begin frames of
 * chosen lengths and compare the totals. A length passed to begin_frame feeds the totals directly,
 * while realtime_since_startup follows the clock, so the two can be moved apart. The last test
 * covers the settable UTC clock and time zone instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/failure.h"
#include "engine/time/time.h"

namespace {

struct Accumulation {
  const char* name;
  double first, step;  // the first frame's length, then every other's
  float target;
  bool inclusive;  // counts frames while time() <= target, else while time() < target
  int frames;      // with 32-bit sums
};

TEST(TimeTest, TotalsAccumulateAsFloats) {
  const Accumulation cases[] = {
      {"a tenth at a time up to one", 0.1, 0.1, 1.0f, false, 10},  // 11 with 64-bit sums
      {"0.10 to 0.15 by 0.01", 0.1, 0.01, 0.15f, true, 7},         // 6 with 64-bit sums
      {"a thirtieth at a time up to one", 1.0 / 30, 1.0 / 30, 1.0f, false, 30},
  };
  for (const Accumulation& c : cases) {
    SCOPED_TRACE(c.name);
    engine::ManualClock clock;
    engine::Time time(clock);
    time.begin_frame(c.first);
    int frames = 1;
    // Ten float additions of 0.1 land just above 1 and stop at frame 10. The limit of 1000 turns a
    // total that never arrives into a failure, not a hang.
    while ((c.inclusive ? time.time() <= c.target : time.time() < c.target) && frames < 1000) {
      time.begin_frame(c.step);
      ++frames;
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(time.frame_count(), c.frames);
    EXPECT_EQ(time.delta_time(), static_cast<float>(c.step));
  }
}

TEST(TimeTest, ScaleZeroStopsScaledTimeOnly) {
  engine::ManualClock clock;
  engine::Time time(clock);
  time.begin_frame(0.1);
  time.set_time_scale(0);
  EXPECT_EQ(time.delta_time(), 0.1f);  // the scale applies from the next frame
  for (int i = 0; i < 3; ++i) {
    clock.advance(0.5);
    time.begin_frame(0.1);
  }
  EXPECT_EQ(time.delta_time(), 0.0f);
  EXPECT_EQ(time.time(), 0.1f);
  EXPECT_EQ(time.unscaled_delta_time(), 0.1f);
  EXPECT_FLOAT_EQ(time.unscaled_time(), 0.4f);
  EXPECT_EQ(time.realtime_since_startup(), 1.5f);  // the clock's, not the sum of frame lengths
  EXPECT_EQ(time.frame_count(), 4);
}

TEST(TimeTest, ScaleIsClampedAndRefusesNaN) {
  engine::ManualClock clock;
  engine::Time time(clock);
  time.set_time_scale(2.5f);
  // The refused value must leave the earlier 2.5 in place.
  EXPECT_THROW(time.set_time_scale(std::numeric_limits<float>::quiet_NaN()), base::Failure);
  EXPECT_EQ(time.time_scale(), 2.5f);
  time.set_time_scale(-1);
  EXPECT_EQ(time.time_scale(), 0.0f);
  time.set_time_scale(std::numeric_limits<float>::infinity());
  EXPECT_EQ(time.time_scale(), 100.0f);
}

TEST(TimeTest, LongFrameIsCappedInScaledTimeAndSmoothingFollows) {
  engine::ManualClock clock;
  engine::Time time(clock);
  time.set_time_scale(2);
  time.begin_frame(5.0);  // a stall: scaled time moves by the cap only
  // Matches a cap of 1/3 second applied before the scale: 1/3 * 2.
  EXPECT_FLOAT_EQ(time.delta_time(), 2.0f / 3.0f);
  EXPECT_EQ(time.unscaled_delta_time(), 5.0f);
  EXPECT_FLOAT_EQ(time.smooth_delta_time(), 2.0f / 3.0f);
  // Enough frames for the average to forget the stall and settle at 0.01 * 2.
  for (int i = 0; i < 50; ++i) time.begin_frame(0.01);
  EXPECT_NEAR(time.smooth_delta_time(), 0.02f, 1e-4f);
  time.begin_frame(std::numeric_limits<double>::quiet_NaN());  // a broken measurement adds nothing
  EXPECT_EQ(time.delta_time(), 0.0f);
}

TEST(TimeTest, MeasuredFramesReadTheClock) {
  engine::ManualClock clock;
  clock.set(100);
  engine::Time time(clock);
  clock.advance(0.25);
  time.begin_frame();
  clock.advance(0.125);
  time.begin_frame();
  EXPECT_EQ(time.delta_time(), 0.125f);
  // 0.25 + 0.125: the first measured frame counts from the clock's 100 at construction, not from
  // zero. Both lengths are exact in binary, so equality holds.
  EXPECT_EQ(time.time(), 0.375f);
}

TEST(TimeTest, UtcClockAndZoneCanBeSet) {
  using namespace std::chrono;
  engine::UtcClock utc;
  const auto at = sys_days(year(2024) / 3 / 31) + hours(1);
  utc.set(at);
  utc.advance(seconds(90));
  EXPECT_EQ(utc.now(), at + seconds(90));
  engine::TimeZone zone;
  zone.set_fixed({hours(2), true, "CEST"});
  EXPECT_EQ(zone.at(utc.now()).offset, hours(2));
  EXPECT_TRUE(zone.at(utc.now()).daylight_saving);
  utc.use_system();
  // Back on the system clock, the set time no longer shows.
  EXPECT_GT(utc.now(), at);
}

}  // namespace

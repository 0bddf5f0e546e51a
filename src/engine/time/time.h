#pragma once
// Frame time: what a frame lasted, scaled and not, and the totals since start. 32-bit floats, as
// scripts have always seen them, so that sums round the same way frame after frame.
#include <cstdint>

#include "engine/current.h"
#include "engine/time/clock.h"

namespace engine {

/// Read through Time::current() by the engine and scripts; the loop owns the one it installs.
class Time {
 public:
  /// Real time comes from `clock`, which must outlive this.
  explicit Time(const Clock& clock = SystemClock::instance());

  static Time& current() { return Current<Time>::get(); }

  /// Starts a frame that lasted `unscaled_seconds` (a fixed-step loop passes the step): applies the
  /// time scale set since the last frame, the maximum delta, and advances the totals.
  void begin_frame(double unscaled_seconds);
  /// Starts a frame whose length is the real time since the previous one (or since start).
  void begin_frame();

  float delta_time() const { return delta_; }
  float unscaled_delta_time() const { return unscaled_delta_; }
  float smooth_delta_time() const { return smooth_delta_; }
  float time() const { return time_; }  ///< scaled, since start
  float unscaled_time() const { return unscaled_time_; }
  float realtime_since_startup() const;
  int32_t frame_count() const { return frame_count_; }

  float time_scale() const { return time_scale_; }
  /// Clamped to 0..100; NaN is refused with a Failure (kind Argument). Applies from the next frame.
  void set_time_scale(float scale);
  float maximum_delta_time() const { return maximum_delta_; }
  /// Caps the unscaled delta a frame adds to scaled time; clamped to at least a millisecond.
  void set_maximum_delta_time(float seconds);

 private:
  const Clock* clock_;
  double start_;
  double last_frame_;
  float delta_ = 0, unscaled_delta_ = 0, smooth_delta_ = 0;
  float time_ = 0, unscaled_time_ = 0;
  int32_t frame_count_ = 0;
  float time_scale_ = 1;
  float maximum_delta_ = 1.0f / 3.0f;
};

}  // namespace engine

/*
 * Turns a frame's length into scaled, unscaled and smoothed deltas and running totals, and exposes
 * them to scripts. The loop calls one begin_frame per frame; between calls the deltas and totals
 * stay put, so readers within a frame agree, while realtime_since_startup reads the clock at the
 * moment of the call.
 */
#include "engine/time/time.h"

#include <algorithm>
#include <cmath>

#include "base/failure.h"
#include "reflect/builder.h"

namespace engine {

namespace {
constexpr float kSmoothing = 0.2f;  // weight of the newest frame in the smoothed delta
constexpr float kMaxScale = 100.0f;
}  // namespace

Time::Time(const Clock& clock) : clock_(&clock), start_(clock.seconds()), last_frame_(start_) {}

void Time::begin_frame(double unscaled_seconds) {
  const float raw =
      std::isfinite(unscaled_seconds) ? std::max(0.0f, static_cast<float>(unscaled_seconds)) : 0.0f;
  unscaled_delta_ = raw;
  // The cap comes before the scale: a 1 s frame with a cap of 0.25 and a scale of 2 adds 0.5 s to
  // scaled time, while unscaled time gets the full second.
  delta_ = std::min(raw, maximum_delta_) * time_scale_;
  // The first frame seeds the average, which would otherwise climb from zero. Later, a smoothed
  // 0.010 and a new 0.020 give 0.012.
  smooth_delta_ = frame_count_ == 0 ? delta_ : smooth_delta_ + (delta_ - smooth_delta_) * kSmoothing;
  time_ += delta_;
  unscaled_time_ += raw;
  ++frame_count_;
  // Refreshed even when the caller passed a fixed step, so a later begin_frame() measures from
  // this frame.
  last_frame_ = clock_->seconds();
}

void Time::begin_frame() {
  const double previous = last_frame_;
  begin_frame(clock_->seconds() - previous);
}

float Time::realtime_since_startup() const { return static_cast<float>(clock_->seconds() - start_); }

void Time::set_time_scale(float scale) {
  // NaN compares false with both bounds, so clamp would not catch it, and one frame would turn
  // time_ into NaN for good.
  if (std::isnan(scale)) base::fail(base::FailureKind::Argument, "Time scale must be a number");
  time_scale_ = std::clamp(scale, 0.0f, kMaxScale);
}

void Time::set_maximum_delta_time(float seconds) {
  if (std::isnan(seconds)) base::fail(base::FailureKind::Argument, "Maximum delta time must be a number");
  maximum_delta_ = std::max(seconds, 0.001f);
}

}  // namespace engine

// Scripts see the process's frame time as static properties.
VUSK_CLASS(engine::Time, void) {
  using engine::Time;
  type.static_property(
      "deltaTime", +[] { return Time::current().delta_time(); });
  type.static_property(
      "unscaledDeltaTime", +[] { return Time::current().unscaled_delta_time(); });
  type.static_property(
      "smoothDeltaTime", +[] { return Time::current().smooth_delta_time(); });
  type.static_property(
      "time", +[] { return Time::current().time(); });
  type.static_property(
      "unscaledTime", +[] { return Time::current().unscaled_time(); });
  type.static_property(
      "realtimeSinceStartup", +[] { return Time::current().realtime_since_startup(); });
  type.static_property(
      "frameCount", +[] { return Time::current().frame_count(); });
  type.static_property(
      "timeScale", +[] { return Time::current().time_scale(); },
      +[](float scale) { Time::current().set_time_scale(scale); });
  type.static_property(
      "maximumDeltaTime", +[] { return Time::current().maximum_delta_time(); },
      +[](float seconds) { Time::current().set_maximum_delta_time(seconds); });
}

/*
 * Maps a tween's progress to eased progress, with one formula or helper for each curve.
 * evaluate_ease() is the entry: it picks the case and hands the bounce, elastic and flash families
 * to helpers that take the same progress. Nothing is stored between calls, so equal arguments give
 * equal results. The curves start at 0 and end at 1, apart from INTERNAL_Zero, but the back and
 * elastic ones leave that range on the way, so a caller must not rely on a result between 0 and 1.
 */
#include "engine/tween/ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kHalfPi = kPi / 2;

// Four parabolas of the same width factor, each shifted to its own low point. As n is d squared,
// neighbouring arcs meet at exactly 1. For t = 0.5 the second arc applies: t becomes about
// -0.0455, and n * t * t + 0.75 gives 0.7656.
float out_bounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) return t -= 1.5f / d, n * t * t + 0.75f;
  if (t < 2.5f / d) return t -= 2.25f / d, n * t * t + 0.9375f;
  return t -= 2.625f / d, n * t * t + 0.984375f;
}

/// The elastic curve's phase shift for an amplitude and period; amplitudes below 1 act as 1.
float elastic_shift(float& amplitude, float period) {
  // The amplitude is changed in the caller too, through the reference. Below 1 the asin would get
  // an argument above 1 and return NaN. An amplitude of 1 with period 0.3 shifts by 0.075, the
  // default 1.70158 by about 0.03.
  if (amplitude < 1) {
    amplitude = 1;
    return period / 4;
  }
  return period / (2 * kPi) * std::asin(1 / amplitude);
}

float in_elastic(float t, float amplitude, float period) {
  // The ends are returned outright, because at 0 the power is still 1/1024 and the curve would
  // start slightly off.
  if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
  const float s = elastic_shift(amplitude, period);
  t -= 1;
  return -(amplitude * std::pow(2.0f, 10 * t) * std::sin((t - s) * 2 * kPi / period));
}

float out_elastic(float t, float amplitude, float period) {
  if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
  const float s = elastic_shift(amplitude, period);
  // The shift makes the sine equal to -1 / amplitude at t = 0, so the curve leaves from 0 whatever
  // the amplitude.
  return amplitude * std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / period) + 1;
}

/// Flashes: the value runs between start and end an odd number of times, so that it ends at the
/// end; each run follows `shape`, and with a decay the returns to the start grow shallower.
template <class Shape>
float flash(float t, float flashes, float decay, Shape shape) {
  // Rounded up, then made odd: 4 flashes give 5 runs, and the default overshoot 1.70158 gives 3.
  // Zero or less gives a single run.
  int runs = std::max(1, static_cast<int>(std::ceil(flashes)));
  if (runs % 2 == 0) ++runs;
  const float at = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(runs);
  // At t = 1 the product equals the number of runs; the limit keeps it in the last run with a
  // local progress of 1, which lands on the end value.
  const int run = std::min(runs - 1, static_cast<int>(at));
  const float local = shape(at - static_cast<float>(run));
  // How far the odd run k falls back towards the start.
  auto depth = [&](int k) {
    return 1 - std::clamp(decay, 0.0f, 1.0f) * static_cast<float>(k) / static_cast<float>(runs);
  };
  if (run % 2 == 1) return 1 - depth(run) * local;
  // A rising run starts where the falling run before it stopped, so the value does not jump. With
  // 3 runs and decay 1, run 1 falls to 1/3 and run 2 climbs from 1/3 to 1.
  const float floor = run == 0 ? 0 : 1 - depth(run - 1);
  return floor + (1 - floor) * local;
}

float in_quad(float t) { return t * t; }
float out_quad(float t) { return -t * (t - 2); }
float in_out_quad(float t) { return t < 0.5f ? 2 * t * t : -2 * t * t + 4 * t - 1; }

}  // namespace

float evaluate_ease(Ease ease, float t, float overshoot, float period) {
  // The elastic cases use this replaced period. The flash cases take the raw one, where 0 means no
  // decay.
  const float p = period > 0 ? period : 0.3f;
  const float s = overshoot;
  switch (ease) {
    case Ease::InSine:
      return 1 - std::cos(t * kHalfPi);
    case Ease::OutSine:
      return std::sin(t * kHalfPi);
    case Ease::InOutSine:
      return -0.5f * (std::cos(kPi * t) - 1);
    case Ease::InQuad:
      return in_quad(t);
    case Ease::OutQuad:
      return out_quad(t);
    case Ease::InOutQuad:
      return in_out_quad(t);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      // Here and below, the comma shifts the local copy of t first and the formula then uses the
      // shifted value.
      return t -= 1, t * t * t + 1;
    case Ease::InOutCubic:
      return t < 0.5f ? 4 * t * t * t : (t -= 1, 4 * t * t * t + 1);
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart:
      return t -= 1, 1 - t * t * t * t;
    case Ease::InOutQuart:
      return t < 0.5f ? 8 * t * t * t * t : (t -= 1, 1 - 8 * t * t * t * t);
    case Ease::InQuint:
      return t * t * t * t * t;
    case Ease::OutQuint:
      return t -= 1, t * t * t * t * t + 1;
    case Ease::InOutQuint:
      return t < 0.5f ? 16 * t * t * t * t * t : (t -= 1, 16 * t * t * t * t * t + 1);
    case Ease::InExpo:
      // The power never reaches 0 (it is 1/1024 at t = 0), so the exact end is returned by hand;
      // OutExpo does the same at 1.
      return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
    case Ease::OutExpo:
      return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
      return t < 0.5f ? 0.5f * std::pow(2.0f, 20 * t - 10) : 1 - 0.5f * std::pow(2.0f, -20 * t + 10);
    case Ease::InCirc:
      // Rounding or a t just past 1 could make the root's argument negative and the result NaN,
      // hence the floor of 0.
      return 1 - std::sqrt(std::max(0.0f, 1 - t * t));
    case Ease::OutCirc:
      return t -= 1, std::sqrt(std::max(0.0f, 1 - t * t));
    case Ease::InOutCirc:
      return t < 0.5f ? 0.5f * (1 - std::sqrt(std::max(0.0f, 1 - 4 * t * t)))
                      : (t = 2 * t - 2, 0.5f * (std::sqrt(std::max(0.0f, 1 - t * t)) + 1));
    case Ease::InElastic:
      return in_elastic(t, overshoot, p);
    case Ease::OutElastic:
      return out_elastic(t, overshoot, p);
    case Ease::InOutElastic:
      // The halves take the period of a curve twice as long, as each covers half the time.
      return t < 0.5f ? 0.5f * in_elastic(2 * t, overshoot, p * 1.5f)
                      : 0.5f * out_elastic(2 * t - 1, overshoot, p * 1.5f) + 0.5f;
    case Ease::InBack:
      // Dips below 0 before rising: with overshoot 1.70158, t = 0.5 gives about -0.088.
      return t * t * ((s + 1) * t - s);
    case Ease::OutBack:
      return t -= 1, t * t * ((s + 1) * t + s) + 1;
    case Ease::InOutBack: {
      // Both halves give 0.5 at the middle for any k, so the scaled overshoot causes no step
      // there.
      const float k = s * 1.525f;
      return t < 0.5f ? 2 * t * t * ((k + 1) * 2 * t - k)
                      : (t = 2 * t - 2, 0.5f * (t * t * ((k + 1) * t + k) + 2));
    }
    case Ease::InBounce:
      return 1 - out_bounce(1 - t);
    case Ease::OutBounce:
      return out_bounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? 0.5f * (1 - out_bounce(1 - 2 * t)) : 0.5f * out_bounce(2 * t - 1) + 0.5f;
    case Ease::Flash:
      return flash(t, overshoot, period, [](float x) { return x; });
    case Ease::InFlash:
      return flash(t, overshoot, period, in_quad);
    case Ease::OutFlash:
      return flash(t, overshoot, period, out_quad);
    case Ease::InOutFlash:
      return flash(t, overshoot, period, in_out_quad);
    case Ease::INTERNAL_Zero:
      return 1;
    default:
      // Reached by Linear, Unset and INTERNAL_Custom: a custom curve is not run here.
      return t;
  }
}

}  // namespace engine

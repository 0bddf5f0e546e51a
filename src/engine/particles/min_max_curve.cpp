/*
 * Evaluates particle values that are constants, curves or gradients, for a time t and a pick
 * between two alternatives. The mode decides which fields count; the others are ignored. Gradients
 * sort their keys when these are set, and the shared sampler depends on that order. Unset curves
 * read as 0 and unset gradients as opaque white, so evaluation needs no checks by the caller.
 */
#include "engine/particles/min_max_curve.h"

#include <algorithm>

namespace engine {

namespace {

// Between two values or two colours alike, for the key sampler; t is not clamped.
float curve_lerp(float a, float b, float t) { return lerp_unclamped(a, b, t); }
Color curve_lerp(const Color& a, const Color& b, float t) {
  return {lerp_unclamped(a.r, b.r, t), lerp_unclamped(a.g, b.g, t), lerp_unclamped(a.b, b.b, t),
          lerp_unclamped(a.a, b.a, t)};
}

float curve_at(const reflect::Ref<AnimationCurve>& curve, float t) {
  return curve ? curve->Evaluate(t) : 0.f;
}

// Looks at key values only, not at the curve between them. The search starts at 0, so a curve
// whose keys are all negative gives 0.
float curve_max(const reflect::Ref<AnimationCurve>& curve) {
  float best = 0;
  if (curve)
    for (const auto& k : curve->keys()) best = std::max(best, k.value);
  return best;
}

Color gradient_at(const reflect::Ref<Gradient>& g, float t) { return g ? g->Evaluate(t) : Color(1, 1, 1, 1); }

}  // namespace

// The pick matters only in the two-value modes, and curveMultiplier only for curves. Curves
// reading 1 and 3 at t, with pick 0.5 and multiplier 10, give 2 * 10 = 20.
float MinMaxCurve::Evaluate(float t, float pick) const {
  switch (mode) {
    case ParticleSystemCurveMode::Constant:
      return constantMax;
    case ParticleSystemCurveMode::TwoConstants:
      return curve_lerp(constantMin, constantMax, pick);
    case ParticleSystemCurveMode::Curve:
      return curve_at(curveMax, t) * curveMultiplier;
    case ParticleSystemCurveMode::TwoCurves:
      return curve_lerp(curve_at(curveMin, t), curve_at(curveMax, t), pick) * curveMultiplier;
  }
  return 0;
}

float MinMaxCurve::multiplier() const {
  return mode == ParticleSystemCurveMode::Constant || mode == ParticleSystemCurveMode::TwoConstants
             ? constantMax
             : curveMultiplier;
}

void MinMaxCurve::set_multiplier(float value) {
  switch (mode) {
    case ParticleSystemCurveMode::Constant:
      constantMin = constantMax = value;
      break;
    case ParticleSystemCurveMode::TwoConstants:
      // Keep the range's shape; a zero upper end gives nothing to scale from.
      constantMin = constantMax != 0 ? constantMin * (value / constantMax) : value;
      // Written last, because the line above divides by the old upper end: 2 and 4 set to 8 become
      // 2 * (8 / 4) = 4 and 8.
      constantMax = value;
      break;
    default:
      curveMultiplier = value;
  }
}

float MinMaxCurve::max_value() const {
  switch (mode) {
    case ParticleSystemCurveMode::Constant:
      return constantMax;
    case ParticleSystemCurveMode::TwoConstants:
      return std::max(constantMin, constantMax);
    case ParticleSystemCurveMode::Curve:
      return curve_max(curveMax) * curveMultiplier;
    case ParticleSystemCurveMode::TwoCurves:
      return std::max(curve_max(curveMin), curve_max(curveMax)) * curveMultiplier;
  }
  return 0;
}

Gradient::Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
  SetKeys(colors, alphas);
}

reflect::Ref<reflect::Object> Gradient::CloneOwned() const {
  return reflect::make<Gradient>(colors_, alphas_);
}

void Gradient::set_colorKeys(const std::vector<GradientColorKey>& keys) {
  colors_ = keys;
  // Stable, so keys of equal time keep the order given. With A then B both at 0.5, the colour
  // reaches A at 0.5 and continues from B just after it, a hard step.
  std::stable_sort(colors_.begin(), colors_.end(),
                   [](const auto& a, const auto& b) { return a.time < b.time; });
}

void Gradient::set_alphaKeys(const std::vector<GradientAlphaKey>& keys) {
  alphas_ = keys;
  std::stable_sort(alphas_.begin(), alphas_.end(),
                   [](const auto& a, const auto& b) { return a.time < b.time; });
}

void Gradient::SetKeys(const std::vector<GradientColorKey>& colors,
                       const std::vector<GradientAlphaKey>& alphas) {
  set_colorKeys(colors);
  set_alphaKeys(alphas);
}

namespace {

// Linear between the keys around t, held beyond the first and last.
template <class K, class V, class Get>
V sample(const std::vector<K>& keys, float t, V fallback, Get get) {
  if (keys.empty()) return fallback;
  if (t <= keys.front().time) return get(keys.front());
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      const float span = keys[i].time - keys[i - 1].time;
      // Keys at 0.2 and 0.6 with t at 0.3 give 0.1 / 0.4 = 0.25, a quarter of the way to the later
      // key.
      const float u = span > 0 ? (t - keys[i - 1].time) / span : 1.f;
      return curve_lerp(get(keys[i - 1]), get(keys[i]), u);
    }
  }
  return get(keys.back());
}

}  // namespace

Color Gradient::Evaluate(float t) const {
  Color c = sample(colors_, t, Color(1, 1, 1, 1), [](const GradientColorKey& k) { return k.color; });
  // Alpha comes from the alpha keys alone; the alpha inside a colour key is overwritten here.
  c.a = sample(alphas_, t, 1.f, [](const GradientAlphaKey& k) { return k.alpha; });
  return c;
}

Color MinMaxGradient::Evaluate(float t, float pick) const {
  switch (mode) {
    case ParticleSystemGradientMode::Color:
      return colorMax;
    case ParticleSystemGradientMode::TwoColors:
      return curve_lerp(colorMin, colorMax, pick);
    case ParticleSystemGradientMode::Gradient:
      return gradient_at(gradientMax, t);
    case ParticleSystemGradientMode::TwoGradients:
      return curve_lerp(gradient_at(gradientMin, t), gradient_at(gradientMax, t), pick);
  }
  // A mode outside the enum falls back to the upper colour.
  return colorMax;
}

}  // namespace engine

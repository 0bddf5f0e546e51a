#pragma once
// Values that particle systems take as a constant, a random pick between two constants, a curve, or a
// random pick between two curves; and their colour counterparts.
#include <cstdint>
#include <vector>

#include "engine/animation/animation_curve.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/maths.h"
#include "reflect/object.h"

namespace engine {

/// The numbers are those templates store.
enum class ParticleSystemCurveMode : int32_t { Constant = 0, TwoConstants = 1, Curve = 2, TwoCurves = 3 };
enum class ParticleSystemGradientMode : int32_t { Color = 0, TwoColors = 1, Gradient = 2, TwoGradients = 3 };

/// A number over a 0..1 time. The curves are shared by handle, as AnimationCurve is; a copied system
/// gets its own.
struct MinMaxCurve {
  using IsReflectedValue = void;

  MinMaxCurve() = default;
  MinMaxCurve(float constant)
      : constantMin(constant), constantMax(constant) {}  // NOLINT: a number is a curve
  MinMaxCurve(float min, float max)
      : mode(ParticleSystemCurveMode::TwoConstants), constantMin(min), constantMax(max) {}
  MinMaxCurve(float multiplier, const reflect::Ref<AnimationCurve>& curve)
      : mode(ParticleSystemCurveMode::Curve), curveMax(curve), curveMultiplier(multiplier) {}
  MinMaxCurve(float multiplier, const reflect::Ref<AnimationCurve>& min,
              const reflect::Ref<AnimationCurve>& max)
      : mode(ParticleSystemCurveMode::TwoCurves), curveMin(min), curveMax(max), curveMultiplier(multiplier) {}

  ParticleSystemCurveMode mode = ParticleSystemCurveMode::Constant;
  float constantMin = 0;
  float constantMax = 0;
  reflect::Ref<AnimationCurve> curveMin;
  reflect::Ref<AnimationCurve> curveMax;
  float curveMultiplier = 1;

  /// The single constant, which is the upper one.
  float constant() const { return constantMax; }
  void set_constant(float value) { constantMin = constantMax = value; }
  /// `t` is the time on the curve (0..1); `lerp` (0..1) picks between the two constants or curves.
  float Evaluate(float t, float lerp = 1) const;
  /// What the module's multiplier reads: the curve multiplier for curves, the (upper) constant for
  /// constants. Setting it on two constants scales both, keeping their ratio.
  float multiplier() const;
  void set_multiplier(float value);
  /// The largest value it can take, multiplier applied; for durations.
  float max_value() const;
};

struct GradientColorKey {
  using IsReflectedValue = void;
  GradientColorKey() = default;
  GradientColorKey(Color c, float t) : color(c), time(t) {}
  Color color{1, 1, 1, 1};
  float time = 0;
};

struct GradientAlphaKey {
  using IsReflectedValue = void;
  GradientAlphaKey() = default;
  GradientAlphaKey(float a, float t) : alpha(a), time(t) {}
  float alpha = 1;
  float time = 0;
};

/// Colour and alpha keys over 0..1, each blended linearly between its keys and held beyond them.
/// Without keys it is opaque white.
class Gradient : public reflect::Object, public OwnedValue {
 public:
  reflect::Ref<reflect::Object> CloneOwned() const override;
  Gradient() = default;
  Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);

  Color Evaluate(float time) const;
  const std::vector<GradientColorKey>& colorKeys() const { return colors_; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return alphas_; }
  /// Keys are kept sorted by time.
  void set_colorKeys(const std::vector<GradientColorKey>& keys);
  void set_alphaKeys(const std::vector<GradientAlphaKey>& keys);
  void SetKeys(const std::vector<GradientColorKey>& colors, const std::vector<GradientAlphaKey>& alphas);

 private:
  std::vector<GradientColorKey> colors_;
  std::vector<GradientAlphaKey> alphas_;
};

/// A colour over a 0..1 time, picked as MinMaxCurve picks numbers.
struct MinMaxGradient {
  using IsReflectedValue = void;

  MinMaxGradient() = default;
  MinMaxGradient(Color c) : colorMin(c), colorMax(c) {}  // NOLINT: a colour is a gradient
  MinMaxGradient(Color min, Color max)
      : mode(ParticleSystemGradientMode::TwoColors), colorMin(min), colorMax(max) {}
  MinMaxGradient(const reflect::Ref<Gradient>& g)
      : mode(ParticleSystemGradientMode::Gradient), gradientMax(g) {}  // NOLINT
  MinMaxGradient(const reflect::Ref<Gradient>& min, const reflect::Ref<Gradient>& max)
      : mode(ParticleSystemGradientMode::TwoGradients), gradientMin(min), gradientMax(max) {}

  ParticleSystemGradientMode mode = ParticleSystemGradientMode::Color;
  Color colorMin{1, 1, 1, 1};
  Color colorMax{1, 1, 1, 1};
  reflect::Ref<Gradient> gradientMin;
  reflect::Ref<Gradient> gradientMax;

  Color color() const { return colorMax; }
  void set_color(Color c) { colorMin = colorMax = c; }
  Color Evaluate(float t, float lerp = 1) const;
};

}  // namespace engine

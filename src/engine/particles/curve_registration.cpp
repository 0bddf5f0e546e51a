// Script-facing and template-facing descriptions of the values particle systems vary over a
// particle's life: curves between constants, and gradients of colour.
#include "engine/particles/min_max_curve.h"
#include "engine/scene/json_stack.h"
#include "reflect/builder.h"

// Names are paired with enumerators by hand, so a mode added to the enum needs its own line here
// before it has a name.
VUSK_ENUM(engine::ParticleSystemCurveMode) {
  type.value("Constant", engine::ParticleSystemCurveMode::Constant);
  type.value("TwoConstants", engine::ParticleSystemCurveMode::TwoConstants);
  type.value("Curve", engine::ParticleSystemCurveMode::Curve);
  type.value("TwoCurves", engine::ParticleSystemCurveMode::TwoCurves);
}

VUSK_ENUM(engine::ParticleSystemGradientMode) {
  type.value("Color", engine::ParticleSystemGradientMode::Color);
  type.value("TwoColors", engine::ParticleSystemGradientMode::TwoColors);
  type.value("Gradient", engine::ParticleSystemGradientMode::Gradient);
  type.value("TwoGradients", engine::ParticleSystemGradientMode::TwoGradients);
}

VUSK_CLASS(engine::MinMaxCurve, void) {
  using engine::AnimationCurve;
  // The constructor chosen sets the mode: none or one number gives Constant, two numbers
  // TwoConstants, a number with one curve Curve, and with two curves TwoCurves.
  type.constructor<>();
  type.constructor<float>();
  type.constructor<float, float>();
  type.constructor<float, reflect::Ref<AnimationCurve>>();
  type.constructor<float, reflect::Ref<AnimationCurve>, reflect::Ref<AnimationCurve>>();
  // Writing one of these fields does not touch the others. A curve put in curveMax while mode is
  // Constant has no effect on Evaluate, which goes on returning constantMax.
  type.field("mode", &Self::mode);
  type.field("constantMin", &Self::constantMin);
  type.field("constantMax", &Self::constantMax);
  type.field("curveMin", &Self::curveMin);
  type.field("curveMax", &Self::curveMax);
  type.field("curveMultiplier", &Self::curveMultiplier);
  // A property rather than a field, because setting it writes both constantMin and constantMax.
  type.property("constant", &Self::constant, &Self::set_constant);
  // Left out, the pick is 1, the upper end: constants 2 and 5 give 5.
  type.method("Evaluate", &Self::Evaluate).defaults(1.0f);
}

VUSK_CLASS(engine::GradientColorKey, void) {
  type.constructor<>();
  type.constructor<engine::Color, float>();
  type.field("color", &Self::color);
  type.field("time", &Self::time);
}

VUSK_CLASS(engine::GradientAlphaKey, void) {
  type.constructor<>();
  // Alpha comes first and time second; both are floats, so a swapped pair is not caught by type.
  type.constructor<float, float>();
  type.field("alpha", &Self::alpha);
  type.field("time", &Self::time);
}

VUSK_CLASS(engine::Gradient, reflect::Object) {
  type.constructor<>();
  // Keys go through setters because these sort by time, which Evaluate relies on when it searches
  // them.
  type.property("colorKeys", &Self::colorKeys, &Self::set_colorKeys);
  type.property("alphaKeys", &Self::alphaKeys, &Self::set_alphaKeys);
  type.method("SetKeys", &Self::SetKeys);
  type.method("Evaluate", &Self::Evaluate);
}

namespace {
// Each colour field owns its gradient, so templates write one in place as they write curves.
[[maybe_unused]] const bool kGradientsInPlace =
    (engine::JsonStack::write_in_place(
         &reflect::type_of<engine::Gradient>,
         [] { return reflect::Ref<reflect::Object>(reflect::make<engine::Gradient>()); }),
     true);
}  // namespace

VUSK_CLASS(engine::MinMaxGradient, void) {
  using engine::Color;
  using engine::Gradient;
  type.constructor<>();
  type.constructor<Color>();
  type.constructor<Color, Color>();
  type.constructor<reflect::Ref<Gradient>>();
  type.constructor<reflect::Ref<Gradient>, reflect::Ref<Gradient>>();
  type.field("mode", &Self::mode);
  type.field("colorMin", &Self::colorMin);
  type.field("colorMax", &Self::colorMax);
  type.field("gradientMin", &Self::gradientMin);
  type.field("gradientMax", &Self::gradientMax);
  // Reads colorMax and writes both ends, as constant does for numbers.
  type.property("color", &Self::color, &Self::set_color);
  type.method("Evaluate", &Self::Evaluate).defaults(1.0f);
}

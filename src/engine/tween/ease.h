#pragma once
// Easing: how a tween's progress through one cycle maps to the share of the change it shows.
#include <cstdint>
#include <functional>

namespace engine {

/// The numbers are part of the script interface and of saved templates.
enum class Ease : int32_t {
  Unset = 0,  ///< the manager's default ease
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
  Flash,
  InFlash,
  OutFlash,
  InOutFlash,
  INTERNAL_Zero,    ///< always the end value
  INTERNAL_Custom,  ///< a curve or function set on the tween
};

/// A shape given by a curve or a script function: progress 0..1 in, eased progress out.
using EaseCurve = std::function<float(float)>;

/// The back eases' default overshoot.
inline constexpr float kDefaultOvershoot = 1.70158f;

/// Eased progress for `t` in 0..1. `overshoot` is the back eases' overshoot, the elastic eases'
/// amplitude and the flash eases' number of flashes; `period` is the elastic period (0 takes 0.3)
/// and the flashes' decay (0 none, 1 fading out). Unset and out-of-range values ease linearly; the
/// caller resolves Unset first.
float evaluate_ease(Ease ease, float t, float overshoot = kDefaultOvershoot, float period = 0);

}  // namespace engine

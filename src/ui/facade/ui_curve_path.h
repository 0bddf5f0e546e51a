#pragma once
// The shape of a curved flight, carried by templates on the object that flies or below it.
#include <cstdint>

#include "engine/animation/animation_curve.h"
#include "engine/scene/component.h"
#include "engine/tween/ease.h"

namespace VUSK::UI {

/// `pathCurve` gives the height factor over the progress 0..1, `scaleCurve` the uniform scale.
class UICurvePath final : public engine::Component {
 public:
  reflect::Ref<engine::AnimationCurve> pathCurve;
  int32_t sampleNum = 10;
  float duration = 1;
  engine::Ease ease = engine::Ease::InOutQuart;
  reflect::Ref<engine::AnimationCurve> scaleCurve;
};

}  // namespace VUSK::UI

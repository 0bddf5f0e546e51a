#pragma once
// Fades an effect with the UI it sits in: copies the alpha of the nearest canvas group above it
// into the "_CustomAlphaFactor" of its renderers' materials, for a set number of frames.
#include <cstdint>
#include <vector>

#include "engine/canvas/canvas_group.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "fx/components/i_base_component.h"

class FXAlphaComponent : public engine::Component, public IBaseComponent {
 public:
  reflect::Ref<engine::CanvasGroup> canvasGroup;
  /// The alpha read last.
  float al = 1;
  /// Frames the alpha is followed for, the trigger frame included.
  float syncFrameCount = 30;
  /// The renderers whose materials take the alpha: when empty at a trigger, those of the particle
  /// systems on the object and below, inactive ones included, then those of its world skeletons.
  std::vector<reflect::Ref<engine::Renderer>> lst;
  int32_t whileCount = 0;

  engine::Step Trigger() override;
  void ComponentDestroy() override {}
  /// Writes `a` into every material of the listed renderers that has the alpha factor.
  void SetAlpha(float a);

 private:
  void fill();
  static engine::Step WaitToChangeAlpha(reflect::Ref<FXAlphaComponent> self);
};

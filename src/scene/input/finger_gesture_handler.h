#pragma once
// The touch handler of the card table. Here: its instance and the camera it picks through, which
// the start-up chain sets to the main camera.
#include "engine/render/camera.h"
#include "engine/scene/component.h"

class FingerGestureHandler : public engine::Component {
 public:
  /// The instance, or none.
  static inline reflect::Ref<FingerGestureHandler> Inst;
  reflect::Ref<engine::Camera> m_Camera;
};

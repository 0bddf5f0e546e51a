#pragma once
// Faces an effect right or left, by the side its target lies on.
#include "engine/scene/component.h"
#include "engine/scene/maths.h"
#include "fx/components/i_base_component.h"

class FXLookAtComponent : public engine::Component, public IBaseComponent {
 public:
  engine::Vector3 targetPos;
  engine::Vector3 basePos;

  /// At once: no turn when the target lies right of the base, half a turn about y otherwise.
  engine::Step Trigger() override;
  void ComponentDestroy() override {}
  /// Stored for the next trigger.
  void SetBasePosition(float x, float y, float z) { basePos = {x, y, z}; }
  void SetTargetPosition(float x, float y, float z) { targetPos = {x, y, z}; }

 private:
  void face();
};

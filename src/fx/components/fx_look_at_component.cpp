/*
 * Picks one of two fixed rotations by comparing the stored x positions, within the trigger step.
 */
#include "fx/components/fx_look_at_component.h"

#include "engine/scene/transform.h"
#include "reflect/builder.h"

void FXLookAtComponent::face() {
  if (!object()) return;
  // Base 2 and target 5 give 3, no turn; equal positions give 0 and the half turn.
  const float d = targetPos.x - basePos.x;
  transform().put_localEulerAngles(d > 0 ? engine::Vector3(0, 0, 0) : engine::Vector3(0, 180, 0));
}

engine::Step FXLookAtComponent::Trigger() {
  face();
  co_return;
}

VUSK_CLASS(FXLookAtComponent, engine::Component) {
  type.field("targetPos", &Self::targetPos);
  type.field("basePos", &Self::basePos);
  type.method("SetBasePosition", &Self::SetBasePosition);
  type.method("SetTargetPosition", &Self::SetTargetPosition);
}

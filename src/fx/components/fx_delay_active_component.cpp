/*
 * Hides its own object on trigger and shows it again from a step that outlasts the hiding.
 */
#include "fx/components/fx_delay_active_component.h"

#include "engine/scene/scene_object.h"
#include "reflect/builder.h"

engine::Step FXDelayActiveComponent::Trigger() {
  return WaitToActive(reflect::Ref<FXDelayActiveComponent>(this));
}

engine::Step FXDelayActiveComponent::WaitToActive(reflect::Ref<FXDelayActiveComponent> self) {
  if (!self.alive() || !self->object()) co_return;
  self->object()->SetActive(false);
  co_await engine::WaitForSeconds{self->delay};
  // Checked again because the component or its object may have been destroyed during the wait.
  if (self.alive() && self->object()) self->object()->SetActive(true);
}

VUSK_CLASS(FXDelayActiveComponent, engine::Component) { type.field("delay", &Self::delay); }

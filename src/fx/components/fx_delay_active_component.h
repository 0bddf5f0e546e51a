#pragma once
// Makes part of an effect appear late: hidden when triggered, shown after a delay.
#include "engine/scene/component.h"
#include "fx/components/i_base_component.h"

class FXDelayActiveComponent : public engine::Component, public IBaseComponent {
 public:
  /// Game seconds.
  float delay = 0.5f;

  engine::Step Trigger() override;
  void ComponentDestroy() override {}

 private:
  static engine::Step WaitToActive(reflect::Ref<FXDelayActiveComponent> self);
};

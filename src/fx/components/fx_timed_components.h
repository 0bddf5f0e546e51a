#pragma once
// Small behaviours of effect templates: a sound after a delay, a part hidden after its duration,
// and the choice between a top and a left variant by where the hit lands.
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/maths.h"
#include "engine/scene/scene_object.h"
#include "fx/components/i_base_component.h"

class FXAudioComponent : public engine::Component, public IBaseComponent {
 public:
  float delay = 0;        ///< game seconds
  std::string soundType;  ///< the sound event's name

  engine::Step Trigger() override;
  void ComponentDestroy() override {}

 private:
  static engine::Step WaitToPlay(reflect::Ref<FXAudioComponent> self);
};

class FXDurationComponent : public engine::Component, public IBaseComponent {
 public:
  float duration = 0;  ///< game seconds

  engine::Step Trigger() override;
  void ComponentDestroy() override {}

 private:
  static engine::Step WaitToHide(reflect::Ref<FXDurationComponent> self);
};

class FXSelectTopOrLeftComponent : public engine::Component, public IBaseComponent {
 public:
  reflect::Ref<engine::SceneObject> topTemplate, leftTemplate;
  /// The top variant shows while the hit's direction points up no more than this.
  float percent = 0.2f;
  engine::Vector3 targetPos;  ///< kept from the templates; the hit component's target decides

  /// At once. Needs both variants and an FXRandomHitComponent beside it.
  engine::Step Trigger() override;
  void ComponentDestroy() override {}
};

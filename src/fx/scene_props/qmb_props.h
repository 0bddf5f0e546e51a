#pragma once
// Animator switches of the QMB-themed scene props: the speed-up of the scene's animations and of its
// sounds, and the box that opens when the camera comes near.
#include <vector>

#include "engine/animation/animator.h"
#include "engine/scene/component.h"
#include "scene/story/scene_speed_up.h"

/// The bool "fast" of every animator of the list.
class QMBSpeedUp : public engine::Component, public ISceneSpeedUp {
 public:
  std::vector<reflect::Ref<engine::Animator>> animators;
  void SpeedFast() override;
  void SpeedReset() override;
};

/// The trigger "fast" of every animator of the list.
class QMBAudioSpeedUp : public engine::Component, public ISceneSpeedUp {
 public:
  std::vector<reflect::Ref<engine::Animator>> animators;
  void SpeedFast() override;
  void SpeedReset() override;
};

/// The bool "near" of every animator of the list.
class QMBBoxChange : public engine::Component {
 public:
  std::vector<reflect::Ref<engine::Animator>> animators;
  void BoxNear();
  void BoxFar();
};

#pragma once
// Small components that start or restart the world skeleton on their object when it is shown.
#include <string>
#include <vector>

#include "engine/skeleton/skeleton_animation.h"

/// Plays its list once on track 0 when it starts: each name after the one before, the last looping.
class SpinePlayAnimation : public engine::Component {
 public:
  std::vector<std::string> animationNameLst;
  reflect::Ref<engine::SkeletonAnimation> skeletonAnimation;

  void ModifyAnimationLst(const std::vector<std::string>& list) { animationNameLst = list; }
  void Awake() override;
  void Start() override;
};

/// Restarts the skeleton's current animation from its setup pose each time the object is shown.
class SpineVisiblePlay : public engine::Component {
 public:
  reflect::Ref<engine::SkeletonAnimation> skeletonAnimation;
  void OnEnable() override;
};

/// Plays the skeleton's current animation again, once and without a mix, each time it is enabled.
class SkeletonAnimationRestart : public engine::Component {
 public:
  reflect::Ref<engine::SkeletonAnimation> _skeletonAnimation;
  void RestartAnimation();
  void Awake() override;
  void OnEnable() override { RestartAnimation(); }
};

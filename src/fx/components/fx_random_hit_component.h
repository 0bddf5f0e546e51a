#pragma once
// Scatters hit marks: after a delay, puts its node (or, with `copy`, a new copy of it each time) at
// random points of a rectangle around a target, a set number of times.
#include <cstdint>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/maths.h"
#include "engine/scene/transform.h"
#include "fx/components/i_base_component.h"

class FXRandomHitComponent : public engine::Component, public IBaseComponent {
 public:
  /// Local position of the rectangle's origin.
  engine::Vector3 targetPos;
  /// Game seconds before the first hit, and between hits.
  float delay = 0;
  float repeatInterval = 0;
  int32_t repeatTimes = 0;
  /// x..y: horizontal range, z..w: vertical range, bounds included.
  engine::Vector4 hitRect;
  /// Leave a copy at each hit instead of moving the one node.
  bool copy = false;
  reflect::Ref<engine::Transform> controlNode, sourceNode;
  /// The copies made by the last run.
  std::vector<reflect::Ref<engine::Transform>> newLst;

  engine::Step Trigger() override;
  /// Destroys the copies.
  void ComponentDestroy() override;

 private:
  static engine::Step WaitToPlay(reflect::Ref<FXRandomHitComponent> self);
  /// A point of the rectangle around the target.
  engine::Vector3 hit_point() const;
};
